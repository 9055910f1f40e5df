// The order's items on the order form: the item dataset and its events, the item buttons and grid,
// the price-table look-ups and the mix quantity, the price release of the focused item, the cuts,
// and what follows a stored item.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <algorithm>
#include <cmath>

#include "approvals/U_LiberacaoPreco.h"
#include "approvals/U_LiberacaoPrecoDetalhe.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/Hint.h"
#include "grid/TableView.h"
#include "order_items/U_DigitacaoPedidoCorteProduto.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "order_items/U_DigitacaoPedidoListaCortesProdutos.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoVerificacaoItem.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/EventGuard.h"
#include "vcl/Graphics.h"

using namespace detalhe_pedido;

namespace {

// Halves to the even neighbour, as the processor rounds by default.
double ArredondaPar(double valor)
{
    // std::nearbyint follows the current floating-point rounding mode. Under the default mode 2.5
    // gives 2 and 3.5 gives 4. Callers rely on this for counts such as TOTAL_QUANTIDADE_ITEM, so
    // 37.5 items count as 38.
    return std::nearbyint(valor);
}

// A dialog of the items, owned by the order form in its single-instance variable, shown modally and
// released; `depois` runs after it closes and also when it raised (the dialog's error is the one
// that goes on).
template <class T>
void MostraDialogoItens(TF_DigitacaoPedidoDetalhe* dono, T*& variavel, const std::function<void()>& depois)
{
    // The form is created before the guard exists. If NewForm itself raises, neither Free nor
    // `depois` runs. Only a dialog that was actually created is released and followed up.
    variavel = NewForm<T>(dono);
    // The guard captures the caller's member by reference. It clears that member before Free, so
    // the single-instance variable never points at a freed dialog, even while `depois` runs.
    const TScopeExit libera([&variavel, &depois] {
        T* dialogo = variavel;
        variavel = nullptr;
        dialogo->Free();
        depois();
    });
    // ShowModal blocks until the dialog closes. The guard's work therefore always comes after the
    // user is done with it.
    variavel->ShowModal();
}

}  // namespace

// ---- The item dataset

double TF_DigitacaoPedidoDetalhe::QuantidadeItensPedido(double seqPedido)
{
    auto itens = NovaQuery();
    SqlQuantidadeItens(itens->SQL());
    itens->ParamByName("PEDIDO")->SetAsFloat(seqPedido);
    itens->Open();
    // An order with no row from the count query gives 0. A missing order and an order without
    // items read the same here.
    return itens->IsEmpty() ? 0 : itens->FieldByName("QTD_ITENS")->AsFloat();
}

void TF_DigitacaoPedidoDetalhe::ReabreItens()
{
    // The query is closed before its key is set, so Open uses the header's current order. Opening
    // fires Q_Item_PedidoBeforeOpen and Q_Item_PedidoAfterOpen, which set the dollar index, the
    // formats, the remaining mix quantity and the minimum prices again.
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Item_Pedido->Open();
}

