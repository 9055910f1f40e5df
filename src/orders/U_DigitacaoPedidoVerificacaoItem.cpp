// The item checks before an item is stored. Each step builds its statement on a query of its own
// and binds every value taken from the item or the header; the steps read the item form's fields and
// derive what the later steps need in the members.
#include "orders/U_DigitacaoPedidoVerificacaoItem.h"

#include <algorithm>
#include <cmath>

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/WinApi.h"

namespace {

// True when the field's current value differs from the value it had when the record was read. Most
// callers first check that the item is being edited; ExpedicaoRefaturamento checks only the "BO"
// origin.
bool Mudou(TField* f)
{
    return !(f->Value() == f->OldValue());
}

}  // namespace

// The insert and edit flags come from the item dataset's state when the object is built; in any
// other state both are false. A state change after construction is not seen. boletim_ is true only
// when the list's origin is "BO".
TVerificacaoItemPedido::TVerificacaoItemPedido(TF_DigitacaoPedidoDetalhe& pedido, TDataSet& item)
    : pedido_(pedido),
      item_(item),
      lista_(F_DigitacaoPedido),
      form_(F_DigitacaoPedidoDetalheProduto),
      inserindo_(item.State() == dsInsert),
      editando_(item.State() == dsEdit),
      boletim_(F_DigitacaoPedido->origem == "BO")
{}

// The order of the calls is load-bearing: earlier steps fill members that later steps read
// (tabela_, quantidade_, sequencialProduto_, quantidadeFator_, campanha_, valorUnitario_,
// precoFifo_, diferenca_). A step that fails leaves Executa through an exception.
// FormaExpedicaoSemExpedicao throws one directly and PermissaoComissao calls Abort.
void TVerificacaoItemPedido::Executa()
{
    // A store that did not complete gives its raise of the header's total back first.
    pedido_.desfazAcrescimoTotal();
    // Must run first, because every price and table step below reads tabela_.
    TabelaPrecoItem();
    MediaSemSeparadorMilhar();
    CreditoDesatualizado();
    LimiteItensPedido();
    FormaExpedicaoSemExpedicao();
    QuantidadePositiva();
    LinhaLiberadaAgente();
    QuantidadePesoDoItem();
    PesoLiquidoProduto();
    QuantidadeFator();
    PrecosTabela();
    VendaLiberadaTabela();
    PrecoCampanhaFifo();
    PrecoMinimoMaximo();
    ValorTabelaComissao();
    CreditoCliente();
    // From here on the header's total already includes this item's change. That is why the guard
    // just below exists.
    AcrescimoTotalCabecalho();
    // The raise is taken back when the store stops from here on (the after-store steps and a
    // failed store take it back too), so a retried store adds it once.
    const TScopeFail desfazAcrescimo([this] { pedido_.desfazAcrescimoTotal(); });
    ProdutoNaTabela();
    SituacaoExpedicao();
    QuantidadeAcimaExpedida();
    ExpedicaoPelaForma();
    ValorUnitarioArredondado();
    ValorUnitarioNaoZerado();
    ProdutoFaturamento();
    UnidadeFaturamentoPermitida();
    UnidadeCriterioFaturamento();
    ExpedicaoItemForm();
    PermissaoComissao();
    AgrupamentoPedidos();
    PedidoNaoFaturado();
    ExpedicaoRefaturamento();
    TotalItensNota();
    PedidoCompraCliente();
    QuantidadeAuxiliar();
    QuantidadePesoGravados();
}

// Reads a column of the item being stored.
TField* TVerificacaoItemPedido::campo(const char* coluna) const
{
    return item_.FieldByName(coluna);
}

// Reads a column of the order header's main table.
TField* TVerificacaoItemPedido::cabecalho(const char* coluna) const
{
    return pedido_.MainTable->FieldByName(coluna);
}

// Reads the price row that PrecosTabela opens. The values are only meaningful from
// VendaLiberadaTabela onward.
TField* TVerificacaoItemPedido::preco(const char* coluna) const
{
    return pedido_.Q_PPL_TABELA_PRECO->FieldByName(coluna);
}

// Moves focus back to the item form only when that form is on screen, so checks also work when the
// form is hidden.
void TVerificacaoItemPedido::foca() const
{
    if (form_->Visible()) {
        form_->FocaEditAposMensagem();
    }
}

// Builds a fresh query for one step by adding the lines in the given order. The caller owns it,
// and it is freed when the step returns.
std::unique_ptr<TQuery> TVerificacaoItemPedido::consulta(std::initializer_list<const char*> linhas)
{
    auto q = NovaQuery();
    for (const char* l : linhas) {
        q->SQL().Add(l);
    }
    return q;
}

