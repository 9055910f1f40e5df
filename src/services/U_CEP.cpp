// The postal-code client and its address search.
#include "services/U_CEP.h"

#include <memory>

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "rtl/SysUtils.h"
#include "services/WS_CEP.h"

namespace {

// Each search field is an edit owned and parented by the form and typed in upper case; the name
// given becomes the component's name.
TEdit* Campo(TF_CEP* form, const char* name)
{
    auto* e = Cria<TEdit>(form, form, name);
    e->SetCharCase(ecUpperCase);
    return e;
}

}  // namespace

std::string InformacaoSessao()
{
    // One row from DUAL with each session value after its tag, e.g. "SR:srv CL:ws DB:db U:os
    // UC:app" for a session on server srv from workstation ws.
    auto q = NovaQuery(
        "SELECT 'SR:'||SYS_CONTEXT('USERENV', 'SERVER_HOST')||' CL:'||SYS_CONTEXT('USERENV', 'HOST')||' "
        "DB:'||SYS_CONTEXT('USERENV', 'DB_NAME')||' U:'||SYS_CONTEXT('USERENV', 'OS_USER')||' "
        "UC:'||SYS_CONTEXT('USERENV', 'SESSION_USER') INFO FROM DUAL");
    q->Open();
    return q->IsEmpty() ? std::string() : q->Fields(0)->AsString();
}

std::string CepComHifen(const std::string& cep)
{
    if (cep.empty()) {
        return cep;
    }
    // Copy is 1-based: "12345678" gives Copy 1..5 = "12345" and, from the sixth character on,
    // "678", so "12345-678".
    return Copy(cep, 1, 5) + "-" + Copy(cep, 6, Length(cep));
}

// Builds the whole form in code: toolbar buttons and their handlers, labelled search fields, an
// in-memory dataset behind the grid, a popup menu that repeats the buttons, and the two lookups
// SincronizaTabelas runs.
TF_CEP::TF_CEP(TComponent* owner) : TF_Global_Form5(owner)
{
    SetName("F_CEP");
    SetCaption("Pesquisa CEP");
    SetKeyPreview(true);

    B_OK = CriaBotao<TToolButton>(this, ToolBar1, "B_OK", "&OK", "");
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela = CriaBotao<TToolButton>(this, ToolBar1, "B_Cancela", "&Cancela", "");
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    B_Localiza = CriaBotao<TToolButton>(this, ToolBar1, "B_Localiza", "&Localizar", "");
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };

    edtMunic = Campo(this, "edtMunic");
    Label1 = CriaRotulo(this, this, "Label1", "Município", edtMunic);
    edtUf = Campo(this, "edtUf");
    Label2 = CriaRotulo(this, this, "Label2", "UF", edtUf);
    edtEnd = Campo(this, "edtEnd");
    Label3 = CriaRotulo(this, this, "Label3", "Endereço", edtEnd);
    edtBairro = Campo(this, "edtBairro");
    Label4 = CriaRotulo(this, this, "Label4", "Bairro", edtBairro);
    spnLimite = Cria<TSpinEdit>(this, this, "spnLimite");
    spnLimite->SetValue(30);
    Label5 = CriaRotulo(this, this, "Label5", "Limitar ao máximo", spnLimite);

    // B_LocalizaClick fills these field names and the grid columns bind to them; the dataset
    // itself is only built by CreateDataSet at each search.
    CDS = Cria<TClientDataSet>(this, "CDS");
    CDS->FieldDefs().Add("Cep", ftString, 20);
    CDS->FieldDefs().Add("Endereco", ftString, 100);
    CDS->FieldDefs().Add("Bairro", ftString, 100);
    CDS->FieldDefs().Add("Municipio", ftString, 100);
    CDS->FieldDefs().Add("Uf", ftString, 20);
    DS_CDS = Cria<TDataSource>(this, "DS_CDS");
    DS_CDS->SetDataSet(CDS);

    lblResultados = CriaRotulo(this, this, "lblResultados", "Resultados");
    cxGrid1 = Cria<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->SetAlign(alClient);
    cxGrid1DBTableView1 = cxGrid1->CreateView<TcxGridDBTableView>();
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController().SetDataSource(DS_CDS);
    cxGrid1DBTableView1->OnDblClick = [this](TObject* s) { cxGrid1DBTableView1DblClick(s); };
    cxGrid1Level1 = CriaNivelGrade(cxGrid1, "cxGrid1Level1", cxGrid1DBTableView1);
    struct Coluna {
        const char* field;
        const char* caption;
    };
    for (const Coluna& c : {Coluna{"Cep", "CEP"}, Coluna{"Endereco", "Endereco"}, Coluna{"Bairro", "Bairro"},
                            Coluna{"Municipio", "Municipio"}, Coluna{"Uf", "UF"}}) {
        TcxGridDBColumn* coluna = CriaColunaGrade(cxGrid1DBTableView1, c.field, c.caption);
        coluna->Options().SetEditing(false);
    }

    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    // The menu items only click the matching toolbar buttons (see the handlers below), so menu,
    // shortcut and toolbar share one code path.
    Pesquisar1 = CriaItemMenu(this, PopupMenu1, "Pesquisar1", "&Localizar", "F3");
    Pesquisar1->OnClick = [this](TObject* s) { Pesquisar1Click(s); };
    OK1 = CriaItemMenu(this, PopupMenu1, "OK1", "OK", "Enter");
    OK1->OnClick = [this](TObject* s) { OK1Click(s); };
    Cancela1 = CriaItemMenu(this, PopupMenu1, "Cancela1", "Cancela", "Esc");
    Cancela1->OnClick = [this](TObject* s) { Cancela1Click(s); };
    OK1->SetLinkedControl(B_OK);
    Cancela1->SetLinkedControl(B_Cancela);
    Pesquisar1->SetLinkedControl(B_Localiza);
    cxGrid1->SetPopupMenu(PopupMenu1);

    Q_CEP = CriaQuery(this, "Q_CEP");
    Q_CEP->SQL().Add("select cep from kavro_fin.cep where cep = :cep");
    Q_Cidade = CriaQuery(this, "Q_Cidade");
    Q_Cidade->SQL().Add("select id_cidade from kavro_fin.cidade where uf = :uf and descricao = :descricao");
}

