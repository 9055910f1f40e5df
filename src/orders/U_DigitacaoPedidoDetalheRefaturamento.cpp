// Re-invoicing from a return bulletin on the order form: the bulletin's products and a composed
// item's components become items, and an order left with unpriced items is deleted.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "grid/BandedTableView.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "orders/U_RefaturamentoBoletim.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

using namespace detalhe_pedido;

namespace {

TBoletimOcorrenciaDetalhe& TelaBoletimDetalhe()
{
    if (F_BoletimOcorrenciaDetalhe == nullptr || F_BoletimOcorrencia == nullptr) {
        throw Exception("O pedido de refaturamento só pode ser digitado a partir do Boletim de Ocorrência.");
    }
    return *F_BoletimOcorrenciaDetalhe;
}

// The stored unit type of a unit type as the item dataset shows it.
std::string TipoUnidadeGravado(const std::string& tipo)
{
    if (tipo == "KG") {
        return "P";
    }
    if (tipo == "UN") {
        return "U";
    }
    return tipo;
}

}  // namespace

// With the header in edit, the click first stores it, hands it to the bulletin form and puts it
// back in edit, then builds the loading list. It then runs the Sefaz checks. When the button is
// enabled, it turns each bulletin line into an order item. A failed loading list undoes the order
// and ends the click before any item is added.
void TF_DigitacaoPedidoDetalhe::B_AdicionaItensClick(TObject* /*Sender*/)
{
    // Read once at the start, so the Sefaz checks and the final return both act on the same
    // enabled state, whatever the steps between them change.
    const bool habilitado = B_AdicionaItens->Enabled();
    if (habilitado && Editando(MainTable)) {
        // Taken before Grava, so an order typed outside the bulletin form fails here with nothing
        // stored.
        TBoletimOcorrenciaDetalhe& tela = TelaBoletimDetalhe();
        Grava();
        tela.SetCabecalhoPedido(MainTable);
        Altera();
        const double pedido = MainTable->FieldByName("sequencial_pedido")->AsFloat();
        try {
            GeraRomaneioRefaturamento(tela, pedido, F_BoletimOcorrencia->IdBoletimOcorrenciaDev());
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            // Any other error discards the order just set up for the bulletin and ends the click,
            // so no items are added to it.
            DesfazPedidoRefaturamento(tela, pedido);
            MessageDlg("Não foi possível incluir o pedido. \r" + e.Message(), mtError, {mbOK}, 0);
            return;
        }
    }
    TField* sintegra = MainTable->FieldByName("SITUACAO_SINTEGRA");
    if (sintegra->AsString() == "B") {
        Recusa("Operação não permitida! O Cliente está com a Situação Bloqueado na Sefaz.", mtError);
    }
    // Answering yes stores "F". Later clicks then match neither "B" nor "N" and skip the question.
    if (sintegra->AsString() == "N") {
        if (Application->MessageBox("Não foi possível consultar o Cliente na Sefaz.\rDeseja continuar a digitação do "
                                    "pedido?\rObs.: Pode ocasionar problema ao enviar a nota para a Sefaz caso o "
                                    "cliente tenha restrição.",
                                    "", MB_ICONQUESTION | MB_YESNO) != IDYES) {
            Abort();
        }
        if (!Editando(MainTable)) {
            MainTable->Edit();
        }
        sintegra->SetAsString("F");
    }
    // With the button disabled, the click only runs the Sefaz checks above.
    if (!habilitado) {
        return;
    }
    // Called only for its check: it throws when the bulletin forms are closed.
    TelaBoletimDetalhe();
    const double boletim = F_BoletimOcorrencia->IdBoletimOcorrenciaDev();
    const double pedido = MainTable->FieldByName("sequencial_pedido")->AsFloat();
    TQuery* linhas = Q_boletim_ocorrencia_dev_item;
    linhas->Close();
    linhas->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(boletim);
    linhas->ParamByName("CLIENTE_REFATURAMENTO")->SetAsFloat(MainTable->FieldByName("codigo_cliente")->AsFloat());
    linhas->Open();
    TQuery* item = Q_IncluirItemRefaturamento;
    // Each bulletin line is skipped when its product is already on the order or nothing is left to
    // re-invoice. Otherwise it is posted as a new item.
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        auto linha = [linhas](const char* coluna) { return linhas->FieldByName(coluna); };
        const Variant produto = linha("SEQUENCIAL_PRODUTO")->Value();
        const Variant producaoDia =
            BuscaValor("KAVRO_VEN.PRODUTO", "PERMITE_CARREGAR_PRODUCAO_DIA", "SEQUENCIAL_PRODUTO", "", produto);
        Variant existente;
        // A failing lookup counts as "no item", so the product is still added rather than the
        // whole click failing.
        try {
            auto doPedido = NovaQuery();
            SqlItemDoProduto(doPedido->SQL());
            doPedido->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(produto);
            doPedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
            doPedido->Open();
            existente = doPedido->IsEmpty() ? Variant::Null() : doPedido->Fields(0)->Value();
        } catch (const Exception&) {
            existente = Variant::Null();
        }
        if (!existente.IsNull() && !existente.IsEmpty()) {
            continue;
        }
        // The procedure returns the count, weight and gross weight still open for this product and
        // destination client. Passing 0 as the re-invoice order leaves no order of this bulletin
        // excluded from it.
        spQuantidadeRefaturar->ParamByName("p_id_boletim_ocorrencia")->SetAsFloat(boletim);
        spQuantidadeRefaturar->ParamByName("p_sequencial_produto")->SetValue(produto);
        spQuantidadeRefaturar->ParamByName("p_sequencial_pedido_refatura")->SetAsFloat(0);
        spQuantidadeRefaturar->ParamByName("p_cliente_destino")
            ->SetValue(linha("CLIENTE_DESTINO_REFATURAMENTO")->Value());
        spQuantidadeRefaturar->ExecProc();
        const double quantidade = spQuantidadeRefaturar->ParamByName("p_quantidade_refaturar")->AsFloat();
        const double peso = spQuantidadeRefaturar->ParamByName("p_peso_refaturar")->AsFloat();
        const double pesoBruto = spQuantidadeRefaturar->ParamByName("p_qtde_peso_bruto_refatura")->AsFloat();
        // Both must be positive: a line with quantity 10 and weight 0 adds no item.
        if (quantidade <= 0 || peso <= 0) {
            continue;
        }
        const double chave = ProximoSequencial("KAVRO_VEN.SQ_ITEM_PEDIDO");
        // Opened once, for this order, on the first line that needs an item; later lines reuse it.
        if (!item->Active()) {
            item->ParamByName("P_SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
            item->Open();
        }
        try {
            // An insert already under way is filled in rather than a second one being started.
            if (item->State() != dsInsert) {
                item->Insert();
            }
            auto campo = [item](const char* coluna) { return item->FieldByName(coluna); };
            campo("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(chave);
            campo("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
            campo("SEQUENCIAL_PRODUTO")->SetValue(produto);
            const std::string tipo = linha("TIPO_UNIDADE_MEDIDA")->AsString();
            // Weighed products ("P") take the weight, the others the count: a line with 5 units
            // and 120.5 kg stores 120.5 when its type is "P" and 5 otherwise.
            campo("QUANTIDADE")->SetAsFloat(tipo == "P" ? peso : quantidade);
            campo("QUANTIDADE_PESO_BRUTO")->SetAsFloat(pesoBruto);
            campo("VALOR_UNITARIO")->SetValue(linha("VALOR_UNITARIO")->Value());
            campo("TIPO_UNIDADE_MEDIDA")->SetAsString(tipo);
            campo("VALOR_UNITARIO_TABELA")->SetValue(linha("VALOR_UNITARIO_TABELA")->Value());
            campo("PERMITE_CARREGAR_PRODUCAO_DIA")->SetValue(producaoDia);
            // With traceability the goods are read again at expedition.
            const bool rastreia =
                linha("RASTREABILIDADE_REFATURAMENTO")->AsFloat() != 0 && linha("MODO_EMBARQUE")->AsString() != "B";
            campo("MODO_EMBARQUE")->SetAsString(rastreia ? "L" : "B");
            campo("TRAVA_QTDE_ITEM_REFATURADO")->SetAsInteger(rastreia ? 1 : 0);
            campo("QUANTIDADE_EXPEDIDO")->SetAsFloat(rastreia ? 0 : quantidade);
            campo("QUANTIDADE_PESO")->SetAsFloat(rastreia ? 0 : peso);
            campo("UNIDADE_MEDIDA_FATURAMENTO")->SetValue(linha("UNIDADE_MEDIDA_FATURAMENTO")->Value());
            campo("VALOR_UNITARIO_FATURAMENTO")->SetValue(linha("VALOR_UNITARIO_FATURAMENTO")->Value());
            campo("SEQUENCIAL_PRODUTO_FATURAMENTO")->SetValue(linha("SEQUENCIAL_PRODUTO_FATURAMENTO")->Value());
            // A null billing quantity stays empty. Otherwise it is copied from PESO_BO when the
            // bulletin's unit code is "KG" and from QUANTIDADE_BO for any other code.
            if (linha("QUANTIDADE_FATURAMENTO")->IsNull()) {
                campo("QUANTIDADE_FATURAMENTO")->Clear();
            } else {
                campo("QUANTIDADE_FATURAMENTO")
                    ->SetValue(
                        linha(linha("CODIGO_UNIDADE_MEDIDA_BO")->AsString() != "KG" ? "QUANTIDADE_BO" : "PESO_BO")
                            ->Value());
            }
            item->Post();
        } catch (const Exception&) {
            // A refused row (its message shown) or a failed one ends the adding; the items stored
            // before it stay.
            ReabreItens();
            break;
        }
    }
    // Only the first bulletin line is checked. When there are no lines, or that line has no
    // traceability, the whole order is marked as expedited.
    linhas->First();
    if (linhas->IsEmpty() || linhas->FieldByName("RASTREABILIDADE_REFATURAMENTO")->AsFloat() == 0) {
        auto expedido = NovaQuery();
        SqlMarcaExpedido(expedido->SQL());
        expedido->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        expedido->ExecSQL();
    }
    ReabreItens();
    ReabrePeso();
}

// The item's value is quantity times unit price rounded to 2 places: 4 × 2.50 gives 10.00. On an
// insert with a positive value, the client's credit is checked and a refusal cancels the row. In
// every case the value is added to the header's Valor_Total, with the header put into edit when it
// was only browsing.
void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoBeforePost(TDataSet* DataSet)
{
    const double valor = ArredondaCasas(
        2, DataSet->FieldByName("Quantidade")->AsFloat() * DataSet->FieldByName("Valor_Unitario")->AsFloat());
    if (DataSet->State() == dsInsert && valor > 0) {
        // Closed before the credit check runs.
        Q_Credito_Cliente->Close();
        const std::string recusa = recusaCreditoItem(valor);
        if (!recusa.empty()) {
            Recusa(recusa, kAdvertencia, MB_ICONWARNING, [DataSet] { DataSet->Cancel(); });
        }
    }
    if (MainTable->State() == dsBrowse) {
        MainTable->Edit();
    }
    TField* total = MainTable->FieldByName("Valor_Total");
    total->SetAsFloat(total->AsFloat() + valor);
}

void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoAfterPost(TDataSet* /*DataSet*/)
{
    // Applied right after each post, so every posted item reaches the database on its own.
    if (Q_IncluirItemRefaturamento->UpdatesPending()) {
        Q_IncluirItemRefaturamento->ApplyUpdates();
    }
}

// Replaces the current item with its product's components, one item per component. Nothing happens
// when the button is disabled, the item list is empty, or an item is being inserted.
void TF_DigitacaoPedidoDetalhe::b_ComposicaoClick(TObject* /*Sender*/)
{
    if (!b_Composicao->Enabled() || Q_Item_Pedido->IsEmpty() || Q_Item_Pedido->State() == dsInsert) {
        return;
    }
    if (Editando(MainTable)) {
        Grava();
        TelaBoletimDetalhe().SetCabecalhoPedido(MainTable);
        Altera();
    }
    Q_Composicao->Close();
    Q_Composicao->ParamByName("SEQUENCIAL_PRODUTO")
        ->SetValue(Q_Item_Pedido->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_Composicao->Open();
    // A product with no composition is refused with a message.
    if (Q_Composicao->IsEmpty()) {
        Recusa("Este produto não possui composição!", mtInformation);
    }
    // Read before the item goes: without the bulletin's lines open, the replaced item tells it.
    const TQuery* linhas = Q_boletim_ocorrencia_dev_item;
    // When the bulletin lines are open, the type comes from the current line, which is the first
    // one after the adding click. Otherwise it comes from the item about to be deleted, mapped
    // back to its stored code: "KG" becomes "P".
    const std::string tipo = linhas->Active() && !linhas->IsEmpty()
                                 ? linhas->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString()
                                 : TipoUnidadeGravado(Q_Item_Pedido->FieldByName("TIPO_UNIDADE_MEDIDA")->AsString());
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    // The item goes before its components are written. Each component gets the same unit type,
    // plus its own product's flag for loading the day's production.
    Q_Item_Pedido->Delete();
    for (Q_Composicao->First(); !Q_Composicao->Eof(); Q_Composicao->Next()) {
        const Variant produto = Q_Composicao->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->Value();
        auto componente = NovaQuery();
        SqlInsereComponente(componente->SQL());
        componente->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
        componente->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(produto);
        componente->ParamByName("TIPO_UNIDADE_MEDIDA")->SetAsString(tipo);
        componente->ParamByName("PERMITE_CARREGAR_PRODUCAO_DIA")
            ->SetValue(
                BuscaValor("KAVRO_VEN.PRODUTO", "PERMITE_CARREGAR_PRODUCAO_DIA", "SEQUENCIAL_PRODUTO", "", produto));
        componente->ExecSQL();
    }
    ReabreItens();
    ReabrePeso();
}

// Counts the order's items without a price. With none, returns permiteFechar unchanged. Otherwise
// it asks the user. "No" returns false, so the form stays. "Yes" deletes the order and returns
// true.
bool TF_DigitacaoPedidoDetalhe::abandonaRefaturamentoSemPreco()
{
    const double pedido = MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat();
    auto zerados = NovaQuery();
    SqlItensSemPreco(zerados->SQL());
    zerados->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    zerados->Open();
    if (zerados->FieldByName("QTD")->AsInteger() == 0) {
        return permiteFechar;
    }
    if (MessageDlg("Há produto(s) com valor unitário zerado! Se abandonar a tela seu pedido será excluído. Deseja "
                   "continuar?",
                   mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        return false;
    }
    auto exclui = NovaQuery();
    SqlExcluiPedidoRefaturado(exclui->SQL());
    exclui->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(pedido);
    exclui->ExecSQL();
    return true;
}