// The item's table defaults to the header's table. An item field that repeats the header's table
// is cleared, so it is stored only when it differs. Example: header 10 and item 10 clears the
// field and leaves tabela_ at 10. Item 12 sets tabela_ to 12 and runs the form's validation, whose
// result is ignored.
void TVerificacaoItemPedido::TabelaPrecoItem()
{
    tabela_ = cabecalho("SEQUENCIAL_TABELA_PRECO")->AsFloat();
    if (!campo("SEQUENCIAL_TABELA_PRECO")->IsNull()) {
        if (campo("SEQUENCIAL_TABELA_PRECO")->AsFloat() == tabela_) {
            campo("SEQUENCIAL_TABELA_PRECO")->Clear();
        } else {
            tabela_ = campo("SEQUENCIAL_TABELA_PRECO")->AsFloat();
            (void)form_->validaTabelaPrecoItem();
        }
    }
}

// The group separator is taken to be whichever of '.' and ',' is not the decimal separator. With
// ',' as decimal, "1.234,5" becomes "1234,5". QuantidadeFator parses this caption with
// StrToFloatDef, and a leftover separator would make the parse fall back to 0.
void TVerificacaoItemPedido::MediaSemSeparadorMilhar()
{
    const char separador = FormatSettings.DecimalSeparator == ',' ? '.' : ',';
    std::string media = form_->lbMedia->Caption();
    media.erase(std::remove(media.begin(), media.end(), separador), media.end());
    form_->lbMedia->SetCaption(media);
}

// A new item, or an edited item whose total changed, marks the client's credit limit as not
// refreshed.
void TVerificacaoItemPedido::CreditoDesatualizado()
{
    if (inserindo_ || (editando_ && Mudou(campo("VALOR_TOTAL")))) {
        pedido_.vExecutouAtualizacaoLimiteCredCliente = false;
    }
}

// Applies only to inserts and only when a limit above zero is set. It refuses once the stored
// count reaches the limit. Example: limit 5 with a count of 5 gives 5 > 5 false, so it is refused.
// A count of 4 passes.
void TVerificacaoItemPedido::LimiteItensPedido()
{
    const int limite = pedido_.limite_itens_pedido;
    if (limite > 0 && inserindo_ &&
        !(limite > pedido_.QuantidadeItensPedido(cabecalho("SEQUENCIAL_PEDIDO")->AsFloat()))) {
        Recusa("Quantidade de itens maior que a quantidade permitida.", mtWarning, [this] { foca(); });
    }
}

// Only an edit that changes the shipping mode is checked. The shared query is closed before its
// parameter is rebound, so it reopens with this item's key.
void TVerificacaoItemPedido::FormaExpedicaoSemExpedicao()
{
    if (!editando_ || !Mudou(campo("MODO_EMBARQUE"))) {
        return;
    }
    TQuery* expedicao = pedido_.Q_VerificaExpedicao;
    expedicao->Close();
    expedicao->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    expedicao->Open();
    if (expedicao->FieldByName("QTD")->AsFloat() > 0) {
        foca();
        throw Exception(
            "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de "
            "Expedição\"!");
    }
}

// Keeps the entered quantity for the later steps. Zero or negative values are refused, and the
// message shows the value entered.
void TVerificacaoItemPedido::QuantidadePositiva()
{
    quantidade_ = campo("QUANTIDADE")->AsFloat();
    if (quantidade_ <= 0) {
        Recusa("Valor inválido para o campo quantidade.\rValor informado: " + FloatToStr(quantidade_), mtWarning,
               [this] { foca(); });
    }
}

