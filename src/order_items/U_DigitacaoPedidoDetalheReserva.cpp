// The reservation dialogs' common screen.
#include "order_items/U_DigitacaoPedidoDetalheReserva.h"

#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/SysUtils.h"
#include "vcl/ExtCtrls.h"

// chave_ and busca_ keep the pointers given, not copies, so the strings must live as long as the
// form; the subclasses pass literals.
TF_DigitacaoPedidoDetalheReserva::TF_DigitacaoPedidoDetalheReserva(TComponent* owner, const std::string& nome,
                                                                   const std::string& titulo,
                                                                   const std::string& pesquisa, const char* chave,
                                                                   const char* busca)
    : TF_DetailGrid5(owner), chave_(chave), busca_(busca)
{
    SetName(nome);
    SetCaption(titulo);
    // As wide as the candidates' columns need; the height shows a dozen of them.
    SetClientHeight(420);
    B_Novo->SetVisible(false);
    Novo1->SetVisible(false);
    B_Grava->SetCaption("&Reservar");

    auto* painel = Cria<TPanel>(this, this, "pnlPesquisa");
    painel->SetAlign(alTop);
    Word_Search = Cria<TEdit>(this, painel, "Word_Search");
    B_Pesquisa = CriaBotao<TSpeedButton>(this, painel, "B_Pesquisa", pesquisa, "");
    b_SelecionarTodos = CriaBotao<TSpeedButton>(this, painel, "b_SelecionarTodos", "Selecionar Todos", "");
    b_DesmarcarTodos = CriaBotao<TSpeedButton>(this, painel, "b_DesmarcarTodos", "Desmarcar Todos", "");

    Q_Selecao = CriaQuery(this, "Q_Selecao");
    Upd_Selecao = Cria<TUpdateSQL>(this, "Upd_Selecao");
    Q_Selecao->SetCachedUpdates(true);
    Q_Selecao->SetUpdateObject(Upd_Selecao);
    DS_Selecao = Cria<TDataSource>(this, "DS_Selecao");
    DS_Selecao->SetDataSet(Q_Selecao);

    cxGridSelecao = Cria<TcxGrid>(this, this, "cxGridSelecao");
    cxGridSelecao->SetAlign(alClient);
    cxGridSelecaoDBTV = cxGridSelecao->CreateView<TcxGridDBTableView>();
    cxGridSelecaoDBTV->SetName("cxGridSelecaoDBTV");
    cxGridSelecaoDBTV->DataController().SetDataSource(DS_Selecao);
    cxGridSelecaoDBTV->OptionsView().SetGroupByBox(false);
    cxGridSelecaoDBTV->OptionsData().SetInserting(false);
    cxGridSelecaoDBTV->OptionsData().SetDeleting(false);
    TcxGridLevel* nivel = cxGridSelecao->Levels().Add();
    nivel->SetName("cxGridSelecaoLevel1");
    nivel->SetGridView(cxGridSelecaoDBTV);
    // The check box is the only editable column set up here; it stores 1 or 0 and posts at once,
    // so Q_Selecao holds every tick by the time PercorreSelecionados walks it.
    cxGridSelecaoDBTVSELECIONADO = Coluna("SELECIONADO", "", 28);
    cxGridSelecaoDBTVSELECIONADO->Options().SetEditing(true);
    cxGridSelecaoDBTVSELECIONADO->Properties().SetCheckBox(Variant(1), Variant(0));
    cxGridSelecaoDBTVSELECIONADO->Properties().SetImmediatePost(true);

    using F = TF_DigitacaoPedidoDetalheReserva;
    // Turns a member function into a click handler bound to this form, so the three buttons share
    // one adapter.
    auto clique = [this](void (F::*m)(TObject*)) { return [this, m](TObject* s) { (this->*m)(s); }; };
    B_Pesquisa->OnClick = clique(&F::B_PesquisaClick);
    b_SelecionarTodos->OnClick = clique(&F::b_SelecionarTodosClick);
    b_DesmarcarTodos->OnClick = clique(&F::b_DesmarcarTodosClick);
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
}

TF_DigitacaoPedidoDetalheReserva::~TF_DigitacaoPedidoDetalheReserva() = default;

// Each column is bound to the field of the same name and starts read-only; callers turn editing
// back on where the user may type.
TcxGridDBColumn* TF_DigitacaoPedidoDetalheReserva::Coluna(const std::string& campo, const std::string& titulo,
                                                          int largura)
{
    TcxGridDBColumn* c = cxGridSelecaoDBTV->CreateColumn();
    c->SetName("cxGridSelecaoDBTV" + campo);
    c->DataBinding().SetFieldName(campo);
    c->SetCaption(titulo);
    c->SetWidth(largura);
    c->Options().SetEditing(false);
    return c;
}

