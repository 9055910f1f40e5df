// The order grid at work: the focused order and the buttons it allows, the row colours of the
// situations, the double click, the print marks, the items of the listed orders, the export, the
// saved situation boxes and the small handlers no control is bound to.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "grid/Grid.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using namespace digitacao_pedido;

// ---- Focused order, row colours, double click

void TF_DigitacaoPedido::view_PedidoFocusedRecordChanged(TcxCustomGridTableView* /*Sender*/,
                                                         TcxCustomGridRecord* /*APrevFocusedRecord*/,
                                                         TcxCustomGridRecord* AFocusedRecord,
                                                         bool /*ANewItemRecordFocusingChanged*/)
{
    // A null focused record, as when the view holds no rows, leaves every button in the state it
    // already had.
    if (AFocusedRecord == nullptr) {
        return;
    }
    // BuscaPermissaoUsuario runs on each focus change, before any button is set. The cancel branch
    // below calls it again only when Q_VerificaPermissao is still closed, because that branch
    // reads CANCELAR_PEDIDO from that query.
    BuscaPermissaoUsuario();
    // The focused record is the list's current row.
    const bool expedido = !MainTable->FieldByName("SEQUENCIAL_ROMANEIO")->IsNull() &&
                          MainTable->FieldByName("ROM_EXPEDIDO")->AsInteger() != 0;
    // Loading stays enabled unless the order sits on a loading list that is already marked
    // shipped. A null SEQUENCIAL_ROMANEIO, or a ROM_EXPEDIDO of 0, keeps it enabled. Example:
    // loading list 15 with ROM_EXPEDIDO 1 disables the button; list 15 with ROM_EXPEDIDO 0 does
    // not.
    B_Carregamento->SetEnabled(!expedido);
    // For an order that Cancelado finds cancelled, both buttons are disabled, which overrides the
    // loading state set just above.
    if (Cancelado(MainTable)) {
        B_Cancela->SetEnabled(false);
        B_Carregamento->SetEnabled(false);
    } else {
        if (!Q_VerificaPermissao->Active()) {
            BuscaPermissaoUsuario();
        }
        // Only a CANCELAR_PEDIDO of exactly 1 enables cancelling; 0, 2 or any other number
        // disables it.
        B_Cancela->SetEnabled(Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger() == 1);
    }
    ajustaBotaoAltera();
}

// Change is allowed only on a listed row whose order has no contract, that is, a null ID_CONTRATO.
// The menu item Altera1 then copies the button's state, so the two are always enabled together.
void TF_DigitacaoPedido::ajustaBotaoAltera()
{
    const bool listado = MainTable->Active() && !MainTable->IsEmpty();
    B_Altera->SetEnabled(listado && MainTable->FieldByName("ID_CONTRATO")->IsNull());
    Altera1->SetEnabled(B_Altera->Enabled());
}

// Colours each order cell by its situation. The row's SITUACAO_PED text picks the checkbox that
// filters that situation, and that box's caption colour becomes the font colour. A text with no
// box, or a null situation, keeps the canvas's current colour. The focused row is painted after
// that, white on dark blue, so focus wins over situation.
void TF_DigitacaoPedido::view_PedidoCustomDrawCell(TcxCustomGridTableView* /*Sender*/, TcxCanvas* ACanvas,
                                                   TcxGridTableDataCellViewInfo* AViewInfo, bool& /*ADone*/)
{
    // These texts must equal, character for character, the SITUACAO_PED values produced by the
    // header statement's CASE. A text changed on only one side quietly stops colouring its rows.
    const std::pair<const char*, TCheckBox*> caixas[] = {
        {"Pendente", cbPendentes}, {"Incompleto", cbIncompletos}, {"Em Expedição", cbEmExpedicao},
        {"Expedido", cbExpedidos}, {"Aprovado", cbAprovados},     {"Cancelado", cbCancelados},
        {"Faturado", cbFaturados}, {"Reprovado", cbReprovados},
    };
    const TcxGridColumn* coluna = view_Pedido->GetColumnByFieldName("SITUACAO_PED");
    const std::string situacao = AViewInfo->GridRecord()->DisplayTexts(coluna->Index());
    for (const auto& [texto, caixa] : caixas) {
        if (situacao == texto) {
            ACanvas->Font().SetColor(caixa->CaptionColor());
        }
    }
    if (AViewInfo->Focused()) {
        ACanvas->Font().SetColor(clWhite);
        ACanvas->Brush().SetColor(RGB(10, 36, 106));
    }
}