TF_CEP::~TF_CEP() = default;

void TF_CEP::Inicializa()
{
    // Back to defaults (IDCidade 0, every text empty), so an unknown or failed lookup leaves
    // nothing of the previous one in Dados.
    Dados = TDadosCEP{};
}

// Asks the service, copies its first item into Dados and records city and code locally. -1 when
// the service returns no items, 0 after recording, and 9 for any exception, even one from
// SincronizaTabelas after Dados was filled.
int TF_CEP::Consulta(const std::string& pCEP)
{
    try {
        Inicializa();
        // Only a separator goes: a code typed as eight digits keeps all of them.
        std::string cep = pCEP;
        // "12345-678" has its hyphen as the sixth character and becomes "12345678"; "12345678" has
        // none there and is sent unchanged.
        if (Copy(cep, 6, 1) == "-") {
            Delete(cep, 6, 1);
        }
        std::shared_ptr<IKDXCep> servico = GetIKDXCep();
        CepStructArray itens = servico->ConsultaCep(HashAutenticacaoCep(), cep, InformacaoSessao());
        if (itens.empty()) {
            return -1;
        }
        const CepStruct& item = itens.front();
        Dados.CodigoMunicipio = item.cod_munic;
        // Kept with its hyphen, the form in which SincronizaTabelas looks up and inserts the code;
        // any items after the first are ignored.
        Dados.CEP = CepComHifen(item.cep);
        Dados.Endereco = item.endereco;
        Dados.UF = item.uf;
        Dados.Municipio = item.nome_munic;
        Dados.Bairro = item.bairro;
        // Must follow the copy above, since it reads Dados and fills IDCidade.
        SincronizaTabelas();
        return 0;
    } catch (...) {
        return 9;
    }
}