// Appends the FROM and WHERE shared by both candidate queries; the caller writes the SELECT before
// it and any GROUP BY or ORDER BY after.
void TF_DigitacaoPedidoDetalheReserva::CaixasLivres(TStringList& sql)
{
    // The production date falls back from the printed date to the label date to the production
    // date.
    const std::string producao = "NVL(T.DATA_IMPRESSA, NVL(T.DATA_ETIQUETA, T.DATA_PRODUCAO))";
    sql.Add("  FROM KAVRO_PCP.LOTE_ENTRADA T");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO");
    sql.Add("  JOIN KAVRO_PCP.PALLET PA ON PA.ID_PALLET = T.ID_PALLET");
    sql.Add("  JOIN KAVRO_MAT.ENDERECO_ALMOXARIFADO E");
    // The pallet's address wins; the box's own address is used only when the pallet has none.
    sql.Add("    ON E.ID_ENDERECO_ALMOXARIFADO = NVL(PA.ID_ENDERECO_ALMOXARIFADO, T.ID_ENDERECO_ALMOXARIFADO)");
    sql.Add("  JOIN KAVRO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA");
    sql.Add("  LEFT JOIN KAVRO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO");
    // Both joins are outer, so without a parameter row the separation-room condition below lets
    // every room through.
    sql.Add("  LEFT JOIN KAVRO_VEN.PARAMETROS PM ON PM.CODIGO_EMPRESA = A.CODIGO_EMPRESA");
    sql.Add(" WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    // TEMPO_INCUBACAO is in hours and date arithmetic is in days: with 48 the box must have been
    // produced at least two days before now.
    sql.Add("   AND " + producao + " <= SYSDATE - NVL(PR.TEMPO_INCUBACAO, 0) / 24");
    sql.Add("   AND PR.PRINCIPAL = 1");
    sql.Add("   AND PA.SITUACAO IN ('C', 'I')");
    sql.Add("   AND C.NAO_DISPONIVEL_VENDA = 0");
    sql.Add("   AND (PM.ID_CAMARA_SEPARACAO IS NULL OR C.ID_CAMARA <> PM.ID_CAMARA_SEPARACAO)");
    sql.Add("   AND T.EXPEDIDO = 0 AND T.CANCELADO = 0");
    sql.Add("   AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.LOTE_SEPARACAO_OCORRENCIA O");
    sql.Add("                    WHERE O.ID_PALLET = T.ID_PALLET AND O.DATA_ESTORNO IS NULL)");
    // A reserved pallet hides all its boxes and a reserved box hides only itself, so neither
    // dialog offers stock already taken by either kind of reservation.
    sql.Add("   AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_RESERVA_PALLET RP WHERE RP.ID_PALLET = T.ID_PALLET)");
    sql.Add("   AND NOT EXISTS (SELECT 1 FROM KAVRO_VEN.ITEM_RESERVA_CAIXA RC");
    sql.Add("                    WHERE RC.ID_LOTE_ENTRADA = T.ID_LOTE_ENTRADA)");
}

// The saved text is what every search restores, so it must be taken after the subclass constructor
// has written the candidate query.
void TF_DigitacaoPedidoDetalheReserva::FormCreate(TObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    SQL_Original = Q_Selecao->SQL().Text();
}

void TF_DigitacaoPedidoDetalheReserva::FormKeyPress(TObject* /*Sender*/, Char& /*Key*/) {}

void TF_DigitacaoPedidoDetalheReserva::AbreSelecao()
{
    pesquisa("");
}

// The query is closed and reset to SQL_Original first, so searches never pile up. Example in the
// box dialog: text "12" adds "AND TO_CHAR(T.NUMERO_CAIXA) LIKE :BUSCA" with '%12%'; in the pallet
// dialog the line lands after " WHERE 1 = 1".
void TF_DigitacaoPedidoDetalheReserva::pesquisa(const std::string& texto)
{
    Q_Selecao->Close();
    Q_Selecao->SQL().SetText(SQL_Original);
    if (!texto.empty()) {
        // The search narrows the candidates; their order, on the last line, stays last.
        TStringList& sql = Q_Selecao->SQL();
        sql.Insert(sql.Count() - 1, std::string("   AND TO_CHAR(") + busca_ + ") LIKE :BUSCA");
        Q_Selecao->ParamByName("BUSCA")->SetAsString("%" + texto + "%");
    }
    // The product is read from the current row of the order's item query at each search, so
    // reopening follows whatever item is current.
    Q_Selecao->ParamByName("SEQUENCIAL_PRODUTO")
        ->SetValue(ItensPedido()->Q_Item_Pedido->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_Selecao->Open();
}

void TF_DigitacaoPedidoDetalheReserva::B_PesquisaClick(TObject* /*Sender*/)
{
    pesquisa(Trim(Word_Search->Text()));
}

void TF_DigitacaoPedidoDetalheReserva::Word_SearchKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // Enter in the search box runs the same search as the button.
    if (Key == VK_RETURN) {
        B_PesquisaClick(B_Pesquisa);
    }
}

void TF_DigitacaoPedidoDetalheReserva::b_SelecionarTodosClick(TObject* /*Sender*/)
{
    Marca(1);
}

void TF_DigitacaoPedidoDetalheReserva::b_DesmarcarTodosClick(TObject* /*Sender*/)
{
    Marca(0);
}

// Does nothing while the candidates are closed; rows the grid hides keep their value.
void TF_DigitacaoPedidoDetalheReserva::Marca(int valor)
{
    if (!Q_Selecao->Active()) {
        return;
    }
    TcxGridDBColumn* coluna = cxGridSelecaoDBTV->GetColumnByFieldName(chave_);
    // Keys are all read from the view before the first edit, so posting a row cannot change the
    // list being walked; a key the query can no longer locate is skipped.
    std::vector<Variant> chaves;
    TcxGridViewData& linhas = cxGridSelecaoDBTV->ViewData();
    for (int i = 0; i < linhas.RowCount(); ++i) {
        chaves.push_back(linhas.Rows(i)->Values(coluna->Index()));
    }
    for (const Variant& chave : chaves) {
        if (Q_Selecao->Locate(chave_, chave)) {
            Q_Selecao->Edit();
            Q_Selecao->FieldByName("SELECIONADO")->SetAsInteger(valor);
            Q_Selecao->Post();
        }
    }
}
