// The item form's product entry: the product refused outside the item's price table, the agent's
// lines or while its material is blocked; then its defaults, price, commission, stock and the
// customer's own code of it; the product lookup.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <string>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaCriterios.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoItens.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

using namespace detalhe_produto;

// Reads the code stored in the item's field, trimmed, not the text in the edit box.
std::string TF_DigitacaoPedidoDetalheProduto::codigoProdutoDigitado() const
{
    return Trim(Item("CODIGO_PRODUTO")->AsString());
}

// Codigo_ProdutoExit compares against the code saved here to tell whether the product changed.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoEnter(TObject* /*Sender*/)
{
    Old_produto = Item("CODIGO_PRODUTO")->AsString();
    DBEdit3->SetEnabled(true);
}

// Does nothing unless the item is being inserted or edited. The product is checked in this order:
// against the price table, the agent's lines, and a material block. It then fills in defaults, the
// price, the commission, the stock, the customer's code and the campaigns. The commission, the
// campaigns and the expedition form are refreshed even when the code is empty.
void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoExit(TObject* /*Sender*/)
{
    if (!EditandoItem()) {
        return;
    }
    // Availability stays closed unless a product is found below.
    Q_Disponibilidade->Close();
    TDigitacaoPedidoItens& pedido = *ItensPedido();
    const std::string codigo = Trim(Item("CODIGO_PRODUTO")->AsString());
    const bool comProduto = !codigo.empty();
    std::string unidade;
    if (comProduto) {
        produtoInformado = true;
        New_produto = Item("CODIGO_PRODUTO")->AsString();
        // This is the order's return invoice, or 0 when there is none.
        const double nota = Numero(Pedido("NOTA_DEVOLUCAO")->Value());
        auto tabela = NovaQuery();
        TStringList& t = tabela->SQL();
        t.Add(std::string("SELECT ") + kTag + " COUNT(*) FROM KAVRO_VEN.PRODUTO P");
        t.Add("  JOIN KAVRO_VEN.ITEM_PRECO IP ON IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
        t.Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
        t.Add("   AND IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
        t.Add("   AND (:TIPO_PRECO <> 'CO' OR IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO)");
        // A value of 0 or below for NOTA_DEVOLUCAO turns off the filter on the return invoice's
        // materials.
        t.Add("   AND (:NOTA_DEVOLUCAO <= 0 OR EXISTS (SELECT 1 FROM KAVRO_MAT.MATERIAL M");
        t.Add("          JOIN KAVRO_MAT.ITEM_ENTRADA IE ON IE.CODIGO_MATERIAL = M.CODIGO_MATERIAL");
        t.Add("         WHERE M.CODIGO_MATERIAL = P.CODIGO_MATERIAL");
        t.Add("           AND IE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO))");
        tabela->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
        tabela->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetAsFloat(vSequencialTabelaPreco);
        tabela->ParamByName("TIPO_PRECO")->SetAsString(Trim(Pedido("TIPO_PRECO")->AsString()) == "CO" ? "CO" : "-");
        tabela->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetAsFloat(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
        tabela->ParamByName("NOTA_DEVOLUCAO")->SetAsFloat(nota);
        tabela->Open();
        // When no price row matches, the code and the name are cleared, the focus goes back to the
        // product, and the product is refused.
        if (tabela->Fields(0)->AsInteger() == 0) {
            Item("CODIGO_PRODUTO")->Clear();
            Item("NOME")->Clear();
            focaProduto();
            Recusa("Este produto não pertence à tabela de preço selecionada ! ", mtWarning);
        }

        // An order returning an inbound invoice's goods keeps what the invoice says.
        if (Itens()->State() == dsInsert && New_produto != Old_produto && nota == 0) {
            padroesProduto();
        }

        // An empty result means the product's line is not released to the order's agent. The code
        // is cleared and the method returns before the price, commission, stock and campaigns are
        // set.
        auto linha = NovaQuery();
        linha->SQL().Add(std::string("SELECT ") + kTag + " L.DESCONTO FROM KAVRO_VEN.PRODUTO P");
        linha->SQL().Add("  JOIN KAVRO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA");
        linha->SQL().Add(
            " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO AND L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
        linha->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
        linha->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(Pedido("CODIGO_REPRESENTANTE")->AsFloat());
        linha->Open();
        if (linha->IsEmpty()) {
            MessageDlg(
                "Este produto pertence a uma linha que não está liberada para o agente.\r\n"
                "Verifique as preferências do cadastro do agente.",
                mtWarning, {mbOK}, 0);
            Item("CODIGO_PRODUTO")->Clear();
            focaProduto();
            return;
        }
        // A line whose DESCONTO is not zero enables DBEdit5. With no discount the box is disabled
        // and shown in silver.
        const bool desconto = Numero(linha->Fields(0)->Value()) != 0;

        auto produto = NovaQuery();
        produto->SQL().Add(std::string("SELECT ") + kTag +
                           " P.SEQUENCIAL_PRODUTO, P.SEQUENCIAL_LINHA, P.CODIGO_MATERIAL,");
        produto->SQL().Add("       P.PERMITE_CARREGAR_PRODUCAO_DIA, P.TIPO_CLASSIFICACAO,");
        produto->SQL().Add("       NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE");
        produto->SQL().Add("  FROM KAVRO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
        produto->ParamByName("CODIGO_PRODUTO")->SetAsString(codigo);
        produto->Open();
        auto coluna = [&produto](const char* nome) { return produto->FieldByName(nome); };
        // Only a product different from the one saved at Enter copies
        // PERMITE_CARREGAR_PRODUCAO_DIA and shows the slaughter destination again.
        if (Old_produto != Item("CODIGO_PRODUTO")->AsString()) {
            Item("PERMITE_CARREGAR_PRODUCAO_DIA")->SetValue(coluna("PERMITE_CARREGAR_PRODUCAO_DIA")->Value());
            criterios_->MostraDestinoAbate(coluna("TIPO_CLASSIFICACAO")->AsString());
        }
        Item("NOME")->SetValue(BuscaValor("KAVRO_VEN.Produto", "Descricao", "Codigo_Produto", "", Variant(codigo)));

        // Only the most recent entry in the material's block history counts, because the rows are
        // ordered by date, newest first. An entry of type "B" refuses the product and puts the
        // focus back on it.
        auto bloqueio = NovaQuery();
        bloqueio->SQL().Add(std::string("SELECT ") + kTag + " H.TIPO FROM KAVRO_MAT.HISTORICO_BLOQUEIO_MATERIAL H");
        bloqueio->SQL().Add(" WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL ORDER BY H.DATA DESC");
        bloqueio->ParamByName("CODIGO_MATERIAL")->SetValue(coluna("CODIGO_MATERIAL")->Value());
        bloqueio->Open();
        if (!bloqueio->IsEmpty() && bloqueio->Fields(0)->AsString() == "B") {
            Recusa("Não é possível realizar esta operação com um material bloqueado", "Material bloqueado",
                   MB_ICONEXCLAMATION | MB_OK, [this] { focaProduto(); });
        }

        DBEdit5->SetEnabled(desconto);
        DBEdit5->SetColor(desconto ? clWindow : clSilver);
        if (!produto->IsEmpty()) {
            pedido.sequencial_linha = coluna("SEQUENCIAL_LINHA")->AsFloat();
        }
        if (!Trim(Item("CODIGO_PRODUTO")->AsString()).empty()) {
            // If the product query finds nothing, sequencial_produto becomes 0 and availability is
            // not reopened.
            sequencial_produto = produto->IsEmpty() ? 0 : coluna("SEQUENCIAL_PRODUTO")->AsFloat();
            Item("SEQUENCIAL_PRODUTO")->SetValue(coluna("SEQUENCIAL_PRODUTO")->Value());
            if (!produto->IsEmpty()) {
                // The unit is the product's weight unit when it has one, and otherwise its unit of
                // measure.
                unidade = coluna("UNIDADE")->AsString();
                abreDisponibilidade();
            }
        }

        // When the user may change the price and the order is not set to
        // CONDICAO_DESCONTO_ACRESCER = 1, a price already on the item is treated as the user's.
        const bool excecao = AlteraPreco && Pedido("CONDICAO_DESCONTO_ACRESCER")->AsInteger() != 1;
        // On a new item, the table price is read when the setting for negotiated quantity per item
        // is on, or when the price is not the user's. On an edited item, it is read when that
        // setting is on, when the product differs from the stored one, or when the price is empty
        // and not the user's. For example, an edited item that keeps its stored product and price
        // 10, with the setting off, keeps 10.
        bool busca = F_DigitacaoPedido->vQtdeNegociadaPorItem;
        if (Itens()->State() == dsInsert) {
            // Only a new item, on an order that requires the auxiliary quantity, takes the
            // product's unit code.
            if (pedido.vExigeInfQtdeAuxiliar == 1) {
                Item("CODIGO_UNIDADE_MEDIDA")->SetAsString(unidade);
            }
            busca = busca || !excecao;
        } else {
            TField* campo = Item("CODIGO_PRODUTO");
            busca = busca || VarToStr(campo->OldValue()) != campo->AsString() ||
                    (Item("VALOR_UNITARIO")->IsNull() && !excecao);
        }
        if (busca) {
            Item("VALOR_UNITARIO")->SetAsFloat(BuscaPrecoTabelaItem());
        }
    }

    // Runs even without a product, so an emptied code box still refreshes the commission row.
    aplicaComissao();
    if (comProduto) {
        Estoque_Vendas(codigoProdutoDigitado());
        codigoProdutoCliente();
    }
    mostraCampanhas();
    HabilitaFormaExpedicao();
    Application->ProcessMessages();
}

void TF_DigitacaoPedidoDetalheProduto::focaProduto()
{
    FocaSePuder(Codigo_Produto);
}

// The expedition mode defaults to "B". It becomes "L" only when the product's default is "L" and
// the item is not an indirect export. Material type "S" and the simplified manual process keep "B"
// and disable the radio group.
void TF_DigitacaoPedidoDetalheProduto::padroesProduto()
{
    auto produto = NovaQuery();
    TStringList& p = produto->SQL();
    p.Add(std::string("SELECT ") + kTag + " P.TIPO_UNIDADE_EXPEDICAO, U.DESCRICAO DESCRICAO_UNIDADE,");
    p.Add("       P.FORMA_EXPEDICAO_PADRAO, NVL(P.CODIGO_UNIDADE_PESO, P.CODIGO_UNIDADE_MEDIDA) UNIDADE,");
    p.Add("       M.TIPO_MATERIAL, NVL(M.PERMITE_PRODUCAO_ENCOMENDA, 0) PERMITE_PRODUCAO_ENCOMENDA");
    p.Add("  FROM KAVRO_VEN.PRODUTO P");
    p.Add("  LEFT JOIN KAVRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = P.CODIGO_UNIDADE_MEDIDA");
    p.Add("  LEFT JOIN KAVRO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL");
    p.Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
    produto->ParamByName("CODIGO_PRODUTO")->SetAsString(Trim(Item("CODIGO_PRODUTO")->AsString()));
    produto->Open();
    auto coluna = [&produto](const char* nome) { return produto->FieldByName(nome); };
    const char* modo = "B";
    if (coluna("TIPO_MATERIAL")->AsString() == "S" || F_DigitacaoPedido->ProcessoSimplificadoExpedicaoManual) {
        AdrockDBRadioGroup2->SetEnabled(false);
    } else if (!exportacao_->Indireta() && coluna("FORMA_EXPEDICAO_PADRAO")->AsString() == "L") {
        modo = "L";
    }
    Item("MODO_EMBARQUE")->SetAsString(modo);
    // The material's production-on-order flag (0 when missing) is copied only on an order that
    // uses production on order. Otherwise the item gets 0.
    Item("PRODUTO_ENCOMENDA")
        ->SetAsFloat(ItensPedido()->vProducaoSobEncomenda ? coluna("PERMITE_PRODUCAO_ENCOMENDA")->AsFloat() : 0);
    Item("DESC_UNIDADE_PRODUTO")->SetValue(coluna("DESCRICAO_UNIDADE")->Value());
    Item("TIPO_UNIDADE_MEDIDA")->SetValue(coluna("TIPO_UNIDADE_EXPEDICAO")->Value());
    Item("CODIGO_UNIDADE_MEDIDA")->SetValue(coluna("UNIDADE")->Value());
}

// Reopens the order's commission settings and opens the employee's parameters if they are closed.
// It stops unless the order allows changing an item's commission and the employee may see it.
// Otherwise it asks KAVRO_VEN.PKG_PEDIDO.COMISSAO for the order, the product and the item's price
// table.
void TF_DigitacaoPedidoDetalheProduto::aplicaComissao()
{
    Q_Comissao->Close();
    Q_Comissao->ParamByName("SEQUENCIAL_PEDIDO")->SetValue(Pedido("SEQUENCIAL_PEDIDO")->Value());
    Q_Comissao->Open();
    if (!Q_Parametro_Funcionario->Active()) {
        Q_Parametro_Funcionario->Open();
    }
    if (Q_Comissao->IsEmpty() || Q_Comissao->FieldByName("ALTERA_COMISSAO_ITEM_PEDIDO")->AsInteger() != 1 ||
        Q_Parametro_Funcionario->IsEmpty() ||
        Q_Parametro_Funcionario->FieldByName("PERMITE_VISUALIZAR_COMISSAO")->AsInteger() != 1) {
        return;
    }
    auto funcao = NovaQuery();
    funcao->SQL().Add(std::string("SELECT ") + kTag +
                      " KAVRO_VEN.PKG_PEDIDO.COMISSAO(:SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO,");
    funcao->SQL().Add("       :SEQUENCIAL_TABELA_PRECO) COMISSAO FROM DUAL");
    funcao->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Pedido("SEQUENCIAL_PEDIDO")->AsFloat());
    // The numeric type is set before the value, so a null from the lookup or from the item still
    // binds as a number.
    funcao->ParamByName("SEQUENCIAL_PRODUTO")->SetDataType(ftFloat);
    funcao->ParamByName("SEQUENCIAL_PRODUTO")
        ->SetValue(BuscaValor("KAVRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                              Variant(Trim(Item("CODIGO_PRODUTO")->AsString()))));
    funcao->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetDataType(ftFloat);
    funcao->ParamByName("SEQUENCIAL_TABELA_PRECO")->SetValue(Item("SEQUENCIAL_TABELA_PRECO")->Value());
    funcao->Open();
    const Variant comissao = funcao->Fields(0)->Value();
    auto comissaoCampo = [this](const char* nome) { return Q_Comissao->FieldByName(nome); };
    // Only a product can miss its commission: an emptied box never keeps the user in it.
    if (comissao.IsNull() && !Trim(Item("CODIGO_PRODUTO")->AsString()).empty() &&
        Numero(comissaoCampo("UTILIZA_COMISSAO_PEDIDO")->Value()) == 0 &&
        !comissaoCampo("ID_TIPO_COMISSAO")->IsNull() && comissaoCampo("COMPOSICAO")->AsString() != "R") {
        focaProduto();
        Recusa("Verifique a configuração do Tipo de Comissão do Agente: !", mtWarning);
    }
    // A browsing item is put into edit so that COMISSAO can be written. A commission already on an
    // edited item is kept, but OldComissao still takes the computed value.
    if (!EditandoItem()) {
        Itens()->Edit();
    }
    if (Itens()->State() == dsInsert || Item("COMISSAO")->IsNull()) {
        Item("COMISSAO")->SetValue(comissao);
    }
    OldComissao = Numero(comissao);
    mostraComissao();
}

// Fills the customer's code only when the order requires purchase-order XML data and the box is
// empty. A code the user typed is never replaced. The value comes from
// Q_CodigoProdutoClienteAnterior, looked up by product, customer, company and order.
void TF_DigitacaoPedidoDetalheProduto::codigoProdutoCliente()
{
    if (ItensPedido()->vExigeInfPedidoCompraXML != 1 || !Trim(edtCodigoProdutoCliente->Text()).empty()) {
        return;
    }
    TQuery* q = Q_CodigoProdutoClienteAnterior;
    q->Close();
    q->ParamByName("CODIGO_PRODUTO")->SetAsString(Trim(Item("CODIGO_PRODUTO")->AsString()));
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(Pedido("CODIGO_CLIENTE")->AsFloat());
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Pedido("CODIGO_EMPRESA")->AsFloat());
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(Pedido("SEQUENCIAL_PEDIDO")->AsFloat());
    q->Open();
    if (!q->IsEmpty()) {
        Item("CODIGO_PRODUTO_CLIENTE")->SetValue(q->FieldByName("CODIGO_PRODUTO_CLIENTE")->Value());
    }
}

void TF_DigitacaoPedidoDetalheProduto::Codigo_ProdutoKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    // The lookup itself refuses while its button is off.
    ClicaComF3(Key, B_Produto);
    // Enter in an empty code box closes the form through B_Sair. Key preview is turned off first,
    // so the form's own Enter handling does not act on the same key.
    if (Key == VK_RETURN && Trim(Codigo_Produto->Text()).empty()) {
        SetKeyPreview(false);
        B_Sair->Click();
    }
}

// When the button is off, F3 still reaches this handler, and it returns here without a lookup.
void TF_DigitacaoPedidoDetalheProduto::B_ProdutoClick(TObject* /*Sender*/)
{
    if (!B_Produto->Enabled()) {
        return;
    }
    focaProduto();
    const bool porCondicao = Trim(Pedido("TIPO_PRECO")->AsString()) == "CO";
    const bool devolucao = Numero(Pedido("NOTA_DEVOLUCAO")->Value()) > 0;
    TStringList sql;
    sql.Add(std::string("SELECT ") + kTag + " SUBSTR(P.DESCRICAO, 1, 70) \"Descrição\", P.CODIGO_PRODUTO \"Código\"");
    sql.Add("  FROM KAVRO_VEN.PRODUTO P");
    sql.Add("  JOIN KAVRO_VEN.LINHA_REPRESENTANTE L ON L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA");
    sql.Add("  JOIN KAVRO_VEN.ITEM_PRECO IP ON IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO");
    sql.Add(" WHERE L.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    sql.Add("   AND IP.SEQUENCIAL_TABELA_PRECO = :SEQUENCIAL_TABELA_PRECO");
    if (porCondicao) {
        sql.Add("   AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO");
    }
    if (devolucao) {
        sql.Add("   AND EXISTS (SELECT 1 FROM KAVRO_MAT.ITEM_ENTRADA IE");
        sql.Add("                WHERE IE.CODIGO_MATERIAL = P.CODIGO_MATERIAL");
        sql.Add("                  AND IE.SEQUENCIAL_NOTA_ENTRADA = :NOTA_DEVOLUCAO)");
    }
    // The price join can return a product more than once; grouping lists each description and code
    // once.
    sql.Add(" GROUP BY P.DESCRICAO, P.CODIGO_PRODUTO");
    sql.Add(" ORDER BY P.DESCRICAO");
    TParametrosPesquisa parametros{{"CODIGO_REPRESENTANTE", Variant(Pedido("CODIGO_REPRESENTANTE")->AsFloat())},
                                   {"SEQUENCIAL_TABELA_PRECO", Variant(vSequencialTabelaPreco)}};
    if (porCondicao) {
        parametros.emplace_back("SEQUENCIAL_CONDICAO_PAGAMENTO",
                                Variant(Pedido("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat()));
    }
    if (devolucao) {
        parametros.emplace_back("NOTA_DEVOLUCAO", Variant(Numero(Pedido("NOTA_DEVOLUCAO")->Value())));
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql.Text(), parametros, 2, 1, 3, pgWordSearch, "");
    // A lookup closed without a choice, or with an empty one, leaves the item as it was.
    if (escolhido.IsNull() || VarToStr(escolhido).empty()) {
        return;
    }
    // The chosen code goes through Codigo_ProdutoExit directly, so a product picked here passes
    // the same checks and defaults as a typed one.
    Item("CODIGO_PRODUTO")->SetValue(escolhido);
    Codigo_ProdutoExit(B_Produto);
}