void TF_DigitacaoPedido::view_ItemPedidoCustomDrawCell(TcxCustomGridTableView* /*Sender*/, TcxCanvas* ACanvas,
                                                       TcxGridTableDataCellViewInfo* AViewInfo, bool& /*ADone*/)
{
    ACanvas->FillRect(AViewInfo->Bounds());
}

void TF_DigitacaoPedido::view_PedidoCellDblClick(TcxCustomGridTableView* /*Sender*/,
                                                 TcxGridTableDataCellViewInfo* /*ACellViewInfo*/,
                                                 TMouseButton /*AButton*/, TShiftState /*AShift*/, bool& /*AHandled*/)
{
    // Whatever the button's state: the change operation decides what an order under contract allows.
    B_Altera->Click();
}

// Raises vSelecao, the same flag percorreMarcas raises before each post and lowers when it
// finishes.
void TF_DigitacaoPedido::view_PedidoSELECIONAPropertiesEditValueChanged(TObject* /*Sender*/)
{
    vSelecao = true;
}

// ---- Print marks

void TF_DigitacaoPedido::percorreMarcas(const std::function<int(int atual)>& novo)
{
    // Sets each shown row's print mark to novo(current mark). Rows whose text would change are
    // first collected by order key, and only then located, edited and posted one by one. Example:
    // InverteSelecaoPedidos on marks "1", "0" and "" gives 0, 1 and 1; all three differ from their
    // texts, so three posts follow. MarcaSelecaoPedidos(1) on "1" and "0" writes only the second
    // row.
    if (!MainTable->Active()) {
        return;
    }
    TcxGridViewData& linhas = view_Pedido->ViewData();
    const int imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Index();
    TField* chave = MainTable->FieldByName("SEQUENCIAL_PEDIDO");
    // The shown rows are read first: each post changes the rows the view holds.
    std::vector<std::pair<Variant, int>> marcas;
    // Only rows the view holds are visited, so the marks follow what the grid shows rather than
    // every record of MainTable.
    for (int i = 0; i < linhas.RowCount(); ++i) {
        TcxCustomGridRecord* linha = linhas.Rows(i);
        const std::string texto = linha->DisplayTexts(imprime);
        const int valor = novo(StrToIntDef(texto, 0));
        // The texts are compared, so a blank mark that becomes 0 is still written, while an
        // unchanged mark posts nothing.
        if (texto != IntToStr(valor)) {
            marcas.emplace_back(view_Pedido->DataController().RecordValue(linha->RecordIndex(), *chave), valor);
        }
    }
    const TBookmark atual = MainTable->GetBookmark();
    MainTable->DisableControls();
    // The guard's lambda restores state when the method leaves. It lowers vSelecao, refocuses the
    // saved record if its bookmark is still valid, and re-enables the controls last, once the
    // cursor is back.
    const TScopeExit fim([this, &atual] {
        vSelecao = false;
        if (MainTable->BookmarkValid(atual)) {
            MainTable->GotoBookmark(atual);
        }
        MainTable->EnableControls();
    });
    for (const auto& [pedido, valor] : marcas) {
        if (!MainTable->Locate("SEQUENCIAL_PEDIDO", pedido)) {
            continue;
        }
        MainTable->Edit();
        MainTable->FieldByName("SELECIONA")->SetAsInteger(valor);
        vSelecao = true;
        MainTable->Post();
    }
}

void TF_DigitacaoPedido::MarcaSelecaoPedidos(int Valor)
{
    percorreMarcas([Valor](int) { return Valor; });
}

void TF_DigitacaoPedido::InverteSelecaoPedidos()
{
    // A mark of 1 becomes 0; anything else, whether 0, blank or 2, becomes 1.
    percorreMarcas([](int atual) { return atual == 1 ? 0 : 1; });
}