void TF_DigitacaoPedidoDetalhe::ReabrePeso()
{
    // Q_Peso is re-keyed here. AposGravarItem reopens it without setting the key, so that reopen
    // reads the order last set here.
    Q_Peso->Close();
    Q_Peso->ParamByName("sequencial_pedido")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Peso->Open();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeOpen(TDataSet* /*DataSet*/)
{
    // The country parameter is read as a number; unreadable text gives 0. Only the value 5860
    // passes the dollar index to the query. Any other value resets vCodigoIndiceDolar to 0, and
    // the currency check in Q_Item_PedidoAfterOpen compares against that value.
    if (StrToFloatDef(VarToStr(ParametroSistema("CODIGO_PAIS_EMPRESA")), 0) == 5860) {
        Q_Item_Pedido->ParamByName("V_INDICE_DOLAR")->SetAsFloat(vCodigoIndiceDolar);
    } else {
        vCodigoIndiceDolar = 0;
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterOpen(TDataSet* DataSet)
{
    // This applies one display format to a list of fields by name. Each call below formats a group
    // of related columns.
    auto formato = [DataSet](std::initializer_list<const char*> campos, const char* formato) {
        for (const char* c : campos) {
            DataSet->FieldByName(c)->SetDisplayFormat(formato);
        }
    };
    formato({"Desconto"}, "#,###,###,##0.00");
    formato({"VALOR_UNITARIO", "VALOR_UNITARIO_FATURAMENTO"}, "###,##0.0000");
    formato({"PRECO_CUSTO", "PESO_MINIMO_EXPEDICAO", "VALOR_TOTAL_FATURAMENTO"}, "###,##0.00");
    formato({"QUANTIDADE_FATURAMENTO", "QUANTIDADE_AUXILIAR", "QUANTIDADE_EXPEDIDO", "PESO_ITEM"}, "###,###0.000");
    formato({"QUANTIDADE_ITEM"}, "###,##0.#");
    // The minimum price is the screen's own: a row that only takes it has nothing to store.
    DataSet->FieldByName("PRECO_MINIMO")->SetProviderFlags({});
    // Three-decimal totals need both conditions: the country check and MOEDA_ESTRANGEIRA1 equal to
    // the index chosen for this order. Outside 5860 the index is 0, so a foreign-currency
    // parameter of 3 with index 0 keeps two decimals.
    const bool moedaEstrangeira =
        StrToFloatDef(VarToStr(ParametroSistema("CODIGO_PAIS_EMPRESA")), 0) == 5860 &&
        StrToFloatDef(VarToStr(ParametroSistema("MOEDA_ESTRANGEIRA1")), 0) == vCodigoIndiceDolar;
    formato({"Valor_Total"}, moedaEstrangeira ? "###,###0.000" : "#,###,###,##0.00");
    formato({"VALOR_TOTAL_GERAL_PEDIDO"}, moedaEstrangeira ? "###,##0.000" : "###,##0.00");
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        // The planned quantity less the items' count, rounded halves to even; never below 0.
        const double restante = MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() -
                                std::nearbyint(DataSet->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat());
        // The header is put into edit mode only so the computed remainder can be written. It stays
        // in edit mode, and the next Grava stores it. Example: a planned 100 with 37.5 items
        // counted as 38 leaves 62; a total of 120 gives -20, stored as 0.
        if (!Editando(MainTable)) {
            MainTable->Edit();
        }
        MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(std::max(0.0, restante));
    }
    // Every open of the items, including each ReabreItens, recomputes the minimum price shown per
    // row.
    AtualizaPrecoMinimoItens();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeInsert(TDataSet* /*DataSet*/)
{
    // A customer whose SITUACAO_SINTEGRA is "B" is refused before a row is inserted.
    if (MainTable->FieldByName("SITUACAO_SINTEGRA")->AsString() == "B") {
        Recusa("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz", mtError);
    }
    // Under the mix rule, an item needs a planned quantity above 0 on the header. B_AdicionaClick
    // checks only the edit's text, and this is the dataset-level counterpart.
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto &&
        MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() <= 0) {
        Recusa(
            "Operação não permitida, foi utilizado Tabela de Preço que possui Quantidade Negociada por Pedido (Mix de "
            "Produtos) e não foi informado a Quantidade Prevista!",
            mtError);
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterInsert(TDataSet* DataSet)
{
    auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
    // The key is drawn from the sequence at insert time. An insert that is later cancelled still
    // uses up a number.
    campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(ProximoSequencial("kavro_ven.SQ_ITEM_PEDIDO"));
    campo("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    campo("TIPO_UNIDADE_MEDIDA")->SetAsString("U");
    for (const char* c : {"DESCONTO", "PRODUTO_ENCOMENDA", "PRECO_CUSTO", "DESATIVAR_CONTRATO"}) {
        campo(c)->SetAsFloat(0);
    }
    // MODO_EMBARQUE becomes "B" under manual shipping or when the return-note panel is shown, and
    // "L" otherwise. AposGravarItem checks free stock only for "L".
    const bool manual = F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual || pnlNotaDevolucao->Visible();
    campo("MODO_EMBARQUE")->SetAsString(manual ? "B" : "L");
    // PERMITE_CARREGAR_PRODUCAO_DIA is 1 only when CALCULO_FATURAMENTO reads exactly METODO_J.
    campo("PERMITE_CARREGAR_PRODUCAO_DIA")
        ->SetAsInteger(VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_J" ? 1 : 0);
    // The customer's credit query is reopened on each new item, so the item form sees current
    // figures.
    Q_Credito_Cliente->Close();
    Q_Credito_Cliente->Open();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforeDelete(TDataSet* DataSet)
{
    // The key is taken before the header is stored. The export and distribution deletes below then
    // use the row being deleted.
    const Variant item = DataSet->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->Value();
    old_sequencial_produto = DataSet->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
    // A cancelled item never counted in the order's total.
    if (DataSet->FieldByName("ROTULO")->AsString() != "CANCELADO" && Editando(MainTable)) {
        // The item's total comes off the header total only while the header is being edited.
        // Example: a header of 500 and an item of 120 leave 380. In browse mode the header total
        // is left as it is.
        TField* total = MainTable->FieldByName("Valor_Total");
        total->SetAsFloat(total->AsFloat() - DataSet->FieldByName("Valor_Total")->AsFloat());
    }
    // Inside the delete's own transaction: the header is stored with the delete or not at all.
    if (Editando(MainTable)) {
        Grava();
        // Altera puts the header back into edit mode after Grava. The handlers that follow can
        // then keep writing header fields.
        Altera();
    }
    auto exportacao = NovaQuery();
    // The export rows and the distribution rows of the item are deleted by the item key, in that
    // order, within the same delete.
    SqlExcluiExportacaoItem(exportacao->SQL());
    exportacao->ParamByName("sequencial_item_pedido")->SetValue(item);
    exportacao->ExecSQL();
    auto distribuicao = NovaQuery();
    SqlExcluiDistribuicaoItem(distribuicao->SQL());
    distribuicao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetValue(item);
    distribuicao->ExecSQL();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterDelete(TDataSet* /*DataSet*/)
{
    // Cached changes are applied only when some are pending. The payment condition and the credit
    // status are then updated for the smaller order.
    if (Q_Item_Pedido->UpdatesPending()) {
        Q_Item_Pedido->ApplyUpdates();
    }
    HabilitaCondicaoPagamento();
    // The flag is cleared before AtualizaSituacaoCreditoCliente runs, as AposGravarItem also does
    // after each stored item.
    vExecutouAtualizacaoLimiteCredCliente = false;
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoBeforePost(TDataSet* DataSet)
{
    // The checks see the unit as typed. Only after them is "KG" stored as "P" and "UN" stored as
    // "U"; any other value is stored unchanged.
    VerificaItemAntesGravar(DataSet);
    TField* tipo = DataSet->FieldByName("TIPO_UNIDADE_MEDIDA");
    if (tipo->AsString() == "KG") {
        tipo->SetAsString("P");
    } else if (tipo->AsString() == "UN") {
        tipo->SetAsString("U");
    }
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterPost(TDataSet* DataSet)
{
    // Pending cached changes are applied first, so AposGravarItem works on an item that is already
    // written.
    if (Q_Item_Pedido->UpdatesPending()) {
        Q_Item_Pedido->ApplyUpdates();
    }
    AposGravarItem(DataSet);
}

void TF_DigitacaoPedidoDetalhe::Q_Item_PedidoAfterScroll(TDataSet* /*DataSet*/)
{
    const std::string origem = F_DigitacaoPedido->origem;
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    auto cortes = [this](bool liga) {
        btnListaCortesProdutos->SetEnabled(liga);
        btnCortarProdutoPedido->SetEnabled(liga);
    };
    auto grade = [this](bool liga) { HabilitaControles(cxGridItens, liga); };
    auto painel = [this, &grade] {
        HabilitaControles(Panel2, true);
        grade(true);
    };
    // The shipped quantity counts as 0 when the items are closed or empty, which keeps the
    // branches below valid on an order with no items.
    const double expedido =
        Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty() ? Q_Item_Pedido->FieldByName("EXPEDIDO")->AsFloat() : 0;
    const bool refaturado = Refaturado(MainTable);
    // A closed order, or one copied from an origin order, allows only viewing through B_Altera.
    // The grid is disabled and no other rule below applies.
    if (cabecalho("FECHADO")->AsInteger() == 1 || !cabecalho("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull()) {
        B_Adiciona->SetEnabled(false);
        B_Exclui->SetEnabled(false);
        B_Altera->SetEnabled(true);
        cortes(false);
        grade(false);
        return;
    }
    // Under METODO_C the buttons keep whatever state they had. The mix calculate button is not
    // touched either.
    if (VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_C") {
        return;
    }
    const std::string situacao = cabecalho("SITUACAO_PED")->AsString();
    // When forma_faturamento is not "R", the state depends on billing, the "BO" origin and shipped
    // quantity. With "R" it depends on the seal, the shipping mode and the billed situation.
    if (VarToStr(ParametroSistema("forma_faturamento")) != "R") {
        // A billed order, or a rebilled one not opened from "BO", locks adding, deleting, cuts and
        // the grid. B_Altera keeps its earlier state.
        if (cabecalho("CONDICAO_PEDIDO")->AsString() == "FATURADO" || (refaturado && origem != "BO")) {
            B_Adiciona->SetEnabled(false);
            B_Exclui->SetEnabled(false);
            cortes(false);
            grade(false);
        } else if (origem == "BO") {
            B_Adiciona->SetEnabled(false);
            B_Altera->SetEnabled(true);
            B_Exclui->SetEnabled(true);
            cortes(false);
            grade(true);
        } else if (expedido > 0) {
            B_Altera->SetEnabled(true);
            B_Exclui->SetEnabled(false);
            cortes(false);
        } else {
            // Nothing stops editing, so the controls of Panel2 and the grid are enabled as a
            // whole.
            painel();
        }
    } else if ((cabecalho("NUMERO_LACRE")->IsNull() && origem == "CA") ||
               (cabecalho("MODO_EMBARQUE")->AsFloat() > 0 && situacao != "Faturado" && !refaturado)) {
        B_Adiciona->SetEnabled(true);
        if (expedido > 0) {
            B_Altera->SetEnabled(true);
            B_Exclui->SetEnabled(false);
            grade(false);
            cortes(false);
        } else {
            painel();
        }
    } else if (origem == "BO" && situacao != "Faturado") {
        B_Adiciona->SetEnabled(false);
        B_Altera->SetEnabled(true);
        B_Exclui->SetEnabled(true);
        cortes(false);
        grade(true);
    } else {
        B_Altera->SetEnabled(true);
        cortes(true);
    }
    // This step is reached only when no earlier branch returned. The calculate button then needs
    // at least one item.
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        btnCalcular->SetEnabled(Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty());
    }
}

void TF_DigitacaoPedidoDetalhe::Q_PesoAfterOpen(TDataSet* DataSet)
{
    DataSet->FieldByName("peso_bruto")->SetDisplayFormat("#,###,###,##0.000");
}

// ---- The item buttons and the items grid

void TF_DigitacaoPedidoDetalhe::AntesAdicionarItem() {}

void TF_DigitacaoPedidoDetalhe::operacaoItem(TSpeedButton* botao, bool reabreSempre,
                                             const std::function<void()>& operacao)
{
    // The button's state at the moment of the click decides everything. A disabled button runs no
    // operation, and only reabreSempre can still reopen the items.
    const bool habilitado = botao->Enabled();
    const bool reabre = reabreSempre || habilitado;
    {
        // A second click while the item form is open does nothing.
        const THandlerDetach clique(botao->OnClick);
        // The item form lives in the shared F_DigitacaoPedidoDetalheProduto. AposGravarItem reads
        // it from there while the operation is running.
        F_DigitacaoPedidoDetalheProduto = NewForm<TF_DigitacaoPedidoDetalheProduto>(this);
        const TScopeExit libera([this] {
            // A raise of the header's total still pending belongs to a store that did not complete.
            desfazAcrescimoTotal();
            F_DigitacaoPedidoDetalheProduto->Free();
            F_DigitacaoPedidoDetalheProduto = nullptr;
        });
        {
            // A failed operation leaves the items as stored; the failure that stopped it is the one
            // to report.
            const TScopeFail reabreItens([this, reabreSempre] {
                if (reabreSempre) {
                    ReabreItens();
                }
            });
            if (habilitado) {
                // Example: clicking B_Altera while it is disabled skips the operation and reopens
                // the weight. The items are not reopened, because reabreSempre is false.
                operacao();
            }
        }
        // This step is reached only when the operation returned. After a failure the weight stays
        // as it was, and the items are reopened only if reabreSempre is set.
        ReabrePeso();
    }
    // The items are reopened after the click handler is back and the item form is freed. Their
    // handlers, including the button rules of AfterScroll, run with the form gone.
    if (reabre) {
        ReabreItens();
    }
}

void TF_DigitacaoPedidoDetalhe::travaAgenteCliente()
{
    // The customer and agent stay editable only while the order has no items. The first stored
    // item locks them.
    const bool livre = Q_Item_Pedido->IsEmpty();
    for (TDBEdit* e : {DBEdit1, DBEdit4}) {
        e->SetEnabled(livre);
        e->SetColor(livre ? clWindow : clMenu);
    }
    B_Cliente->SetEnabled(livre);
    // The agent also stays fixed when the filter is "E" and a representative is typing, unless
    // that representative's type is "S" or "G".
    const bool agenteFixo = vFiltro_digitacao_pedido == "E" && vRepresentanteDigitando && vTipoRepresentante != "S" &&
                            vTipoRepresentante != "G";
    b_representante->SetEnabled(livre && !agenteFixo);
}

void TF_DigitacaoPedidoDetalhe::atualizaBotoesItens()
{
    // The item dataset's after-scroll handler sets them; without one, the opening's rule does.
    if (Q_Item_Pedido->AfterScroll) {
        // The handler is called directly with the item dataset. This gives the same button state a
        // scroll would give.
        Q_Item_Pedido->AfterScroll(Q_Item_Pedido);
    } else {
        aplicaBotoesItens();
    }
}

void TF_DigitacaoPedidoDetalhe::B_AdicionaClick(TObject* /*Sender*/)
{
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        const std::string prevista = Trim(edtQuantidadePrevista->Text());
        // The check is on the trimmed text only: " 0 " is refused, but "0,0" is not. For that case
        // Q_Item_PedidoBeforeInsert still checks the stored planned quantity.
        if (prevista == "0" || prevista.empty()) {
            Recusa("Por favor Informe a Quantidade Prevista, não pode ser 0", mtInformation);
        }
    }
    Visualiza_Descontos();
    // reabreSempre is true here, so the grid reloads even when adding fails partway.
    operacaoItem(B_Adiciona, true, [this] {
        if (Editando(MainTable)) {
            // modifica_item false tells AposGravarItem not to add an earlier quantity back to the
            // free stock.
            modifica_item = false;
            Grava();
            Altera();
        }
        // Any cached change still pending on the items is dropped before the item form receives
        // the dataset.
        Q_Item_Pedido->CancelUpdates();
        F_DigitacaoPedidoDetalheProduto->NovoRegistro(Q_Item_Pedido);
    });
    // This runs after the item form closes, so the first stored item locks the customer and agent
    // at once.
    travaAgenteCliente();
}

void TF_DigitacaoPedidoDetalhe::B_AlteraClick(TObject* /*Sender*/)
{
    if (Q_Item_Pedido->IsEmpty()) {
        return;
    }
    operacaoItem(B_Altera, false, [this] {
        if (Editando(MainTable)) {
            modifica_item = true;
            // alterarPedido decides whether the header's changes are stored or cancelled before
            // the item is opened. Either way Altera leaves the header in edit mode.
            if (alterarPedido()) {
                Grava();
            } else {
                Cancela();
            }
            Altera();
        }
        F_DigitacaoPedidoDetalheProduto->AlteraRegistro(Q_Item_Pedido);
    });
}

void TF_DigitacaoPedidoDetalhe::B_ExcluiClick(TObject* /*Sender*/)
{
    if (Q_Item_Pedido->IsEmpty()) {
        return;
    }
    operacaoItem(B_Exclui, false, [this] {
        if (Editando(MainTable)) {
            Grava();
            Altera();
        }
        F_DigitacaoPedidoDetalheProduto->ExcluiRegistro(Q_Item_Pedido, true, 0);
    });
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVDblClick(TObject* Sender)
{
    // A double click goes through B_AlteraClick, so the same empty check and enabled check apply.
    B_AlteraClick(Sender);
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVCustomDrawCell(TcxCustomGridTableView* Sender, TcxCanvas* ACanvas,
                                                              TcxGridTableDataCellViewInfo* AViewInfo, bool& /*ADone*/)
{
    TcxCustomGridRecord* linha = AViewInfo->GridRecord();
    const int registro = linha->RecordIndex();
    auto valor = [&](const char* campo) {
        return Sender->DataController().RecordValue(registro, *Q_Item_Pedido->FieldByName(campo));
    };
    TColor fonte = clBlack;
    // Cancelled rows are red. A row whose QUANTIDADE is 0 and whose cut is above 0 is green. A
    // blank QUANTIDADE reads as -1, so blank rows stay black.
    if (VarToStr(valor("ROTULO")) == "CANCELADO") {
        fonte = clRed;
    } else if (StrToFloatDef(VarToStr(valor("QUANTIDADE")), -1) == 0 &&
               StrToFloatDef(VarToStr(valor("QUANTIDADE_CORTE")), 0) > 0) {
        fonte = clGreen;
    }
    ACanvas->Font().SetColor(fonte);
    // Selected rows switch to white on dark blue. The price check below may still turn the font
    // red.
    if (AViewInfo->Selected()) {
        ACanvas->Font().SetColor(clWhite);
        ACanvas->Brush().SetColor(RGB(10, 36, 106));
    }
    if (vPERMITE_LIBERAR_PRECO_VENDA && !Editando(Q_Item_Pedido)) {
        // The minimum is a text of the query, grouped as the unit price's display format groups;
        // both are compared as numbers.
        double minimo = 0;
        const Variant unitario = valor("VALOR_UNITARIO");
        // The unit price is rounded to four places before the comparison. Example: 9.87654 becomes
        // 9.8765, which is below a minimum of "9.8766" and shows red. The panel is only shown
        // here; AtualizaPrecoMinimoItens hides it when VARIACAO_UNIDADE_VENDIDA is above 0.
        if (!unitario.IsNull() && LeNumeroAgrupado(VarToStr(valor("PRECO_MINIMO")), minimo) &&
            RoundTo(unitario.AsFloat(), -4) < minimo) {
            ACanvas->Font().SetColor(clRed);
            pnlMensagemGrid->SetVisible(true);
        }
    }
    // Only the background is filled; ADone is left as it came. The cell's text is still drawn with
    // the font colour chosen above.
    ACanvas->FillRect(AViewInfo->Bounds());
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVMouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int Y)
{
    const TcxGridHitTest alvo = cxGridItensDBTV->GetHitTest(X, Y);
    // Only data cells of the units-sold column show the hint. Moving anywhere else also clears
    // linhaDica_, so coming back to the same row shows it again.
    if (!alvo.DataCell || alvo.Column != cxGridItensDBTVUNIDADES_VENDIDAS) {
        cxGridItensDBTVMouseLeave(cxGridItensDBTV);
        return;
    }
    // Staying on the same row keeps the hint already shown and does not redraw it on every mouse
    // move.
    if (alvo.RowIndex == linhaDica_) {
        return;
    }
    cxHintStyleController1->HideHint();
    const TPoint tela = cxGridItens->ClientToScreen(Point(X, Y));
    cxHintStyleController1->ShowHint(tela.X, tela.Y, "", "Base de calculo para variação de preços por unidade vendida");
    linhaDica_ = alvo.RowIndex;
}

void TF_DigitacaoPedidoDetalhe::cxGridItensDBTVMouseLeave(TObject* /*Sender*/)
{
    linhaDica_ = -1;
    cxHintStyleController1->HideHint();
}

// ---- The price-table look-ups, the rounding, the mix quantity and the price release

std::string TF_DigitacaoPedidoDetalhe::alimentaSqlTabelaPreco(const std::string& pTipo,
                                                              TParametrosPesquisa& parametros)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    // A customer with a price table of its own wins. In that case the text of the check query
    // itself, upper-cased, is returned, with CODIGO_CLIENTE as its only added parameter.
    const double cliente = MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat();
    Q_VerificaTabelaPrecoCliente->Close();
    Q_VerificaTabelaPrecoCliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cliente);
    Q_VerificaTabelaPrecoCliente->Open();
    if (!Q_VerificaTabelaPrecoCliente->IsEmpty()) {
        // Parameters are appended, never cleared. A caller reusing the list keeps the entries it
        // already had.
        parametros.emplace_back("CODIGO_CLIENTE", Variant(cliente));
        return AnsiUpperCase(Q_VerificaTabelaPrecoCliente->SQL().Text());
    }
    // Otherwise the agent's tables are used. The company is added as a parameter only when
    // tabela_preco_descentralizada is 1, and SqlTabelasAgente receives the same flag.
    const bool daEmpresa = lista->Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
    parametros.emplace_back("CODIGO_REPRESENTANTE", Variant(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat()));
    if (daEmpresa) {
        parametros.emplace_back("CODIGO_EMPRESA", Variant(lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat()));
    }
    return SqlTabelasAgente(pTipo == "L", daEmpresa);
}

void TF_DigitacaoPedidoDetalhe::AbrePPLTabelaPreco(double SeqTabelaPreco, double SeqProduto, double CodigoEmpresa,
                                                   double CodigoCliente, double SeqCondicaoPagamento,
                                                   double SequencialLinha, double SequencialRegiaoVenda,
                                                   double CodigoRepresentante, double SeqEspecieCobranca,
                                                   double IdSecaoComercial, double Peso, double QuantidadePrevista,
                                                   double SequencialItemPedido, double IdCampanhaFifo, TDateTime Data)
{
    // The query is closed first, so every parameter set below takes effect on Open. Each numeric
    // parameter is sent as a float; the date is sent as a date-time.
    Q_PPL_TABELA_PRECO->Close();
    const std::pair<const char*, double> valores[] = {{"SEQ_TABELA_PRECO", SeqTabelaPreco},
                                                      {"SEQ_PRODUTO", SeqProduto},
                                                      {"CODIGO_EMPRESA", CodigoEmpresa},
                                                      {"CODIGO_CLIENTE", CodigoCliente},
                                                      {"SEQ_CONDICAO_PAGAMENTO", SeqCondicaoPagamento},
                                                      {"SEQUENCIAL_LINHA", SequencialLinha},
                                                      {"SEQUENCIAL_REGIAO_VENDA", SequencialRegiaoVenda},
                                                      {"CODIGO_REPRESENTANTE", CodigoRepresentante},
                                                      {"SEQ_ESPECIE_COBRANCA", SeqEspecieCobranca},
                                                      {"ID_SECAO_COMERCIAL", IdSecaoComercial},
                                                      {"PESO", Peso},
                                                      {"QUANTIDADE_PREVISTA", QuantidadePrevista},
                                                      {"SEQUENCIAL_ITEM_PEDIDO", SequencialItemPedido},
                                                      {"ID_CAMPANHA_FIFO", IdCampanhaFifo}};
    for (const auto& [nome, valor] : valores) {
        Q_PPL_TABELA_PRECO->ParamByName(nome)->SetAsFloat(valor);
    }
    Q_PPL_TABELA_PRECO->ParamByName("DATA")->SetAsDateTime(Data);
    Q_PPL_TABELA_PRECO->Open();
}

void TF_DigitacaoPedidoDetalhe::AtualizaPrecoMinimoItens()
{
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna)->AsFloat(); };
    // A closed order keeps whatever minimum prices it last showed.
    if (cabecalho("FECHADO") > 0) {
        return;
    }
    // The warning panel is hidden before the item check, so it is hidden even when the items are
    // closed.
    if (cabecalho("VARIACAO_UNIDADE_VENDIDA") > 0) {
        pnlMensagemGrid->SetVisible(false);
    }
    if (!Q_Item_Pedido->Active()) {
        return;
    }
    const bool mix = F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto;
    TcxGridDBDataController& dados = cxGridItensDBTV->DataController();
    // Rows are walked through the grid's filtered indexes, so only rows the grid shows get a
    // minimum price.
    for (int linha = 0; linha < dados.RowCount(); ++linha) {
        const int registro = dados.FilteredRecordIndex(linha);
        auto valor = [&](const char* coluna) {
            return dados.RecordValue(registro, *Q_Item_Pedido->FieldByName(coluna));
        };
        auto numero = [&](const char* coluna) {
            const Variant v = valor(coluna);
            return v.IsNull() ? 0.0 : v.AsFloat();
        };
        // Under the mix rule the larger of the planned quantity and the item total is priced: a
        // planned 100 with 80 items prices at 100. Otherwise the item's factor quantity is used.
        const double quantidade = mix ? std::max(cabecalho("QUANTIDADE_PREVISTA"), numero("TOTAL_QUANTIDADE_ITEM"))
                                      : numero("QUANTIDADE_ITEM_FATOR");
        const Variant tabelaItem = valor("SEQUENCIAL_TABELA_PRECO");
        // The item's own price table wins; a blank one falls back to the header's table. The
        // weight is always passed as 0.
        const double tabela = tabelaItem.IsNull() ? cabecalho("SEQUENCIAL_TABELA_PRECO") : tabelaItem.AsFloat();
        AbrePPLTabelaPreco(tabela, numero("SEQUENCIAL_PRODUTO"), cabecalho("CODIGO_EMPRESA"),
                           cabecalho("CODIGO_CLIENTE"), cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"),
                           numero("SEQUENCIAL_LINHA"), cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                           cabecalho("CODIGO_REPRESENTANTE"), cabecalho("ID_ESPECIE_COBRANCA"),
                           cabecalho("ID_SECAO_COMERCIAL"), 0, quantidade, numero("SEQUENCIAL_ITEM_PEDIDO"),
                           numero("ID_CAMPANHA_FIFO"), MainTable->FieldByName("DATA_EMISSAO")->AsDateTime());
        // Shown only: posting the row would run the item checks and leave a change for the next store.
        Q_Item_Pedido->SetValueAt(
            registro + 1, *Q_Item_Pedido->FieldByName("PRECO_MINIMO"),
            Variant(FormatFloat("###,##0.0000", Q_PPL_TABELA_PRECO->FieldByName("PRECO_MINIMO")->AsFloat())));
    }
}

void TF_DigitacaoPedidoDetalhe::ValidaIndiceDolar()
{
    // Here the parameter must read exactly "5860" as text. The item query's handlers compare it as
    // a number instead.
    if (VarToStr(ParametroSistema("codigo_pais_empresa")) != "5860") {
        return;
    }
    auto indice = NovaQuery();
    SqlIndiceDolarTabela(indice->SQL());
    indice->ParamByName("NUMERO_TABELA")->SetAsFloat(MainTable->FieldByName("NUMERO_TABELA")->AsFloat());
    indice->ParamByName("CODIGO_EMPRESA")->SetAsFloat(F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
    indice->Open();
    // A table with no index row gives 0, which Q_Item_PedidoAfterOpen treats as no foreign
    // currency.
    vCodigoIndiceDolar = indice->IsEmpty() ? 0 : indice->FieldByName("CODIGO_INDICE")->AsFloat();
}

double TF_DigitacaoPedidoDetalhe::ArredondaCasas(unsigned char Casas, double Valor)
{
    // Example with two places: 0.125 scales to 12.5 and rounds to 12, giving 0.12, while 0.375
    // gives 38 and so 0.38. Any count other than 2 or 4 raises.
    if (Casas == 4) {
        return ArredondaPar(Valor * 10000) / 10000;
    }
    if (Casas == 2) {
        return ArredondaPar(Valor * 100) / 100;
    }
    throw Exception("ArredondaCasas: " + std::to_string(Casas) + " casas decimais não são aceitas (apenas 2 ou 4).");
}

double TF_DigitacaoPedidoDetalhe::TruncaCasas(unsigned char Casas, double Valor)
{
    // Casas can go up to 255; pow stays finite there, but the product may overflow, which the
    // check below catches.
    const double escala = std::pow(10.0, Casas);
    // The product is stored as a double first: one landing just below a whole number truncates down.
    const double produto = Valor * escala;
    if (!std::isfinite(produto)) {
        // Too large to scale: a value this large has no digit left at that place to drop.
        return Valor;
    }
    // The result is multiplied by the reciprocal instead of divided. Example: 1.239 with two
    // places gives 123.9, then 123, then 1.23. Negative values truncate toward zero, so -1.239
    // gives -1.23.
    return std::trunc(produto) * (1.0 / escala);
}

double TF_DigitacaoPedidoDetalhe::Truncar(double Valor)
{
    // Only the fraction is worked on; the whole part comes back unchanged through Valor - fracao.
    const double fracao = Valor - static_cast<double>(static_cast<long long>(Valor));
    // The 0.0001 pushes a fraction that lands just below a digit back onto it. Example: 12.345
    // gives a of about 34.5001, 34 cents, and a next digit of 5, so the result is 12.35. 12.344
    // gives a next digit of 4 and stays at 12.34.
    const double a = fracao * 100 + 0.0001;
    const double inteiro = static_cast<double>(static_cast<long long>(a));
    // The cents go through a 16-bit integer, as the routine always did.
    const double centavos = static_cast<std::int16_t>(static_cast<long long>(a)) / 100.0;
    const long long proximo = static_cast<long long>((a - inteiro) * 10);
    double resultado = (Valor - fracao) + centavos;
    if (proximo >= 5) {
        resultado += 0.01;
    }
    return resultado;
}

void TF_DigitacaoPedidoDetalhe::ConfiguraMixProdutos()
{
    const bool fechado = MainTable->FieldByName("FECHADO")->AsInteger() == 1;
    // The mix box shows only for orders without an origin when the mix rule is on. A hidden box
    // counts the planned quantity as given.
    gbQtdeNegociadaMixProduto->SetVisible(MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() &&
                                          F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto);
    if (gbQtdeNegociadaMixProduto->Visible()) {
        QuantidadePrevista_OK = MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat() > 0;
        // On a closed order the planned quantity is read-only and the calculate button stays off.
        btnCalcular->SetEnabled(!fechado && Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty());
        edtQuantidadePrevista->SetReadOnly(fechado);
        edtQuantidadePrevista->SetColor(fechado ? clBtnFace : clWindow);
    } else {
        QuantidadePrevista_OK = true;
    }
    B_FecharPedido->SetCaption(fechado ? "&Reabrir" : "&Fechar");
}

void TF_DigitacaoPedidoDetalhe::edtQuantidadePrevistaExit(TObject* /*Sender*/)
{
    if (!F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        return;
    }
    // The header is put into edit mode only from browse mode. An insert is already editing.
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    const double prevista = MainTable->FieldByName("QUANTIDADE_PREVISTA")->AsFloat();
    const double total = Q_Item_Pedido->Active() ? Q_Item_Pedido->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat() : 0;
    // The rounding matches Q_Item_PedidoAfterOpen. A planned 50 with 49.5 items, counted as 50
    // under half-to-even, leaves 0.
    MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(std::max(0.0, prevista - ArredondaPar(total)));
    QuantidadePrevista_OK = prevista > 0;
    // A new order with every header check passed and a planned quantity above 0 opens the first
    // item at once. B_AdicionaClick still checks the edit's text.
    if (MainTable->State() == dsInsert && Agente_OK && Cliente_OK && Categoria_OK && DataEntrega_OK && TabelaPreco_OK &&
        CondicaoPagamento_OK && EspeciePagamento_OK && NotaDevolucao_Ok && prevista > 0) {
        B_Adiciona->Click();
    }
    // The planned quantity feeds the mix quantity priced per row, so the grid's minimum prices are
    // refreshed.
    AtualizaPrecoMinimoItens();
}

void TF_DigitacaoPedidoDetalhe::btnCalcularClick(TObject* /*Sender*/)
{
    if (!btnCalcular->Enabled()) {
        return;
    }
    auto gravaCabecalho = [this] {
        if (alterarPedido()) {
            Grava();
        } else {
            Cancela();
        }
        MainTable->Edit();
    };
    if (MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->AsFloat() > 0) {
        if (MessageDlg("ATENÇÃO! A Quantidade Prevista Negociada não foi atingida. Deseja atualizar a quantidade "
                       "prevista e prosseguir?\r\n(Obs: O Valor Unitário Mínimo será calculado com base na nova "
                       "quantidade prevista).",
                       mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
            // Answering No stops the click here through Abort, so nothing below runs.
            Abort();
        }
        if (Editando(MainTable)) {
            modifica_item = true;
            // The header is stored before the planned quantity is lowered to the rounded item
            // total. Example: planned 100 with 80 items becomes 80 with nothing remaining, and
            // minimum prices are taken at 80.
            gravaCabecalho();
            MainTable->FieldByName("QUANTIDADE_PREVISTA")
                ->SetAsFloat(ArredondaPar(Q_Item_Pedido->FieldByName("TOTAL_QUANTIDADE_ITEM")->AsFloat()));
            MainTable->FieldByName("RESTANTE_MIX_PRODUTO")->SetAsFloat(0);
        }
    }
    // gravaCabecalho ends with Edit, so after the branch above the header is always editing and is
    // stored a second time here.
    if (Editando(MainTable)) {
        modifica_item = false;
        gravaCabecalho();
    }
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna)->AsFloat(); };
    FocaSePuder(cxGridItens);
    Q_Item_Pedido->CancelUpdates();
    // Controls stay off while the loop moves through the rows. The guard turns them back on even
    // if a price look-up or update raises.
    Q_Item_Pedido->DisableControls();
    {
        TScopeExit controles([this] { Q_Item_Pedido->EnableControls(); });
        auto atualiza = NovaQuery();
        SqlAtualizaPrecoItem(atualiza->SQL());
        for (Q_Item_Pedido->First(); !Q_Item_Pedido->Eof(); Q_Item_Pedido->Next()) {
            auto item = [this](const char* coluna) { return Q_Item_Pedido->FieldByName(coluna)->AsFloat(); };
            // Each item is priced at its own TOTAL_QUANTIDADE_ITEM, with the header's table and
            // the member sequencial_linha for every row.
            AbrePPLTabelaPreco(
                cabecalho("SEQUENCIAL_TABELA_PRECO"), item("SEQUENCIAL_PRODUTO"),
                F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat(), cabecalho("CODIGO_CLIENTE"),
                cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), sequencial_linha, cabecalho("SEQUENCIAL_REGIAO_VENDA"),
                cabecalho("CODIGO_REPRESENTANTE"), cabecalho("ID_ESPECIE_COBRANCA"), cabecalho("ID_SECAO_COMERCIAL"), 0,
                item("TOTAL_QUANTIDADE_ITEM"), item("SEQUENCIAL_ITEM_PEDIDO"), item("ID_CAMPANHA_FIFO"),
                MainTable->FieldByName("DATA_EMISSAO")->AsDateTime());
            auto preco = [this](const char* coluna) { return Q_PPL_TABELA_PRECO->FieldByName(coluna)->AsFloat(); };
            // Only items with a minimum above 0 are updated in the database, and they take that
            // minimum as their unit price. Other items keep their price.
            if (preco("PRECO_MINIMO") > 0) {
                atualiza->ParamByName("VALOR_UNITARIO")->SetAsFloat(preco("PRECO_MINIMO"));
                atualiza->ParamByName("PESO_MINIMO_NEGOCIADO")->SetAsFloat(preco("PESO_MINIMO_NEGOCIADO"));
                atualiza->ParamByName("VALOR_UNITARIO_TABELA")->SetAsFloat(preco("PRECO_MINIMO_TABELA"));
                atualiza->ParamByName("VALOR_UNITARIO_MINIMO")->SetAsFloat(preco("PRECO_MINIMO"));
                atualiza->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(item("SEQUENCIAL_ITEM_PEDIDO"));
                atualiza->ExecSQL();
            }
            // Cached changes are dropped after each row, so the reopen below shows only what the
            // update statements wrote.
            Q_Item_Pedido->CancelUpdates();
        }
    }
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->Value());
    Q_Item_Pedido->Open();
}

void TF_DigitacaoPedidoDetalhe::btnLiberarPrecoVendaClick(TObject* Sender)
{
    // Nothing happens without a focused item.
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty()) {
        return;
    }
    auto cabecalho = [this](const char* coluna) { return MainTable->FieldByName(coluna); };
    auto item = [this](const char* coluna) { return Q_Item_Pedido->FieldByName(coluna); };
    if (cabecalho("RESTANTE_MIX_PRODUTO")->AsFloat() > 0) {
        MessageDlg("Não é permitido lançar Liberação de Preço enquanto a quantidade restante for maior que zero",
                   mtError, {mbOK}, 0);
        return;
    }
    // The minimum weight a new release of this item gets, which finds it again.
    const std::string tipo = cabecalho("TIPO_QTDE_NEGOCIADA")->AsString();
    // Example: with type "I" and a factor quantity of 250, the release gets 250; with "P" it gets
    // the planned quantity; any other type gets 0.
    const double pesoMinimo = tipo == "P"   ? cabecalho("QUANTIDADE_PREVISTA")->AsFloat()
                              : tipo == "I" ? item("QUANTIDADE_ITEM_FATOR")->AsFloat()
                                            : 0;
    // However the release ends, also when the look-up below fails, the hand-over is emptied and
    // the items show the state after it.
    const TScopeExit fim([this] {
        if (F_LiberacaoPrecoDetalhe != nullptr) {
            F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido.clear();
        }
        ReabreItens();
    });
    Q_LiberacaoPreco->Close();
    Q_LiberacaoPreco->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cabecalho("CODIGO_CLIENTE")->AsFloat());
    Q_LiberacaoPreco->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(cabecalho("CODIGO_REPRESENTANTE")->AsFloat());
    Q_LiberacaoPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")
        ->SetAsFloat(cabecalho("SEQUENCIAL_TABELA_PRECO")->AsFloat());
    Q_LiberacaoPreco->ParamByName("CODIGO_EMPRESA")->SetAsFloat(cabecalho("CODIGO_EMPRESA")->AsFloat());
    Q_LiberacaoPreco->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(item("SEQUENCIAL_PRODUTO")->AsFloat());
    Q_LiberacaoPreco->ParamByName("DATA_VENCIMENTO")->SetAsDate(DateOf(cabecalho("DATA_EMISSAO")->AsDateTime()));
    Q_LiberacaoPreco->ParamByName("PESO_MINIMO_LIBERACAO")->SetAsFloat(pesoMinimo);
    Q_LiberacaoPreco->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    Q_LiberacaoPreco->Open();

    F_LiberacaoPreco->DBLookupComboBox1->SetKeyValue(cabecalho("CODIGO_EMPRESA")->Value());
    // One empty hand-over entry is prepared before the search, and the unit price goes into it
    // afterwards. The search therefore runs with a single entry in place.
    std::vector<TLiberacaoTelaPedido>& tela = F_LiberacaoPrecoDetalhe->vLiberacaoTelaPedido;
    tela.assign(1, TLiberacaoTelaPedido{});
    F_LiberacaoPreco->B_LocalizaClick(Sender);
    TLiberacaoTelaPedido& liberacao = tela.front();
    liberacao.PRECO_LIBERADO = item("VALOR_UNITARIO")->AsFloat();
    // A release the list does not show (its customer, agent, table or product gone) is not reused.
    if (!Q_LiberacaoPreco->IsEmpty() &&
        F_LiberacaoPreco->MainTable->Locate("ID_LIBERACAO_PRECO",
                                            Q_LiberacaoPreco->FieldByName("ID_LIBERACAO_PRECO")->Value())) {
        F_LiberacaoPreco->B_NovoClick(F_LiberacaoPreco->B_Altera);
        return;
    }
    // The hand-over takes the customer and agent entity codes, while the look-up above used
    // CODIGO_CLIENTE and CODIGO_REPRESENTANTE.
    liberacao.CODIGO_CLIENTE = cabecalho("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
    liberacao.CODIGO_EMPRESA = cabecalho("CODIGO_EMPRESA")->AsFloat();
    liberacao.CODIGO_REPRESENTANTE = cabecalho("CODIGO_ENTIDADE_REPRESENTANTE")->AsFloat();
    liberacao.SEQUENCIAL_TABELA_PRECO = cabecalho("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    liberacao.NUMERO_TABELA = cabecalho("NUMERO_TABELA")->AsString();
    liberacao.CODIGO_PRODUTO = item("CODIGO_PRODUTO")->AsString();
    liberacao.DATA = cabecalho("DATA_EMISSAO")->AsDateTime();
    liberacao.PESO_MINIMO_LIBERACAO = pesoMinimo;
    liberacao.SEQUENCIAL_CONDICAO_PAGAMENTO = cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat();
    liberacao.CODIGO_CONDICAO_PAGAMENTO = cabecalho("CODIGO_CONDICAO_PAGAMENTO")->AsString();
    liberacao.SEQUENCIAL_ITEM_PEDIDO = item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat();
    F_LiberacaoPreco->B_NovoClick(F_LiberacaoPreco->B_Novo);
}

// ---- The checks before an item is stored and what follows a stored item

void TF_DigitacaoPedidoDetalhe::VerificaItemAntesGravar(TDataSet* DataSet)
{
    // A checker is built over the form and the row being stored. Its Executa runs all the checks
    // before the unit is normalised.
    TVerificacaoItemPedido(*this, *DataSet).Executa();
}

void TF_DigitacaoPedidoDetalhe::ValidaPrecoMaximoItem(double ValorUnitario, double /*PrecoTabela*/,
                                                      double PrecoLiberado, double PrecoMaximo)
{
    Q_Categoria->Close();
    Q_Categoria->ParamByName("sequencial_categoria_pedido")
        ->SetValue(MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    Q_Categoria->Open();
    // necessitaAprovacao is set on every call, before any early return, from the order's category.
    necessitaAprovacao = !Q_Categoria->IsEmpty() && Q_Categoria->FieldByName("NECESSITA_APROVACAO")->AsString() == "S";
    // A zero price, a price within the maximum, or an item in a FIFO campaign passes without any
    // message.
    if (ValorUnitario == 0 || PrecoMaximo >= ValorUnitario ||
        Q_Item_Pedido->FieldByName("ID_CAMPANHA_FIFO")->AsFloat() > 0) {
        return;
    }
    // Example: maximum 10, price 12, released 11. The limit is 11, which is below 12, so the
    // message names 11. With no release the message names 10.
    const double limite = PrecoLiberado > 0 ? PrecoLiberado : PrecoMaximo;
    if (PrecoLiberado > 0 && PrecoLiberado >= ValorUnitario) {
        return;
    }
    const std::string texto = "O valor máximo permitido é de " + FloatToStrF(limite, ffCurrency, 12, 4);
    // Under METODO_O a category that needs approval only warns, and the price is kept.
    if (necessitaAprovacao && VarToStr(ParametroSistema("CALCULO_FATURAMENTO")) == "METODO_O") {
        MessageDlg(texto + ". O Pedido será enviado para Aprovação!", mtWarning, {mbOK}, 0);
        return;
    }
    Recusa(texto, mtWarning);
}

void TF_DigitacaoPedidoDetalhe::desfazAcrescimoTotal()
{
    // The pending amount is zeroed before it is subtracted, so a second call does nothing.
    // Example: 430 with 50 pending goes back to 380.
    if (acrescimoTotalPendente_ == 0) {
        return;
    }
    const double acrescimo = acrescimoTotalPendente_;
    acrescimoTotalPendente_ = 0;
    // With the header out of edit mode the amount is just dropped and the stored total is left as
    // it is.
    if (Editando(MainTable)) {
        MainTable->FieldByName("Valor_Total")->SetAsFloat(MainTable->FieldByName("Valor_Total")->AsFloat() - acrescimo);
    }
}

void TF_DigitacaoPedidoDetalhe::AposGravarItem(TDataSet* DataSet)
{
    const TScopeFail desfazAcrescimo([this] { desfazAcrescimoTotal(); });
    // The dataset's own handler has written the item; the weight, the credit and the condition
    // follow it.
    Q_Peso->Close();
    // Q_Peso is reopened with the order key it already had.
    Q_Peso->Open();
    vExecutouAtualizacaoLimiteCredCliente = false;
    HabilitaCondicaoPagamento();
    AtualizaSituacaoCreditoCliente();
    // A shipped-by-load item above the free stock leaves the rest to the cut list.
    TF_DigitacaoPedidoDetalheProduto* item = F_DigitacaoPedidoDetalheProduto;
    // The stock check needs the automatic-cut parameter, shipping mode "L", and the item form that
    // is running the store.
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("corte_automatico_pedido")->AsInteger() == 1 &&
        DataSet->FieldByName("MODO_EMBARQUE")->AsString() == "L" && item != nullptr) {
        double disponivel = 0;
        TQuery* estoque = item->Q_Estoque_venda;
        if (estoque->Active() && !estoque->IsEmpty()) {
            // Units of "U" are compared in boxes; every other unit is compared by weight. Closed
            // or empty stock counts as 0.
            disponivel =
                estoque
                    ->FieldByName(DataSet->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString() == "U" ? "DISPONIVEL_CAIXA"
                                                                                                 : "DISPONIVEL_PESO")
                    ->AsFloat();
        }
        if (modifica_item) {
            // The earlier quantity is the one the item had when the item form opened it.
            disponivel += item->Quantidade;
        }
        // Example: 30 boxes free and an item that had 10 now set to 35 gives 40, so no message. A
        // new item of 35 against 30 free shows the message.
        if (DataSet->FieldByName("QUANTIDADE")->AsFloat() > disponivel) {
            MessageDlg("Estoque disponível insuficiente, a quantidade remanescente será incluída no corte de pedidos!",
                       mtInformation, {mbOK}, 0);
        }
    }
    // A distributed order gives the item its distribution row, with the stores of the order's first.
    if (MainTable->FieldByName("DISTRIBUICAO_REDE")->AsInteger() == 1) {
        auto bloco = NovaQuery();
        SqlDistribuicaoNovoItem(bloco->SQL());
        bloco->ParamByName("SEQUENCIAL_ITEM_PEDIDO")
            ->SetAsFloat(DataSet->FieldByName("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
        bloco->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
        bloco->ExecSQL();
    }
    // Only a store that reaches this point keeps the raise of the header total; any failure above
    // undoes it through the guard.
    acrescimoTotalPendente_ = 0;
}

// ---- The cuts

void TF_DigitacaoPedidoDetalhe::btnListaCortesProdutosClick(TObject* /*Sender*/)
{
    // A click while the button is disabled does nothing.
    if (!btnListaCortesProdutos->Enabled()) {
        return;
    }
    // Taking cut quantities back changes the order's items, weight and value.
    MostraDialogoItens(this, F_DigitacaoPedidoListaCortesProdutos, [this] {
        // These run even when the dialog raised, because MostraDialogoItens calls them from its
        // guard.
        ReabreItens();
        ReabrePeso();
        AtualizaSituacaoCreditoCliente();
    });
}

void TF_DigitacaoPedidoDetalhe::btnCortarProdutoPedidoClick(TObject* /*Sender*/)
{
    if (!btnCortarProdutoPedido->Enabled()) {
        return;
    }
    // The refusal is read for the focused item before the cut dialog opens. A non-empty text goes
    // to Recusa.
    const std::string recusa =
        RecusaCorteItemExpedicao(Q_Item_Pedido->FieldByName("sequencial_item_pedido")->AsFloat());
    if (!recusa.empty()) {
        Recusa(recusa, mtInformation);
    }
    // After a cut only the items are reloaded; the weight and the credit are not.
    MostraDialogoItens(this, F_DigitacaoPedidoCorteProduto, [this] { ReabreItens(); });
}

std::string TF_DigitacaoPedidoDetalhe::RecusaCorteItemExpedicao(double SequencialItemPedido)
{
    auto q = NovaQuery();
    SqlLotesExpedicaoItem(q->SQL());
    q->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(SequencialItemPedido);
    q->Open();
    // No row, or no item in a shipping lot, gives an empty text, which the caller takes as no
    // refusal.
    if (q->IsEmpty() || q->FieldByName("TEM_ITEM_LOTE")->AsFloat() <= 0) {
        return "";
    }
    return "ATENÇÃO: O produto " + q->FieldByName("DESCRICAO")->AsString() +
           " encontra-se em expedição! Não será possível realizar o corte de produtos.";
}