// The product must belong to a line that linha_representante links to the header's agent. No row
// means the line is not released.
void TVerificacaoItemPedido::LinhaLiberadaAgente()
{
    auto linha = consulta({"SELECT /*PRG#270*/ P.SEQUENCIAL_LINHA", "  FROM kavro_ven.produto P",
                           "  JOIN kavro_ven.linha_representante LR ON LR.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA",
                           " WHERE LR.codigo_representante = :codigo_representante",
                           "   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
    linha->ParamByName("codigo_representante")->SetAsFloat(cabecalho("CODIGO_REPRESENTANTE")->AsFloat());
    linha->ParamByName("CODIGO_PRODUTO")->SetAsString(campo("CODIGO_PRODUTO")->AsString());
    linha->Open();
    if (linha->IsEmpty()) {
        Recusa(
            "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as "
            "preferências do cadastro do agente.",
            mtWarning, [this] { foca(); });
    }
}

// For unit type "U" the entered quantity counts items and the weight comes from the form's average
// weight. Otherwise the quantity is a weight and the item count comes from the form's average
// quantity. Example: "U" with 10 gives quantidadeItem_ 10 and pesoItem_ = MediaPeso. Both values
// are written by QuantidadePesoGravados.
void TVerificacaoItemPedido::QuantidadePesoDoItem()
{
    unitario_ = campo("TIPO_UNIDADE_MEDIDA")->AsString() == "U";
    quantidadeItem_ = unitario_ ? quantidade_ : form_->MediaQuantidade;
    pesoItem_ = unitario_ ? form_->MediaPeso : quantidade_;
}

// Captures the product's sequential for the pricing and table steps. A net weight of zero or less
// is refused unless the material type is "S".
void TVerificacaoItemPedido::PesoLiquidoProduto()
{
    auto produto = consulta({"SELECT /*PRG#270*/ P.SEQUENCIAL_PRODUTO SEQUENCIAL, P.PESO_LIQUIDO, M.TIPO_MATERIAL",
                             "  FROM kavro_ven.produto P",
                             "  LEFT JOIN kavro_mat.material M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL",
                             " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"});
    produto->ParamByName("CODIGO_PRODUTO")->SetAsString(campo("CODIGO_PRODUTO")->AsString());
    produto->Open();
    sequencialProduto_ = produto->FieldByName("SEQUENCIAL")->AsFloat();
    if (produto->FieldByName("PESO_LIQUIDO")->AsFloat() <= 0 &&
        produto->FieldByName("TIPO_MATERIAL")->AsString() != "S") {
        Recusa("Produto sem Peso Líquido Cadastrado!", mtWarning, [this] { foca(); });
    }
}

// There are three paths. With the negotiated-mix display on, the larger of the item quantity and
// the header's planned quantity is used: quantity 8 with planned 12 gives 12. Otherwise a new or
// re-quantified item asks Q_CALCULA_FATOR, using the average caption as base for KG or P units.
// Anything else keeps the stored QUANTIDADE_ITEM_FATOR.
void TVerificacaoItemPedido::QuantidadeFator()
{
    if (lista_->vExibirQtdeNegociadaMixProduto) {
        const double prevista = cabecalho("QUANTIDADE_PREVISTA")->AsFloat();
        quantidadeFator_ = quantidade_ > prevista ? quantidade_ : prevista;
    } else if (inserindo_ || (editando_ && Mudou(campo("QUANTIDADE")))) {
        const std::string unidade = campo("TIPO_UNIDADE_MEDIDA")->AsString();
        const double base =
            unidade == "KG" || unidade == "P" ? StrToFloatDef(form_->lbMedia->Caption(), 0) : quantidade_;
        TQuery* fator = pedido_.Q_CALCULA_FATOR;
        fator->Close();
        fator->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(tabela_);
        fator->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencialProduto_);
        fator->ParamByName("QUANTIDADE")->SetAsFloat(base);
        fator->Open();
        quantidadeFator_ = fator->FieldByName("quantidade_fator")->AsFloat();
    } else {
        quantidadeFator_ = campo("QUANTIDADE_ITEM_FATOR")->AsFloat();
    }
}

// Sets campanha_, which later steps read, and opens the price row for this table, product, header
// keys and factor quantity. Every preco() read after this step comes from that row.
void TVerificacaoItemPedido::PrecosTabela()
{
    campanha_ = campo("ID_CAMPANHA_FIFO")->AsFloat();
    pedido_.AbrePPLTabelaPreco(
        tabela_, sequencialProduto_, lista_->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat(),
        cabecalho("CODIGO_CLIENTE")->AsFloat(), cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat(),
        pedido_.sequencial_linha, cabecalho("SEQUENCIAL_REGIAO_VENDA")->AsFloat(),
        cabecalho("CODIGO_REPRESENTANTE")->AsFloat(), cabecalho("ID_ESPECIE_COBRANCA")->AsFloat(),
        cabecalho("ID_SECAO_COMERCIAL")->AsFloat(), 0, quantidadeFator_, campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(),
        campanha_, cabecalho("DATA_EMISSAO")->AsDateTime());
}

void TVerificacaoItemPedido::VendaLiberadaTabela()
{
    // Only VENDA_LIBERADA equal to 1 lets the product be sold. Focus moves before the message is
    // shown.
    if (preco("VENDA_LIBERADA")->AsInteger() != 1) {
        foca();
        Recusa("Este produto não está liberado na tabela de preço ! ", mtWarning);
    }
}

// precoFifo_ is reset on every run, so later steps see 0 when there is no campaign. The comparison
// is made at 4 decimals. Example: FIFO price 3.2 and unit 3.1999 is refused. On refusal, quantity
// and unit value are cleared so both must be entered again.
void TVerificacaoItemPedido::PrecoCampanhaFifo()
{
    valorUnitario_ = campo("VALOR_UNITARIO")->AsFloat();
    precoFifo_ = 0;
    // The product code is text: one that is no number is not above zero.
    if (campanha_ > 0 && StrToFloatDef(Trim(campo("CODIGO_PRODUTO")->AsString()), 0) > 0) {
        precoFifo_ = preco("PRECO_FIFO")->AsFloat();
    }
    if (precoFifo_ > 0 && RoundTo(valorUnitario_, -4) < RoundTo(precoFifo_, -4)) {
        Recusa(Format("Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ %.4F ) !",
                      {Variant(precoFifo_)}),
               mtWarning, [this] {
                   campo("QUANTIDADE")->Clear();
                   campo("VALOR_UNITARIO")->Clear();
                   foca();
               });
    }
}

// Rounds to 4 places using the order form's rule. t4 truncates instead. The callers often combine
// them as r4(t4(v)), which drops digits beyond 4 first: 1.23459 becomes 1.2345.
double TVerificacaoItemPedido::r4(double v) const
{
    return pedido_.ArredondaCasas(4, v);
}

double TVerificacaoItemPedido::t4(double v) const
{
    return pedido_.TruncaCasas(4, v);
}

// Refuses when the floor is above the value and points at DBEdit3. Any nonzero campanha_ skips
// every floor.
void TVerificacaoItemPedido::piso(double limite, double valor) const
{
    // A FIFO campaign sets its own floor; the table's prices are still taken onto the item.
    if (campanha_ == 0 && limite > valor) {
        Recusa(Format("Valor unitário não pode ser menor que %.4F !", {Variant(limite)}), mtWarning, form_->DBEdit3);
    }
}

// Passes the unit value and the table, released and maximum prices to ValidaPrecoMaximoItem, each
// rounded to 4 places. What counts as too high is decided there.
void TVerificacaoItemPedido::precoMaximo()
{
    pedido_.ValidaPrecoMaximoItem(r4(valorUnitario_), r4(preco("PRECO_TABELA")->AsFloat()),
                                  r4(preco("PRECO_LIBERADO")->AsFloat()), r4(preco("PRECO_MAXIMO")->AsFloat()));
}

// Copies the negotiated minimum weight from the price row onto the item.
void TVerificacaoItemPedido::pesoNegociado() const
{
    campo("PESO_MINIMO_NEGOCIADO")->SetValue(preco("PESO_MINIMO_NEGOCIADO")->Value());
}

// The branches are tried in this order. When the parameter allows prices below the table, only the
// table value is copied and no floor is applied. When the header's discount condition flag is 1,
// the floor is the released price if it is positive, otherwise the agreed price. Example: agreed 5
// and unit 4.99999 truncates to 4.9999, which is below 5 and refused. When ValidaTabelaPreco
// returns false, nothing is checked.
void TVerificacaoItemPedido::PrecoMinimoMaximo()
{
    const double vu = valorUnitario_;
    const bool abaixoTabela = lista_->Q_Parametros->FieldByName("item_pedido_abaixo_tabela")->AsInteger() != 0;
    const double liberado = preco("PRECO_LIBERADO")->AsFloat();
    if (abaixoTabela) {
        campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
    } else if (cabecalho("CONDICAO_DESCONTO_ACRESCER")->AsInteger() == 1) {
        if (liberado > 0) {
            pesoNegociado();
            piso(r4(liberado), r4(t4(vu)));
        } else {
            piso(r4(preco("PRECO_ACORDO")->AsFloat()), r4(t4(vu)));
        }
        precoMaximo();
    } else if (pedido_.ValidaTabelaPreco()) {
        // The base-table path refuses a product missing from the base table. It applies floors
        // only when the base price is above the truncated unit value. The promotion floor compares
        // against the rounded value without truncation, while the table floor uses the truncated
        // value.
        if (preco("TABELA_PRECO_BASE")->AsFloat() != 0) {
            if (preco("SEQUENCIAL_PRODUTO_BASE")->IsNull()) {
                Recusa("O Produto " + campo("CODIGO_PRODUTO")->AsString() + " não está informado na Tabela Base " +
                           preco("NUMERO_TABELA_BASE")->AsString() + " .Verifique!",
                       mtWarning, form_->Codigo_Produto);
            }
            if (r4(preco("PRECO_BASE")->AsFloat()) > r4(t4(vu))) {
                if (liberado > 0) {
                    pesoNegociado();
                    piso(r4(t4(liberado)), r4(t4(vu)));
                } else {
                    if (preco("PRECO_PROMOCAO")->AsFloat() > 0) {
                        piso(r4(preco("PRECO_PROMOCAO")->AsFloat()), r4(vu));
                    }
                    piso(r4(preco("PRECO_TABELA")->AsFloat()), r4(t4(vu)));
                }
            }
            pesoNegociado();
            campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
            campo("VALOR_UNITARIO_MINIMO")->SetValue(preco("PRECO_MINIMO")->Value());
        } else {
            piso(r4(preco("PRECO_MINIMO")->AsFloat()), r4(vu));
            campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
            pesoNegociado();
            campo("VALOR_UNITARIO_MINIMO")->SetValue(preco("PRECO_MINIMO")->Value());
        }
        precoMaximo();
    }
}

// Runs only for agents whose commission composition is "O". It overwrites VALOR_UNITARIO_TABELA,
// which PrecoMinimoMaximo may already have set. With the system parameter at "T" the value comes
// from the package function; otherwise it is the price row's table minimum.
void TVerificacaoItemPedido::ValorTabelaComissao()
{
    TQuery* tipo = pedido_.Q_TipoComissao;
    tipo->Close();
    tipo->ParamByName("codigo_representante")->SetAsFloat(cabecalho("CODIGO_REPRESENTANTE")->AsFloat());
    tipo->Open();
    if (tipo->FieldByName("composicao")->AsString() != "O") {
        return;
    }
    if (VarToStr(ParametroSistema("valor_unitario_tabela_preco")) == "T") {
        auto valorTabela =
            consulta({"SELECT KAVRO_VEN.PKG_TABELA_PRECO.valor_unitario_tabela(:T, :P, :L, :C, "
                      ":CLIENTE, :R) valor_tabela FROM DUAL"});
        valorTabela->ParamByName("T")->SetAsFloat(tabela_);
        valorTabela->ParamByName("P")->SetAsFloat(sequencialProduto_);
        valorTabela->ParamByName("L")->SetAsFloat(pedido_.sequencial_linha);
        valorTabela->ParamByName("C")->SetAsFloat(cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
        valorTabela->ParamByName("CLIENTE")->SetAsFloat(cabecalho("CODIGO_CLIENTE")->AsFloat());
        valorTabela->ParamByName("R")->SetAsFloat(cabecalho("SEQUENCIAL_REGIAO_VENDA")->AsFloat());
        valorTabela->Open();
        campo("VALOR_UNITARIO_TABELA")->SetValue(valorTabela->FieldByName("valor_tabela")->Value());
    } else {
        campo("VALOR_UNITARIO_TABELA")->SetValue(preco("PRECO_MINIMO_TABELA")->Value());
    }
}

// diferenca_ is the new total minus the stored total (0 on insert), rounded to 2 places. Example:
// an edit from 150.00 to 180.00 gives 30 and is checked. An edit from 180.00 to 150.00 gives -30
// and is not checked, yet -30 still goes to the header total. An empty refusal text means the
// credit check passed.
void TVerificacaoItemPedido::CreditoCliente()
{
    const double totalAntes = editando_ ? campo("VALOR_TOTAL")->OldValue().AsFloat() : 0;
    diferenca_ = pedido_.ArredondaCasas(2, campo("VALOR_TOTAL")->AsFloat() - totalAntes);
    if (inserindo_ || (editando_ && diferenca_ > 0)) {
        const std::string recusa = pedido_.recusaCreditoItem(diferenca_);
        if (!recusa.empty()) {
            Recusa(recusa, detalhe_pedido::kAdvertencia, MB_ICONWARNING, [this] { foca(); });
        }
    }
}

// Puts the header into edit if it is browsing, adds the difference to its total, and records it as
// pending so desfazAcrescimoTotal can take it back. Example: header 1000 with a difference of 30
// becomes 1030, with 30 pending.
void TVerificacaoItemPedido::AcrescimoTotalCabecalho()
{
    TDataSet* cabecalhoPedido = pedido_.MainTable;
    if (cabecalhoPedido->State() == dsBrowse) {
        cabecalhoPedido->Edit();
    }
    cabecalho("Valor_Total")->SetAsFloat(cabecalho("Valor_Total")->AsFloat() + diferenca_);
    pedido_.acrescimoTotalPendente_ = diferenca_;
}

// The product must have at least one item_preco row in tabela_.
void TVerificacaoItemPedido::ProdutoNaTabela()
{
    auto pertence = consulta({"SELECT /*PRG#270*/ COUNT(*) QTD FROM kavro_ven.item_preco",
                              " WHERE SEQUENCIAL_PRODUTO = :P AND SEQUENCIAL_TABELA_PRECO = :T"});
    pertence->ParamByName("P")->SetAsFloat(sequencialProduto_);
    pertence->ParamByName("T")->SetAsFloat(tabela_);
    pertence->Open();
    if (pertence->FieldByName("QTD")->AsFloat() == 0) {
        Recusa("Este produto não pertence à esta tabela! ", mtWarning, [this] { foca(); });
    }
}

// Skipped for "BO" orders. The expedition values are copied from the stored item only when it has
// lot rows. Otherwise all three are zeroed, which also happens for an item not stored yet, because
// its query is empty.
void TVerificacaoItemPedido::SituacaoExpedicao()
{
    if (boletim_) {
        return;
    }
    auto expedido =
        consulta({"SELECT /*PRG#270*/ I.expedido, I.quantidade_expedido, I.quantidade_peso,",
                  "       (SELECT COUNT(*) FROM KAVRO_VEN.ITEM_PEDIDO_LOTE L",
                  "         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO) tem_item_lote",
                  "  FROM KAVRO_VEN.ITEM_PEDIDO I", " WHERE I.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO"});
    expedido->ParamByName("SEQUENCIAL_ITEM_PEDIDO")->SetAsFloat(campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    expedido->Open();
    const bool comLote = !expedido->IsEmpty() && expedido->FieldByName("tem_item_lote")->AsFloat() > 0;
    campo("QUANTIDADE_EXPEDIDO")
        ->SetValue(comLote ? expedido->FieldByName("quantidade_expedido")->Value() : Variant(0));
    campo("QUANTIDADE_PESO")->SetValue(comLote ? expedido->FieldByName("quantidade_peso")->Value() : Variant(0));
    campo("EXPEDIDO_ITEM")->SetValue(comLote ? expedido->FieldByName("expedido")->Value() : Variant(0));
}

// A quantity above the form's Quantidade value clears the expedited flag set by the step above.
void TVerificacaoItemPedido::QuantidadeAcimaExpedida()
{
    if (quantidade_ > form_->Quantidade) {
        campo("EXPEDIDO_ITEM")->SetAsFloat(0);
    }
}

// Skipped under the manual simplified expedition process. Mode "B" marks the item expedited. Mode
// "L" clears the flag only when nothing has been expedited or weighed. Other modes keep what the
// earlier steps set.
void TVerificacaoItemPedido::ExpedicaoPelaForma()
{
    if (lista_->ProcessoSimplificadoExpedicaoManual) {
        return;
    }
    const std::string modo = campo("MODO_EMBARQUE")->AsString();
    if (modo == "B") {
        campo("EXPEDIDO_ITEM")->SetAsFloat(1);
    } else if (modo == "L" && campo("QUANTIDADE_EXPEDIDO")->AsFloat() == 0 &&
               campo("QUANTIDADE_PESO")->AsFloat() == 0) {
        campo("EXPEDIDO_ITEM")->SetAsFloat(0);
    }
}

// With a campaign, a unit value below the FIFO price is replaced by that price and Q_Valor is not
// consulted. Otherwise the value Q_Valor returns for valorUnitario_ is stored.
void TVerificacaoItemPedido::ValorUnitarioArredondado()
{
    if (valorUnitario_ < precoFifo_ && campanha_ > 0) {
        campo("VALOR_UNITARIO")->SetAsFloat(precoFifo_);
        return;
    }
    TQuery* valor = pedido_.Q_Valor;
    valor->Close();
    valor->ParamByName("valor")->SetAsFloat(valorUnitario_);
    valor->Open();
    campo("VALOR_UNITARIO")->SetAsFloat(valor->FieldByName("valor")->AsFloat());
}

// Checks the value stored by the step above, so a zero returned by Q_Valor is also caught.
void TVerificacaoItemPedido::ValorUnitarioNaoZerado()
{
    if (campo("VALOR_UNITARIO")->AsFloat() == 0) {
        Recusa("O item está com o valor unitário zerado. Verifique!", mtError, form_->DBEdit3);
    }
}

// Resolves the billing product code to its sequential. An empty code clears the sequential.
void TVerificacaoItemPedido::ProdutoFaturamento()
{
    if (campo("CODIGO_PRODUTO_FATURAMENTO")->IsNull()) {
        campo("SEQUENCIAL_PRODUTO_FATURAMENTO")->Clear();
    } else {
        campo("SEQUENCIAL_PRODUTO_FATURAMENTO")
            ->SetValue(BuscaValor("kavro_ven.produto", "sequencial_produto", "codigo_produto", "",
                                  campo("CODIGO_PRODUTO_FATURAMENTO")->Value()));
    }
}

// Runs only when a billing unit is given. The billing product is checked, falling back to the
// item's product when no billing product is set. The unit is refused when no description is found
// for that pair.
void TVerificacaoItemPedido::UnidadeFaturamentoPermitida()
{
    const std::string unidadeFaturamento = Trim(campo("UNIDADE_MEDIDA_FATURAMENTO")->AsString());
    if (unidadeFaturamento.empty()) {
        return;
    }
    std::string codigo = Trim(campo("CODIGO_PRODUTO_FATURAMENTO")->AsString());
    if (codigo.empty()) {
        codigo = Trim(campo("CODIGO_PRODUTO")->AsString());
    }
    if (DescricaoUnidadeFaturamento(codigo, unidadeFaturamento, "/*PRG #271 */").IsNull()) {
        Recusa(kUnidadeFaturamentoNaoPermitida, mtWarning, [this] { foca(); });
    }
}

// When the billing criterion is shown, its unit must differ from the form's unit of measure.
void TVerificacaoItemPedido::UnidadeCriterioFaturamento()
{
    if (form_->vVisualizaCriterioFat == 1 && campo("UNIDADE_MEDIDA_FATURAMENTO")->AsString() == form_->vUnidadeMedida) {
        Recusa(
            "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida "
            "informada no folder geral opção \"Tipo de Medida\".",
            mtError, form_->DBEdit6);
    }
}

void TVerificacaoItemPedido::ExpedicaoItemForm()
{
    form_->VerificaExpedicao();
}

// For edits outside "BO" orders, a commission the user may not set ends the store with Abort,
// which shows no message from this step.
void TVerificacaoItemPedido::PermissaoComissao()
{
    if (editando_ && !boletim_ && !form_->ValidaPermissaoUsuario(campo("COMISSAO")->AsFloat())) {
        Abort();
    }
}

// Runs only on edits with the platform parameter at "1". It needs at least one of the listed
// fields to have changed, or the unit value to have changed while the billing criterion is shown.
void TVerificacaoItemPedido::AgrupamentoPedidos()
{
    if (!editando_ || VarToStr(ParametroSistema("utiliza_pedido_plataforma")) != "1") {
        return;
    }
    bool alterou = false;
    for (const char* c : {"SEQUENCIAL_PRODUTO_FATURAMENTO", "UNIDADE_MEDIDA_FATURAMENTO", "QUANTIDADE_FATURAMENTO",
                          "VALOR_UNITARIO_FATURAMENTO", "SEQUENCIAL_PRODUTO", "QUANTIDADE"}) {
        alterou = alterou || Mudou(campo(c));
    }
    alterou = alterou || (Mudou(campo("VALOR_UNITARIO")) && form_->vVisualizaCriterioFat == 1);
    if (!alterou) {
        return;
    }
    const Variant pedido = cabecalho("SEQUENCIAL_PEDIDO")->Value();
    // Platform orders are refused when grouping rows exist and QTD_NOTA, the count of rows with no
    // note or a note whose situation is not 'C', is exactly 1. Other orders are refused when they
    // appear in DISTRIBUICAO_PEDIDO.
    if (cabecalho("PEDIDO_PLATAFORMA")->AsInteger() == 1) {
        auto agrupado =
            consulta({"SELECT /*PRG#270*/ COUNT(*) QTD_AGRUPAMENTO,",
                      "       SUM(CASE WHEN NS.SEQUENCIAL_NOTA_SAIDA IS NULL OR NS.SITUACAO <> 'C' THEN 1 ELSE 0 END)"
                      " QTD_NOTA",
                      "  FROM KAVRO_VEN.ITEM_DISTRIBUICAO_PEDIDO IDP",
                      "  JOIN KAVRO_VEN.DISTRIBUICAO_PEDIDO DP ON DP.ID_DISTRIBUICAO_PEDIDO = "
                      "IDP.ID_DISTRIBUICAO_PEDIDO",
                      "  LEFT JOIN KAVRO_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_PEDIDO = DP.SEQUENCIAL_PEDIDO",
                      " WHERE IDP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"});
        agrupado->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(pedido);
        agrupado->Open();
        if (agrupado->FieldByName("QTD_AGRUPAMENTO")->AsFloat() != 0 &&
            agrupado->FieldByName("QTD_NOTA")->AsFloat() == 1) {
            Recusa(
                "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de "
                "Pedidos!",
                mtError);
        }
    } else if (!BuscaValor("KAVRO_VEN.DISTRIBUICAO_PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO", "", pedido)
                    .IsNull()) {
        Recusa(
            "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário "
            "Desfazer o Agrupamento para efetuar a alteração!",
            mtError);
    }
}

// Reads the situation stored in the database rather than the header being edited. "F" is refused.
void TVerificacaoItemPedido::PedidoNaoFaturado()
{
    if (VarToStr(BuscaValor("KAVRO_VEN.PEDIDO", "SITUACAO", "SEQUENCIAL_PEDIDO", "",
                            cabecalho("SEQUENCIAL_PEDIDO")->Value())) == "F") {
        Recusa("Alteração não permitida! O Pedido já foi faturado!", mtError);
    }
}

// Only "BO" orders whose quantity changed. For weight units the quantity is the weight, and the
// expedited count is quantity over gross weight rounded to nearest: 100 / 12 gives 8. For unit
// items it is quantity times gross weight, divided by the package quantity unless the unit code is
// "P": 10 units, gross 2, package 5 gives 4.
void TVerificacaoItemPedido::ExpedicaoRefaturamento()
{
    if (!boletim_ || !Mudou(campo("QUANTIDADE"))) {
        return;
    }
    if (!unitario_) {
        campo("quantidade_peso")->SetAsFloat(quantidade_);
        campo("quantidade_expedido")->SetAsFloat(std::nearbyint(quantidade_ / campo("Peso_Bruto")->AsFloat()));
    } else {
        campo("quantidade_expedido")->SetAsFloat(quantidade_);
        const double peso =
            campo("CODIGO_UNIDADE_MEDIDA")->AsString() == "P"
                ? quantidade_ * campo("PESO_BRUTO")->AsFloat()
                : quantidade_ * campo("PESO_BRUTO")->AsFloat() / campo("QUANTIDADE_EMBALAGEM")->AsFloat();
        campo("quantidade_peso")->SetAsFloat(peso);
    }
    auto bruto = consulta({"SELECT kavro_ven.peso_bruto_produto(:P, :Q, 0, :E) PESO FROM DUAL"});
    bruto->ParamByName("P")->SetAsFloat(sequencialProduto_);
    bruto->ParamByName("Q")->SetAsFloat(quantidade_);
    bruto->ParamByName("E")->SetAsFloat(campo("quantidade_expedido")->AsFloat());
    bruto->Open();
    // The database's gross weight replaces the stored one only when it is above zero.
    if (bruto->FieldByName("PESO")->AsFloat() > 0) {
        campo("quantidade_peso_bruto")->SetAsFloat(bruto->FieldByName("PESO")->AsFloat());
    }
}

// Runs only for the company country code tested here and a positive item limit. This item plus the
// other stored items must not exceed the limit. Example: a limit of 3 with 3 others gives 4 > 3,
// refused; 2 others passes.
void TVerificacaoItemPedido::TotalItensNota()
{
    const double total = pedido_.v_total_itens_nota;
    if (pedido_.v_codigo_pais_empresa != 5860 || total <= 0) {
        return;
    }
    auto outros = consulta({"SELECT /*PRG#270*/ COUNT(*) QTD FROM KAVRO_VEN.ITEM_PEDIDO",
                            " WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ITEM_PEDIDO <> :I"});
    outros->ParamByName("P")->SetAsFloat(cabecalho("SEQUENCIAL_PEDIDO")->AsFloat());
    outros->ParamByName("I")->SetAsFloat(campo("SEQUENCIAL_ITEM_PEDIDO")->AsFloat());
    outros->Open();
    if (1 + outros->FieldByName("QTD")->AsFloat() > total) {
        Recusa("Este pedido excedeu o total de " + FloatToStr(total) + " itens! Por favor, gere um novo pedido! ",
               mtError, [this] { foca(); });
    }
}

// When XML purchase data is required, the client's item code must be above zero and the client's
// product code must not be empty. Each is checked separately and focuses its own edit.
void TVerificacaoItemPedido::PedidoCompraCliente()
{
    if (pedido_.vExigeInfPedidoCompraXML != 1) {
        return;
    }
    if (campo("CODIGO_ITEM_PEDIDO_CLIENTE")->AsFloat() <= 0) {
        Recusa("ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!", mtWarning,
               form_->edtItemPedidoCliente);
    }
    if (campo("CODIGO_PRODUTO_CLIENTE")->AsString().empty()) {
        Recusa("ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!", mtWarning,
               form_->edtCodigoProdutoCliente);
    }
}

// The auxiliary quantity is required only for shipping mode "B" and only when the order demands
// it.
void TVerificacaoItemPedido::QuantidadeAuxiliar()
{
    if (pedido_.vExigeInfQtdeAuxiliar == 1 && campo("MODO_EMBARQUE")->AsString() == "B" &&
        campo("QUANTIDADE_AUXILIAR")->AsFloat() <= 0) {
        Recusa("ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!", mtWarning,
               form_->DBEdit10);
    }
}

// Runs last and writes the item count and weight derived in QuantidadePesoGravados's partner step
// QuantidadePesoDoItem. For weight-measured items ("P") it also writes the form's xPeso as the
// stock average weight.
void TVerificacaoItemPedido::QuantidadePesoGravados()
{
    if (campo("TIPO_UNIDADE_MEDIDA")->AsString() == "P") {
        campo("PESO_MEDIO_ESTOQUE")->SetAsFloat(form_->xPeso);
    }
    campo("QUANTIDADE_ITEM")->SetAsFloat(quantidadeItem_);
    campo("PESO_ITEM")->SetAsFloat(pesoItem_);
}