// Counts shown rows whose mark text is exactly "1". A closed dataset gives 0, and rows the view
// does not hold are not counted.
int TF_DigitacaoPedido::ContaPedidosSelecionados()
{
    if (!MainTable->Active()) {
        return 0;
    }
    const int imprime = view_Pedido->GetColumnByFieldName("SELECIONA")->Index();
    int total = 0;
    for (int i = 0; i < view_Pedido->ViewData().RowCount(); ++i) {
        if (view_Pedido->ViewData().Rows(i)->DisplayTexts(imprime) == "1") {
            ++total;
        }
    }
    return total;
}

void TF_DigitacaoPedido::b_SelecionarTodosClick(TObject* /*Sender*/)
{
    MarcaSelecaoPedidos(1);
}

void TF_DigitacaoPedido::b_DesmarcarTodosClick(TObject* /*Sender*/)
{
    MarcaSelecaoPedidos(0);
}

void TF_DigitacaoPedido::b_InverterSelecaoClick(TObject* /*Sender*/)
{
    InverteSelecaoPedidos();
}

void TF_DigitacaoPedido::b_ExpandirClick(TObject* /*Sender*/)
{
    view_Pedido->ViewData().Expand(true);
}

void TF_DigitacaoPedido::b_RetrairClick(TObject* /*Sender*/)
{
    view_Pedido->ViewData().Collapse(true);
}

// ---- Items of the listed orders

void TF_DigitacaoPedido::CarregaItensPedidosListados()
{
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        Q_ItemPedido->Close();
        return;
    }
    // The filter substituted below takes its orders from kavro.CLAUSULA_IN under key 2, so
    // escrevePedidosListados is called before the query opens.
    escrevePedidosListados();
    Q_ItemPedido->Close();
    Q_ItemPedido->SQL().SetText(SqlItemPedido);
    SubstituiNoSQL(*Q_ItemPedido, "/*FILTRO*/", kFiltroItensListados);
    Q_ItemPedido->Open();
}

void TF_DigitacaoPedido::Q_ItemPedidoBeforeOpen(TDataSet* /*DataSet*/)
{
    TParam* pedidoParam = Q_ItemPedido->ParamByName("SEQUENCIAL_PEDIDO");
    TParam* indiceParam = Q_ItemPedido->ParamByName("CODIGO_INDICE");
    TParam* empresaParam = Q_ItemPedido->ParamByName("CODIGO_EMPRESA");
    for (TParam* p : {pedidoParam, indiceParam, empresaParam}) {
        p->SetParamType(ptInput);
        p->SetDataType(ftFloat);
    }
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        return;
    }
    // The order whose items are read values them with its own company and price index, not with
    // those of whatever row is current; a listed order's are kept, so that no read walks the list.
    const Variant& pedido = pedidoParam->Value();
    // Three cases choose the company and price index. A listed order uses its cached pair from
    // valoracaoListada; an order not in the cache is looked up in MainTable by SEQUENCIAL_PEDIDO;
    // a null order takes the values of MainTable's current row. Example: items of order 101, read
    // while order 205 is current, are valued with 101's company, not 205's.
    if (const ValoracaoItens* listado = pedido.IsNull() ? nullptr : valoracaoListada(pedido.AsFloat())) {
        empresaParam->SetValue(listado->empresa);
        indiceParam->SetValue(listado->indice);
    } else if (!pedido.IsNull()) {
        empresaParam->SetValue(MainTable->Lookup("SEQUENCIAL_PEDIDO", pedido, "CODIGO_EMPRESA"));
        indiceParam->SetValue(MainTable->Lookup("SEQUENCIAL_PEDIDO", pedido, "CODIGO_INDICE_TABELA"));
    } else {
        empresaParam->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
        indiceParam->SetValue(MainTable->FieldByName("CODIGO_INDICE_TABELA")->Value());
    }
}

