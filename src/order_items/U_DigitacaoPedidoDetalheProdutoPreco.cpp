// The item form's price: the price tables of the item (one, or the multi-table mode's choice), the
// proposed unit price with its label, the right to change it, and the FIFO campaigns that apply to
// the product with their lookup and check.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <algorithm>
#include <string>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

using namespace detalhe_produto;

// --- Price tables ---

void TF_DigitacaoPedidoDetalheProduto::abreTabelasPreco(bool novo)
{
    Q_TabelaPreco->Close();
    TStringList& sql = Q_TabelaPreco->SQL();
    sql.Clear();
    // Single-table mode: the query returns only the item's table, or the order's when the item has
    // none, and it returns early, so the enabled state of cmbTabelaPreco is left as it was.
    if (!vMultiTabelaAppPedido) {
        // One table: the item's, else the order's.
        sql.Add(std::string("SELECT ") + kTag + " TP.SEQUENCIAL_TABELA_PRECO, TP.NUMERO_TABELA, TP.DESCRICAO,");
        sql.Add("       TP.VARIACAO_UNIDADE_VENDIDA, TP.TIPO_QTDE_NEGOCIADA");
        sql.Add("  FROM KAVRO_VEN.TABELA_PRECO TP");
        sql.Add(" WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
        TField* tabela = Item("SEQUENCIAL_TABELA_PRECO");
        // The type is set before the value, so the parameter stays numeric whichever field's value
        // is bound, the item's or the order's.
        Q_TabelaPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetDataType(ftFloat);
        Q_TabelaPreco->ParamByName("SEQUENCIAL_TABELA_PRECO")
            ->SetValue(tabela->IsNull() ? Pedido("SEQUENCIAL_TABELA_PRECO")->Value() : tabela->Value());
        Q_TabelaPreco->Open();
        return;
    }
    // Multi-table mode keeps only the tables whose VARIACAO_UNIDADE_VENDIDA equals the order's.
    // When that value is 1, it also requires the order's TIPO_QTDE_NEGOCIADA.
    const bool porQuantidade = Pedido("VARIACAO_UNIDADE_VENDIDA")->AsInteger() == 1;
    TParametrosPesquisa tabelas;
    // alimentaSqlTabelaPreco fills `tabelas` with the names and values of the parameters its
    // statement uses, and the loop below binds them. Wrapping that statement as TMP lets the extra
    // filters test its columns.
    sql.Add("SELECT TMP.* FROM (" + ItensPedido()->alimentaSqlTabelaPreco("P", tabelas) +
            ") TMP WHERE TMP.VARIACAO_UNIDADE_VENDIDA = :VARIACAO_UNIDADE_VENDIDA" +
            (porQuantidade ? " AND TMP.TIPO_QTDE_NEGOCIADA = :TIPO_QTDE_NEGOCIADA" : ""));
    for (const auto& [nome, valor] : tabelas) {
        Q_TabelaPreco->ParamByName(nome)->SetValue(valor);
    }
    Q_TabelaPreco->ParamByName("VARIACAO_UNIDADE_VENDIDA")->SetValue(Pedido("VARIACAO_UNIDADE_VENDIDA")->Value());
    // This parameter exists only when the clause above was added, so it is bound only then.
    if (porQuantidade) {
        Q_TabelaPreco->ParamByName("TIPO_QTDE_NEGOCIADA")->SetValue(Pedido("TIPO_QTDE_NEGOCIADA")->Value());
    }
    Q_TabelaPreco->Open();
    // Only a new item may pick its table. It starts on the order's table, and the item takes
    // whatever key the combo then holds.
    cmbTabelaPreco->SetEnabled(novo);
    if (novo) {
        cmbTabelaPreco->SetKeyValue(Pedido("SEQUENCIAL_TABELA_PRECO")->Value());
        Item("SEQUENCIAL_TABELA_PRECO")->SetValue(cmbTabelaPreco->KeyValue());
    }
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoCloseUp(TObject* /*Sender*/)
{
    // A close-up also re-runs the product code's exit; leaving the combo does not.
    trocaTabelaPreco(true);
}

void TF_DigitacaoPedidoDetalheProduto::cmbTabelaPrecoExit(TObject* /*Sender*/)
{
    trocaTabelaPreco(false);
}

void TF_DigitacaoPedidoDetalheProduto::trocaTabelaPreco(bool fechou)
{
    const Variant tabela = cmbTabelaPreco->KeyValue();
    // The exit that follows a close-up finds vSequencialTabelaPreco already equal to the combo's
    // key and does nothing, so the change runs once.
    if (tabela.IsNull() || Numero(tabela) == vSequencialTabelaPreco) {
        return;
    }
    vSequencialTabelaPreco = Numero(tabela);
    // The product was chosen under the previous table, so its code and name are cleared.
    Item("CODIGO_PRODUTO")->Clear();
    Item("NOME")->Clear();
    if (fechou) {
        Codigo_ProdutoExit(cmbTabelaPreco);
    }
    (void)validaTabelaPrecoItem();
}

// --- Price ---

double TF_DigitacaoPedidoDetalheProduto::BuscaPrecoTabelaItem()
{
    // Returns the proposed unit price, and leaves in lb_descricao_preco which price it came from.
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    lb_descricao_preco->SetCaption("");
    // The average is read back as the label shows it: a thousands separator does not parse.
    double fator = 0;
    // The average is recalculated only when the label parses to a value that is not positive. An
    // unparseable label leaves the factor at 0, which becomes 1 below without a recalculation.
    if (TryStrToFloat(lbMedia->Caption(), fator) && !(fator > 0)) {
        CalculaMediaItem();
        if (!TryStrToFloat(lbMedia->Caption(), fator)) {
            fator = 0;
        }
    }
    // With no positive average the factor is 1, so the weight sent is the quantity itself.
    if (!(fator > 0)) {
        fator = 1;
    }
    double peso = 0;
    double prevista = 0;
    // Mix mode sends weight 0 and the larger of the item's total and the order's forecast.
    // Otherwise the forecast is 0 and the weight is quantity × average unless the unit type is
    // "P", e.g. quantity 10 with average 2.5 gives 25.
    if (F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto) {
        prevista = std::max(Item("TOTAL_QUANTIDADE_ITEM")->AsFloat(), Pedido("QUANTIDADE_PREVISTA")->AsFloat());
    } else {
        const double quantidade = Item("QUANTIDADE")->AsFloat();
        peso = Item("TIPO_UNIDADE_MEDIDA")->AsString() != "P" ? quantidade * fator : quantidade;
    }
    auto cabecalho = [](const char* campo) { return Pedido(campo)->AsFloat(); };
    // This opens pedido.Q_PPL_TABELA_PRECO, whose price columns are read below.
    pedido.AbrePPLTabelaPreco(
        vSequencialTabelaPreco, sequencial_produto,
        F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat(), cabecalho("CODIGO_CLIENTE"),
        cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"), pedido.sequencial_linha, cabecalho("SEQUENCIAL_REGIAO_VENDA"),
        cabecalho("CODIGO_REPRESENTANTE"), cabecalho("ID_ESPECIE_COBRANCA"), cabecalho("ID_SECAO_COMERCIAL"), peso,
        prevista, Item("SEQUENCIAL_ITEM_PEDIDO")->AsFloat(), Item("ID_CAMPANHA_FIFO")->AsFloat(),
        Pedido("DATA_EMISSAO")->AsDateTime());
    // Every price column is compared and returned rounded to 4 decimals.
    auto r4 = [&pedido](const char* coluna) {
        return pedido.ArredondaCasas(4, pedido.Q_PPL_TABELA_PRECO->FieldByName(coluna)->AsFloat());
    };
    // The table value is the minimum price when positive, else the table price; it is the fallback
    // and the label's suffix.
    v_preco_tabela = r4("PRECO_MINIMO") > 0 ? r4("PRECO_MINIMO") : r4("PRECO_TABELA");
    const std::string tabela = " - Valor Tabela: " + FormatFloat("###,###,##0.0000", v_preco_tabela);
    double preco = 0;
    bool liberado = false;
    // Precedence: a released price wins, then a promotional one, then the table value. An
    // agreement price replaces all but a released one, e.g. promotional 9.5 with agreement 9.0
    // returns 9.0, but released 8 with agreement 9 returns 8.
    if (r4("PRECO_LIBERADO") > 0) {
        preco = r4("PRECO_LIBERADO");
        lb_descricao_preco->SetCaption("(*Preço Liberado*)" + tabela);
        liberado = true;
    } else if (r4("PRECO_PROMOCAO") > 0) {
        preco = r4("PRECO_PROMOCAO");
        lb_descricao_preco->SetCaption("(*Preço Promocional*)" + tabela);
    }
    // Neither released nor promotional applied: no label, table value.
    if (preco == 0) {
        lb_descricao_preco->SetCaption("");
        preco = v_preco_tabela;
    }
    if (r4("PRECO_ACORDO") > 0 && !liberado) {
        lb_descricao_preco->SetCaption("(*Acordo Comercial sobre Preço Tabela*)" + tabela);
        return r4("PRECO_ACORDO");
    }
    return preco;
}

bool TF_DigitacaoPedidoDetalheProduto::PermiteAlterarPreco(double SequencialTabelaPreco)
{
    // The price may be changed when the table has no row, or when its type's flag is 1. A table
    // with no type comes out of the LEFT JOIN as NULL, and NVL makes that 1.
    auto tipo = NovaQuery();
    tipo->SQL().Add(std::string("SELECT ") + kTag + " NVL(TT.PERMITIR_ALTERAR_PRECO, 1) PERMITIR_ALTERAR_PRECO");
    tipo->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO TP");
    tipo->SQL().Add("  LEFT JOIN KAVRO_VEN.TIPO_TABELA TT ON TT.ID_TIPO_TABELA = TP.ID_TIPO_TABELA");
    tipo->SQL().Add(" WHERE TP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    tipo->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(SequencialTabelaPreco);
    tipo->Open();
    return tipo->IsEmpty() || tipo->Fields(0)->AsInteger() == 1;
}

// --- FIFO campaigns ---

namespace {

// The campaigns of the order's company valid on its emission date that hold the product, as the
// WHERE of a statement on KAVRO_VEN.CAMPANHA_FIFO C.
void CondicaoCampanha(TStringList& sql)
{
    // Used by the count, the lookup and the validity check. Both dates are truncated to the day,
    // so a campaign is valid on its first and last days. The product is matched by its code, not
    // its sequential.
    sql.Add(" WHERE C.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND TRUNC(:DATA_EMISSAO) BETWEEN TRUNC(C.DATA_VIGENCIA_INICIAL) AND TRUNC(C.DATA_VIGENCIA_FINAL)");
    sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.CAMPANHA_FIFO_ITEM CI");
    sql.Add("                 JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CI.SEQUENCIAL_PRODUTO");
    sql.Add("                WHERE CI.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO)");
}

// The product code is trimmed here, so callers may pass it untrimmed.
TParametrosPesquisa ParametrosCampanha(const std::string& codigoProduto)
{
    return {{"CODIGO_EMPRESA", Variant(Pedido("CODIGO_EMPRESA")->AsFloat())},
            {"DATA_EMISSAO", Variant::FromDateTime(Pedido("DATA_EMISSAO")->AsDateTime())},
            {"CODIGO_PRODUTO", Variant(Trim(codigoProduto))}};
}

// Binds the three parameters of CondicaoCampanha on a query. The lookup in B_CampanhaClick passes
// the same list to the search instead.
void LigaCampanha(TCustomQuery& q, const std::string& codigoProduto)
{
    for (const auto& [nome, valor] : ParametrosCampanha(codigoProduto)) {
        q.ParamByName(nome)->SetValue(valor);
    }
}

}  // namespace

// The panel shows only when some campaign also lists the order's representative (matched through
// the entity code) and the order's table number.
void TF_DigitacaoPedidoDetalheProduto::mostraCampanhas()
{
    const std::string codigo = Trim(Item("CODIGO_PRODUTO")->AsString());
    bool oferece = false;
    // With no product code no query runs, the panel is hidden and the item's campaign is left
    // untouched.
    if (!codigo.empty()) {
        auto campanhas = NovaQuery();
        TStringList& c = campanhas->SQL();
        c.Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.CAMPANHA_FIFO C");
        CondicaoCampanha(c);
        c.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.CAMPANHA_FIFO_REPRESENTANTE CR");
        c.Add("                 JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE");
        c.Add("                 JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
        c.Add("                WHERE CR.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO");
        c.Add("                  AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE)");
        c.Add("   AND EXISTS (SELECT 1 FROM KAVRO_VEN.CAMPANHA_FIFO_TABELA_PRECO CT");
        c.Add(
            "                 JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = CT.SEQUENCIAL_TABELA_PRECO");
        c.Add("                WHERE CT.ID_CAMPANHA_FIFO = C.ID_CAMPANHA_FIFO AND T.NUMERO_TABELA = :NUMERO_TABELA)");
        LigaCampanha(*campanhas, codigo);
        campanhas->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")
            ->SetAsFloat(Pedido("CODIGO_ENTIDADE_REPRESENTANTE")->AsFloat());
        campanhas->ParamByName("NUMERO_TABELA")->SetAsFloat(Pedido("NUMERO_TABELA")->AsFloat());
        campanhas->Open();
        oferece = campanhas->Fields(0)->AsInteger() > 0;
    }
    PnlItemPedidoCampanhaFIFO->SetVisible(oferece);
    if (!oferece) {
        if (!codigo.empty()) {
            // A product with no offered campaign loses any campaign the item held.
            Item("ID_CAMPANHA_FIFO")->Clear();
        }
        return;
    }
    // The store fires the product's exit itself with no focused control: the focus is not moved.
    if (ActiveControl() != nullptr) {
        FocaSePuder(edtI_CamanhaFIFO);
    }
}

void TF_DigitacaoPedidoDetalheProduto::B_CampanhaClick(TObject* /*Sender*/)
{
    // The focus moves to the campaign box before the search opens.
    FocaSePuder(edtI_CamanhaFIFO);
    F_PesquisaGlobal5->SetCaption("Pesquisa Campanha FIFO");
    // The search caption is restored however this method leaves, an exception included.
    const TScopeExit titulo([] { F_PesquisaGlobal5->SetCaption("Pesquisa"); });
    TStringList sql;
    sql.Add(std::string("SELECT ") + kTag + " C.ID_CAMPANHA_FIFO \"Código\", C.DESCRICAO \"Descrição\",");
    sql.Add("       C.DATA_VIGENCIA_INICIAL \"Vigência Inicial\", C.DATA_VIGENCIA_FINAL \"Vigência Final\"");
    sql.Add("  FROM KAVRO_VEN.CAMPANHA_FIFO C");
    CondicaoCampanha(sql);
    sql.Add(" ORDER BY C.DATA_VIGENCIA_INICIAL DESC");
    const std::string produto = Item("CODIGO_PRODUTO")->AsString();
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql.Text(), ParametrosCampanha(produto), 1, 2, 3, pgWordSearch, "");
    // Nothing chosen: the item keeps its campaign.
    if (escolhido.IsNull()) {
        return;
    }
    Item("ID_CAMPANHA_FIFO")->SetValue(escolhido);
    // Runs the box's exit so the chosen campaign gets its description, check, price and
    // availability.
    edtI_CamanhaFIFOExit(B_Campanha);
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // F3 in the box runs the same search as the button.
    PesquisaComF3(Key, [this] { B_Campanha->Click(); });
}

// True when the item's own ID_CAMPANHA_FIFO is among the campaigns valid for this product, company
// and emission date.
bool TF_DigitacaoPedidoDetalheProduto::CampanhaFifoValida(const std::string& CodigoProduto)
{
    auto campanha = NovaQuery();
    campanha->SQL().Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.CAMPANHA_FIFO C");
    CondicaoCampanha(campanha->SQL());
    campanha->SQL().Add("   AND C.ID_CAMPANHA_FIFO = :ID_CAMPANHA_FIFO");
    LigaCampanha(*campanha, CodigoProduto);
    campanha->ParamByName("ID_CAMPANHA_FIFO")->SetAsFloat(Item("ID_CAMPANHA_FIFO")->AsFloat());
    campanha->Open();
    return campanha->Fields(0)->AsInteger() > 0;
}

void TF_DigitacaoPedidoDetalheProduto::edtI_CamanhaFIFOExit(TObject* /*Sender*/)
{
    // A null campaign reads as 0 and, like 0, only clears the description.
    const double campanha = Item("ID_CAMPANHA_FIFO")->AsFloat();
    if (campanha != 0) {
        // A null description means no campaign has this id.
        const Variant descricao =
            BuscaValor("KAVRO_VEN.CAMPANHA_FIFO", "DESCRICAO", "ID_CAMPANHA_FIFO", "", Variant(campanha));
        auto voltaCampanha = [this] { FocaSePuder(edtI_CamanhaFIFO); };
        if (!descricao.IsNull()) {
            // The focus is sent back to the campaign box before the warning is given.
            if (!CampanhaFifoValida(Item("CODIGO_PRODUTO")->AsString())) {
                voltaCampanha();
                Recusa("Data de vigência da campanha " + FloatToStr(campanha) +
                           " está fora da data de emissão deste pedido!",
                       mtWarning);
            }
            Item("DESCRICAO_CAMPANHA")->SetValue(descricao);
            // The campaign id is one of the price's inputs, so the unit price is fetched again.
            Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
        } else if (edtI_CamanhaFIFO->CanFocus()) {
            Recusa("Não foi localizado Campanha. Por favor verifique.", mtWarning, [&voltaCampanha] {
                Item("DESCRICAO_CAMPANHA")->Clear();
                voltaCampanha();
            });
        }
    } else {
        Item("DESCRICAO_CAMPANHA")->SetAsString("");
    }
    // Availability takes the campaign id as a parameter, so it is reopened whenever a product is
    // set.
    if (!Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
        abreDisponibilidade();
    }
}
