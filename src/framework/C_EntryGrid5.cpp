// The list form base. The rights are read at every showing; the buttons follow them and whether
// the main query holds rows, except a button a descendant hid, which keeps its state.
#include "framework/C_EntryGrid5.h"

#include <memory>

#include "framework/C_Consult_Form5.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_Listagem5.h"
#include "grid/BandedTableView.h"
#include "grid/TableView.h"
#include "lang/siComp.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

// Passes TMarcaWhere::SemWhere, the same marker that CliqueTitulo and CliqueTituloCxGrid hand to
// OrdenaPorColuna, so a list's own rewrite and its title clicks treat the WHERE marker alike.
void ReescreveOrdenacaoLista(TStringList& sql, const std::string& fieldName, const std::string& direcao)
{
    ReescreveOrdenacao(sql, fieldName, TMarcaWhere::SemWhere, direcao);
}

// Builds the whole form in code: toolbar and buttons, popup menu, main query with its update
// object and data source, the criteria query, the translations, and last the handlers. B_Novo
// alone gets no OnClick here, so what Novo and its menu item do is left to a descendant.
TF_EntryGrid5::TF_EntryGrid5(TComponent* owner) : TForm(owner)
{
    SetName("F_EntryGrid5");
    SetPosition(poScreenCenter);

    Template_Panel1 = Cria<TPanel>(this, this, "Template_Panel1");
    Template_Panel1->SetAlign(alTop);
    Template_Panel1->SetColor(clWhite);
    auto barra = CriaBarraFerramentas(this, Template_Panel1, 70, 26);
    Panel_ToolBar = barra.Panel_ToolBar;
    Bevel_Panel = barra.Bevel_Panel;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    B_Novo = CriaBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = CriaBotaoBarra(this, ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = CriaBotaoBarra(this, ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
    Template_Separator1 = Cria<TBevel>(this, ToolBar1, "Template_Separator1");
    B_Localiza = CriaBotaoBarra(this, ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro");
    B_Pesquisa_Principal = CriaBotaoBarra(this, ToolBar1, "B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro");
    // Ativa_Desativa_Botoes leaves a hidden button untouched, so this one stays as it is until a
    // descendant shows it and gives it a click handler.
    B_Pesquisa_Principal->SetVisible(false);
    B_Filtro = CriaBotaoBarra(this, ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
    Template_Separator2 = Cria<TBevel>(this, ToolBar1, "Template_Separator2");
    B_Print = CriaBotaoBarra(this, ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
    Template_Separator3 = Cria<TBevel>(this, ToolBar1, "Template_Separator3");
    B_Sair = CriaBotaoBarra(this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela");

    PopupMenu1 = Cria<TPopupMenu>(this, "PopupMenu1");
    Novo1 = CriaItemMenu(this, PopupMenu1, "Novo1", "&Novo", "Ins");
    Altera1 = CriaItemMenu(this, PopupMenu1, "Altera1", "&Altera", "Alt+Enter");
    Exclui1 = CriaItemMenu(this, PopupMenu1, "Exclui1", "&Exclui", "Ctrl+Del");
    N1 = CriaItemMenu(this, PopupMenu1, "N1", "-");
    Filtro1 = CriaItemMenu(this, PopupMenu1, "Filtro1", "&Filtro", "Ctrl+F");
    Imprime1 = CriaItemMenu(this, PopupMenu1, "Imprime1", "&Imprime", "Ctrl+P");
    N2 = CriaItemMenu(this, PopupMenu1, "N2", "-");
    Sair1 = CriaItemMenu(this, PopupMenu1, "Sair1", "&Sair", "Alt+F4");
    SetPopupMenu(PopupMenu1);

    UPD_MainTable = Cria<TUpdateSQL>(this, "UPD_MainTable");
    MainTable = CriaQuery(this, "MainTable");
    // Edits stay cached in MainTable until applied through UPD_MainTable; nothing in this class
    // applies them.
    MainTable->SetCachedUpdates(true);
    MainTable->SetUpdateObject(UPD_MainTable);
    // Opening, posting and deleting can each change whether the list has rows, so each one brings
    // the buttons back in step.
    MainTable->AfterOpen = [this](TDataSet* d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](TDataSet* d) { MainTableAfterDelete(d); };
    DS_MainTable = Cria<TDataSource>(this, "DS_MainTable");
    DS_MainTable->SetDataSet(MainTable);

    Upd_Criterio = Cria<TUpdateSQL>(this, "Upd_Criterio");
    Q_Criterio_Filtro2 = CriaQuery(this, "Q_Criterio_Filtro2");
    // Gives Q_Criterio_Filtro2 the same columns in the same order as the dialog's Q_Criterio,
    // which CopiaCriterios relies on when it copies by position.
    PreparaCriterios(*Q_Criterio_Filtro2, *Upd_Criterio);

    siLang_F_EntryGrid5 = Cria<TsiLang>(this, "siLang_F_EntryGrid5");
    siLang_F_EntryGrid5->SetLangDispatcherName("DataModule_Library.siLangDispatcher_Main");
    // A button and its menu item share one set of texts, so both read the same in every language.
    const TsiTexts altera{"&Altera", "&Edita", "&Edit"};
    const TsiTexts exclui{"&Exclui", "&Borra", "&Delete"};
    const TsiTexts filtro{"&Filtro", "&Filtro", "&Filter"};
    const TsiTexts novo{"&Novo", "&Nuevo", "&New"};
    const TsiTexts imprime{"&Imprime", "&Imprime", "&Print"};
    const TsiTexts sair{"&Sair", "&Salir", "E&xit"};
    siLang_F_EntryGrid5->AddCaption("B_Altera", altera);
    siLang_F_EntryGrid5->AddCaption("Altera1", altera);
    siLang_F_EntryGrid5->AddCaption("B_Exclui", exclui);
    siLang_F_EntryGrid5->AddCaption("Exclui1", exclui);
    siLang_F_EntryGrid5->AddCaption("B_Filtro", filtro);
    siLang_F_EntryGrid5->AddCaption("Filtro1", filtro);
    siLang_F_EntryGrid5->AddCaption("B_Localiza", {"&Localiza", "En&contra", "&Find"});
    siLang_F_EntryGrid5->AddCaption("B_Novo", novo);
    siLang_F_EntryGrid5->AddCaption("Novo1", novo);
    siLang_F_EntryGrid5->AddCaption("B_Print", imprime);
    siLang_F_EntryGrid5->AddCaption("Imprime1", imprime);
    siLang_F_EntryGrid5->AddCaption("B_Sair", sair);
    siLang_F_EntryGrid5->AddCaption("Sair1", sair);
    // The prefix that TituloListagem puts before the caption.
    siLang_F_EntryGrid5->AddString("IDS_0", {"Listagem ", "Listado", "Report"});

    B_Altera->OnClick = [this](TObject* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](TObject* s) { B_ExcluiClick(s); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    B_Filtro->OnClick = [this](TObject* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](TObject* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Novo1->OnClick = [this](TObject* s) { Novo1Click(s); };
    Altera1->OnClick = [this](TObject* s) { Altera1Click(s); };
    Exclui1->OnClick = [this](TObject* s) { Exclui1Click(s); };
    Filtro1->OnClick = [this](TObject* s) { Filtro1Click(s); };
    Imprime1->OnClick = [this](TObject* s) { Imprime1Click(s); };
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    Novo1->SetLinkedControl(B_Novo);
    Altera1->SetLinkedControl(B_Altera);
    Exclui1->SetLinkedControl(B_Exclui);
    Filtro1->SetLinkedControl(B_Filtro);
    Imprime1->SetLinkedControl(B_Print);
    Sair1->SetLinkedControl(B_Sair);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
}

TF_EntryGrid5::~TF_EntryGrid5() = default;

// Enables each visible button from the rights and from whether rows exist; a hidden button keeps
// its Enabled as it was. The menu items then copy the buttons' final state. Example: with rows and
// NO_Delete true, Altera and Print are enabled and Exclui is disabled, as are their items.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    auto ajusta = [](TSpeedButton* b, bool habilitado) {
        if (b->Visible()) {
            b->SetEnabled(habilitado);
        }
    };
    ajusta(B_Novo, !NO_Insert);
    // Active is tested first so that a closed query counts as having no rows.
    const bool temLinhas = MainTable->Active() && !MainTable->IsEmpty();
    ajusta(B_Altera, temLinhas);
    ajusta(B_Print, temLinhas);
    ajusta(B_Exclui, temLinhas && !NO_Delete);
    Novo1->SetEnabled(B_Novo->Enabled());
    Altera1->SetEnabled(B_Altera->Enabled());
    Exclui1->SetEnabled(B_Exclui->Enabled());
    Imprime1->SetEnabled(B_Print->Enabled());
}

// Destino's statement, set up by PreparaCriterios, reads no rows, so closing and reopening it
// empties it. Each Origem row is then appended and posted, copying only as many fields as both
// queries have. Origem must be open and ends at Eof; when it is empty, Destino stays open and
// empty.
void TF_EntryGrid5::CopiaCriterios(TQuery*& Destino, TQuery* Origem)
{
    Destino->Close();
    Destino->Open();
    Origem->First();
    while (!Origem->Eof()) {
        Destino->Append();
        for (int i = 0; i < Origem->FieldCount() && i < Destino->FieldCount(); ++i) {
            Destino->Fields(i)->SetValue(Origem->Fields(i)->Value());
        }
        Origem->Next();
        Destino->Post();
    }
}

// Throws when the grid's data set is not a query, because ordering works by rewriting the query's
// SQL.
void TF_EntryGrid5::CliqueTitulo(TColumn* Column)
{
    auto* consulta = dynamic_cast<TCustomQuery*>(Column->Grid().DataSet());
    if (consulta == nullptr) {
        throw Exception("A coluna " + Column->FieldName() + " não está ligada a uma consulta.");
    }
    OrdenaPorColuna(*consulta, Column->FieldName(), TMarcaWhere::SemWhere);
}

// The direction comes from the column's own sort order: soAscending gives ASC, and any other
// order, none included, gives DESC.
void TF_EntryGrid5::CliqueTituloCxGrid(TcxCustomGridTableView* pGrid, TcxCustomGridTableItem* Column)
{
    const std::string campo = Column->DataBinding().FieldName();
    const std::string direcao =
        VarToStr(Iif(Variant(Column->SortOrder() == soAscending), Variant("ASC"), Variant("DESC")));
    auto* consulta = dynamic_cast<TCustomQuery*>(pGrid->DataController().DataSet());
    if (consulta == nullptr) {
        throw Exception("A coluna " + campo + " não está ligada a uma consulta.");
    }
    OrdenaPorColuna(*consulta, campo, TMarcaWhere::SemWhere, direcao);
}

// Empty, so that descendants calling the base handler first lose nothing.
void TF_EntryGrid5::FormCreate(TObject* /*Sender*/) {}

// The rights are read before MainTable opens, so the AfterOpen adjustment already sees them. When
// MainTable was already open, Open fires no AfterOpen, so the buttons are adjusted again here with
// the fresh rights.
void TF_EntryGrid5::FormShow(TObject* /*Sender*/)
{
    Q_Criterio_Filtro2->Open();
    Application->ProcessMessages();
    LeDireitosUsuario(NO_Insert, NO_Update, NO_Delete);
    MainTable->Open();
    Ativa_Desativa_Botoes();
}

// The criteria exist only as cached rows of a query that reads none, so they last only while it
// stays open; FormShow opens it again.
void TF_EntryGrid5::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/)
{
    Q_Criterio_Filtro2->Close();
}

void TF_EntryGrid5::FormDestroy(TObject* /*Sender*/)
{
    MainTable->Close();
}

// Enter inside a TDBGrid moves to the next column and the key is left as it is. Anywhere else the
// key is cleared and focus goes to the next control in tab order.
void TF_EntryGrid5::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    if (Key != U'\r') {
        return;
    }
    TWinControl* ativo = ActiveControl();
    if (auto* grade = dynamic_cast<TDBGrid*>(ativo)) {
        grade->SelectNextColumn();
        return;
    }
    Key = 0;
    SelectNext(ativo, true, true);
}

void TF_EntryGrid5::MainTableAfterOpen(TDataSet* /*DataSet*/)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost(TDataSet* /*DataSet*/)
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete(TDataSet* /*DataSet*/)
{
    Ativa_Desativa_Botoes();
}

// Empty; the editing itself is left to a descendant.
void TF_EntryGrid5::B_AlteraClick(TObject* /*Sender*/) {}

void TF_EntryGrid5::B_ExcluiClick(TObject* /*Sender*/) {}

// Leaves no control focused; descendants run their search after calling this.
void TF_EntryGrid5::B_LocalizaClick(TObject* /*Sender*/)
{
    SetActiveControl(nullptr);
}

// The dialog starts from the criteria kept from the previous run and hands them back only when the
// filter was applied. A cancel or a failed criterion keeps the old ones. The scope guard frees the
// dialog on every way out, a throw included.
void TF_EntryGrid5::B_FiltroClick(TObject* /*Sender*/)
{
    F_FiltroGlobal2 = NewForm<TF_FiltroGlobal2>(this);
    const TScopeExit libera([this] {
        F_FiltroGlobal2->Free();
        F_FiltroGlobal2 = nullptr;
    });
    CopiaCriterios(F_FiltroGlobal2->Q_Criterio, Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(MainTable);
    if (F_FiltroGlobal2->OK) {
        CopiaCriterios(Q_Criterio_Filtro2, F_FiltroGlobal2->Q_Criterio);
    }
}

void TF_EntryGrid5::B_PrintClick(TObject* /*Sender*/)
{
    // With no source set, nothing is printed.
    TComponent* fonte = FonteListagem();
    if (fonte == nullptr) {
        return;
    }
    F_Listagem5 = new TF_Listagem5(Application);
    // The listing lives for this one print, also when building or previewing it fails.
    const std::unique_ptr<TF_Listagem5> listagem(F_Listagem5);
    // A source that matches none of the three types gets no CriaRelatorio call; the title is still
    // set and the preview still shown.
    if (auto* grade = dynamic_cast<TDBGrid*>(fonte)) {
        listagem->CriaRelatorio(grade);
    } else if (auto* visao = dynamic_cast<TcxGridDBTableView*>(fonte)) {
        listagem->CriaRelatorio(visao);
    } else if (auto* bandas = dynamic_cast<TcxGridDBBandedTableView*>(fonte)) {
        listagem->CriaRelatorio(bandas);
    }
    listagem->QRLabel1->SetCaption(TituloListagem());
    listagem->Preview();
}

// Returns nullptr when a descendant set none of the three.
TComponent* TF_EntryGrid5::FonteListagem() const
{
    if (Grid != nullptr) {
        return Grid;
    }
    if (cxGridTV != nullptr) {
        return cxGridTV;
    }
    return cxGridBandTV;
}

// Example: with a caption of Clientes, Portuguese gives "Listagem Clientes", from the trailing
// blank in its text, and English gives "ReportClientes".
std::string TF_EntryGrid5::TituloListagem() const
{
    return siLang_F_EntryGrid5->GetTextOrDefault("IDS_0") + Caption();
}

void TF_EntryGrid5::B_SairClick(TObject* /*Sender*/)
{
    Close();
}

// Each menu item clicks its button, so whatever handler a descendant gives the button also serves
// the menu item.
void TF_EntryGrid5::Novo1Click(TObject* /*Sender*/)
{
    B_Novo->Click();
}

void TF_EntryGrid5::Altera1Click(TObject* /*Sender*/)
{
    B_Altera->Click();
}

void TF_EntryGrid5::Exclui1Click(TObject* /*Sender*/)
{
    B_Exclui->Click();
}

void TF_EntryGrid5::Filtro1Click(TObject* /*Sender*/)
{
    B_Filtro->Click();
}

void TF_EntryGrid5::Imprime1Click(TObject* /*Sender*/)
{
    B_Print->Click();
}

void TF_EntryGrid5::Sair1Click(TObject* /*Sender*/)
{
    B_Sair->Click();
}