void TF_CEP::SincronizaTabelas()
{
    // The city matches on UF and the exact description the service returned; a name written any
    // other way finds nothing, and a new city is inserted.
    Q_Cidade->Close();
    Q_Cidade->ParamByName("uf")->SetAsString(Dados.UF);
    Q_Cidade->ParamByName("descricao")->SetAsString(Dados.Municipio);
    Q_Cidade->Open();
    if (!Q_Cidade->IsEmpty()) {
        Dados.IDCidade = Q_Cidade->FieldByName("id_cidade")->AsFloat();
    } else {
        // A new city takes the next value of the sequence both as its id and as its code.
        Dados.IDCidade = ProximoSequencial("KAVRO_FIN.SQ_CIDADE");
        auto q = NovaQuery(
            "insert into kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) values "
            "(:id_cidade, :codigo, :descricao, :uf, :codigo_municipio_ibge)");
        q->ParamByName("id_cidade")->SetAsFloat(Dados.IDCidade);
        q->ParamByName("codigo")->SetAsFloat(Dados.IDCidade);
        q->ParamByName("descricao")->SetAsString(Dados.Municipio);
        q->ParamByName("uf")->SetAsString(Dados.UF);
        // A municipality code that is not a number makes StrToFloat throw, which Consulta turns
        // into 9.
        q->ParamByName("codigo_municipio_ibge")->SetAsFloat(StrToFloat(Dados.CodigoMunicipio));
        q->ExecSQL();
    }
    Q_Cidade->Close();

    Q_CEP->Close();
    Q_CEP->ParamByName("cep")->SetAsString(Dados.CEP);
    Q_CEP->Open();
    bool existe = !Q_CEP->IsEmpty();
    Q_CEP->Close();
    // A code already on file is left as it is: its street, district and city are not updated from
    // the service.
    if (!existe) {
        auto q = NovaQuery(
            "insert into kavro_fin.cep (cep, logradouro, codigo_cidade, bairro) values (:cep, :logradouro, "
            ":codigo_cidade, :bairro)");
        q->ParamByName("cep")->SetAsString(Dados.CEP);
        q->ParamByName("logradouro")->SetAsString(Dados.Endereco);
        q->ParamByName("codigo_cidade")->SetAsFloat(Dados.IDCidade);
        q->ParamByName("bairro")->SetAsString(Dados.Bairro);
        q->ExecSQL();
    }
}

int TF_CEP::Pesquisa()
{
    // -2 when the form is not closed with OK, when no search ran (the dataset is inactive) or when
    // the search found nothing.
    if (ShowModal() != mrOk || !CDS->Active() || CDS->IsEmpty()) {
        return -2;
    }
    // The current row's code, hyphenated in the grid, goes to Consulta, which drops the hyphen;
    // the result is Consulta's 0, -1 or 9.
    return Consulta(CDS->FieldByName("Cep")->AsString());
}

void TF_CEP::B_LocalizaClick(TObject* /*Sender*/)
{
    std::shared_ptr<IKDXCep> servico = GetIKDXCep();
    // An exception from the service leaves the handler before the dataset is touched, so the
    // previous results stay.
    CepStructArray itens =
        servico->ConsultaEndereco(HashAutenticacaoCep(), edtEnd->Text(), edtBairro->Text(), edtMunic->Text(),
                                  edtUf->Text(), spnLimite->Value(), InformacaoSessao());
    CDS->Close();
    // Close then CreateDataSet gives an empty dataset from the field definitions, so each search
    // replaces the previous results.
    CDS->CreateDataSet();
    for (const CepStruct& item : itens) {
        CDS->Append();
        CDS->FieldByName("Cep")->SetAsString(CepComHifen(item.cep));
        CDS->FieldByName("Endereco")->SetAsString(item.endereco);
        CDS->FieldByName("Bairro")->SetAsString(item.bairro);
        CDS->FieldByName("Municipio")->SetAsString(item.nome_munic);
        CDS->FieldByName("Uf")->SetAsString(item.uf);
        CDS->Post();
    }
    // Back to the first row, which is the one Pesquisa reads if the user confirms without
    // choosing.
    CDS->First();
    FocaSePuder(cxGrid1);
}

void TF_CEP::B_OKClick(TObject* /*Sender*/)
{
    SetModalResult(mrOk);
}

void TF_CEP::B_CancelaClick(TObject* /*Sender*/)
{
    SetModalResult(mrCancel);
}

void TF_CEP::cxGrid1DBTableView1DblClick(TObject* /*Sender*/)
{
    B_OK->Click();
}

void TF_CEP::Pesquisar1Click(TObject* /*Sender*/)
{
    B_Localiza->Click();
}

void TF_CEP::OK1Click(TObject* /*Sender*/)
{
    B_OK->Click();
}

void TF_CEP::Cancela1Click(TObject* /*Sender*/)
{
    B_Cancela->Click();
}