// Returns the cached pair for a listed order, trying the slot after the last one handed out before
// the position map. Example: with the list 101, 102, 103, after 101 the cursor is 1, so asking for
// 102 hits the first test and moves the cursor to 2. Asking for 101 again misses that test; the
// map gives 0 and the cursor becomes 1. The pointer aims into valoracaoListados and stays valid
// only while that vector is unchanged.
const TF_DigitacaoPedido::ValoracaoItens* TF_DigitacaoPedido::valoracaoListada(double pedido)
{
    // Expanding goes down the list: the order after the last one read is looked at first.
    if (proximaValoracao < valoracaoListados.size() && valoracaoListados[proximaValoracao].pedido == pedido) {
        return &valoracaoListados[proximaValoracao++];
    }
    const auto posicao = posicaoListados.find(pedido);
    if (posicao == posicaoListados.end()) {
        return nullptr;
    }
    proximaValoracao = posicao->second + 1;
    return &valoracaoListados[posicao->second];
}

void TF_DigitacaoPedido::Q_ItemPedidoAfterOpen(TDataSet* /*DataSet*/) {}

// ---- Export, preferences, small operations

void TF_DigitacaoPedido::btnExportaExcelClick(TObject* /*Sender*/)
{
    if (!MainTableOriginal.empty()) {
        ExportaGridExcel(grd_Pedido);
    }
}

void TF_DigitacaoPedido::cxButton1Click(TObject* /*Sender*/)
{
    if (MessageDlg("Deseja salvar as personalização de filtros da tela?", mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
        GravaPreferenciasForm(Name(), gbSituacoes);
    }
}

void TF_DigitacaoPedido::Altera1Click(TObject* /*Sender*/)
{
    if (B_Altera->Enabled()) {
        B_Altera->Click();
    }
}

void TF_DigitacaoPedido::Exclui1Click(TObject* /*Sender*/) {}

void TF_DigitacaoPedido::setFiltroDigitacaoPedido(const std::string& tipo)
{
    vFiltro_digitacao_pedido = tipo;
}

void TF_DigitacaoPedido::visualizaPedido(bool ativa)
{
    vVisualizaPedido = ativa;
}

void TF_DigitacaoPedido::DBGrid1DblClick(TObject* /*Sender*/)
{
    if (B_Altera->Enabled()) {
        B_Altera->Click();
    }
}

void TF_DigitacaoPedido::cxGrid1DBTableView1CellDblClick(TcxCustomGridTableView* /*Sender*/,
                                                         TcxGridTableDataCellViewInfo* /*ACellViewInfo*/,
                                                         TMouseButton /*AButton*/, TShiftState /*AShift*/,
                                                         bool& /*AHandled*/)
{
    // Unlike DBGrid1DblClick, this handler clicks without checking whether the button is enabled.
    B_Altera->Click();
}

void TF_DigitacaoPedido::cxGrid1DBTableView1FocusedRecordChanged(TcxCustomGridTableView* Sender,
                                                                 TcxCustomGridRecord* APrevFocusedRecord,
                                                                 TcxCustomGridRecord* AFocusedRecord,
                                                                 bool ANewItemRecordFocusingChanged)
{
    // Forwards to the order view's handler, so focus changes in this grid set the same buttons by
    // the same rules.
    view_PedidoFocusedRecordChanged(Sender, APrevFocusedRecord, AFocusedRecord, ANewItemRecordFocusingChanged);
}

void TF_DigitacaoPedido::cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems0GetText(
    TcxDataSummaryItem* /*Sender*/, const Variant& /*AValue*/, bool /*AIsFooter*/, std::string& AText)
{
    // The whole footer text becomes this label; the summary's own value is not added to it.
    AText = "Quantidade->";
}

void TF_DigitacaoPedido::cxGrid1DBTableView1TcxGridDBDataControllerTcxDataSummaryFooterSummaryItems2GetText(
    TcxDataSummaryItem* /*Sender*/, const Variant& /*AValue*/, bool /*AIsFooter*/, std::string& AText)
{
    AText = "Peso Total->";
}

void TF_DigitacaoPedido::NumEdit1Enter(TObject* /*Sender*/)
{
    BuscaPermissaoUsuario();
}

void TF_DigitacaoPedido::edtEqpVendaEnter(TObject* /*Sender*/)
{
    BuscaPermissaoUsuario();
}
