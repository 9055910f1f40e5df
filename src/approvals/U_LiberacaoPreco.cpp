// The price-release list.
#include "approvals/U_LiberacaoPreco.h"

#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "framework/U_Componentes.h"

TF_LiberacaoPreco* F_LiberacaoPreco = nullptr;

namespace {

const char* const kTag = "/*PRG#295*/";

TQuery* CriaQuery(TComponent* owner, const std::string& name)
{
    auto* q = Cria<TQuery>(owner, name);
    q->SetDatabaseName("Data_Base");
    return q;
}

}  // namespace

TF_LiberacaoPreco::TF_LiberacaoPreco(TComponent* owner) : TF_EntryGrid5(owner)
{
    SetName("F_LiberacaoPreco");
    SetCaption("Liberação de Preço");
    MainTable->SQL().Add(std::string("SELECT ") + kTag + " L.*");
    MainTable->SQL().Add("  FROM KAVRO_VEN.LIBERACAO_PRECO L");
    MainTable->SQL().Add(" WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA");

    Q_Empresa = CriaQuery(this, "Q_Empresa");
    Q_Empresa->SQL().Add(std::string("SELECT ") + kTag + " E.CODIGO_EMPRESA, E.RAZAO_SOCIAL");
    Q_Empresa->SQL().Add("  FROM KAVRO_FIS.EMPRESA E");
    Q_Empresa->SQL().Add(" WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KAVRO.EMPRESAS_PERMITIDAS)");
    Q_Empresa->SQL().Add(" ORDER BY E.RAZAO_SOCIAL");
    DsQ_Empresa = Cria<TDataSource>(this, "DsQ_Empresa");
    DsQ_Empresa->SetDataSet(Q_Empresa);
    Q_Parametros = CriaQuery(this, "Q_Parametros");
    Q_Parametros->SQL().Add(std::string("SELECT ") + kTag + " P.* FROM KAVRO_VEN.PARAMETROS P");
    Q_Parametros->SQL().Add(" WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    DBLookupComboBox1 = Cria<TDBLookupComboBox>(this, Template_Panel1, "DBLookupComboBox1");
    DBLookupComboBox1->SetListSource(DsQ_Empresa);
    DBLookupComboBox1->SetKeyField("CODIGO_EMPRESA");
    DBLookupComboBox1->SetListField("RAZAO_SOCIAL");

    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Altera->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TF_LiberacaoPreco::~TF_LiberacaoPreco()
{
    if (F_LiberacaoPreco == this) {
        F_LiberacaoPreco = nullptr;
    }
}

void TF_LiberacaoPreco::FormCreate(TObject* Sender)
{
    TF_EntryGrid5::FormCreate(Sender);
    F_LiberacaoPrecoDetalhe = NewForm<TF_LiberacaoPrecoDetalhe>(this);
    Q_Empresa->Close();
    Q_Empresa->Open();
    Q_Parametros->Close();
    Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
}

void TF_LiberacaoPreco::FormDestroy(TObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    if (F_LiberacaoPrecoDetalhe != nullptr && F_LiberacaoPrecoDetalhe->Owner() == this) {
        F_LiberacaoPrecoDetalhe->Free();
    }
}

void TF_LiberacaoPreco::B_LocalizaClick(TObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    MainTable->Close();
    if (!MainTable->Prepared()) {
        MainTable->Prepare();
    }
    MainTable->ParamByName("CODIGO_EMPRESA")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    MainTable->Open();
}

void TF_LiberacaoPreco::B_NovoClick(TObject* Sender)
{
    if (Sender == B_Novo) {
        F_LiberacaoPrecoDetalhe->NovoRegistro(MainTable);
    } else if (Sender == B_Exclui) {
        if (B_Exclui->Enabled()) {
            F_LiberacaoPrecoDetalhe->ExcluiRegistro(MainTable, true, 0);
        }
    } else {
        F_LiberacaoPrecoDetalhe->AlteraRegistro(MainTable);
    }
}
