// The item form's billing criterion: the product, unit, quantity and unit price the item is
// invoiced by, with their lookups and total; the billing unit's check, which the order form's item
// check shares.
#include "order_items/U_DigitacaoPedidoDetalheProduto.h"

#include <string>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "order_items/U_DigitacaoPedidoDetalheProdutoComum.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

using namespace detalhe_produto;

namespace {

// The billing units of a product (the conversion units of its material, not the material's own unit)
// with `colunas`, the product's code as :CODIGO_PRODUTO.
void UnidadesFaturamento(TStringList& sql, const std::string& colunas, const char* tag = kTag)
{
    // Callers add more AND conditions after this WHERE line, so it has to stay last. The caller
    // binds :CODIGO_PRODUTO.
    sql.Add(std::string("SELECT ") + tag + " " + colunas);
    sql.Add("  FROM KAVRO_MAT.CONVERSAO_UNIDADE C");
    sql.Add("  JOIN KAVRO_MAT.UNIDADE_MEDIDA U ON U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = C.CODIGO_MATERIAL");
    sql.Add(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO");
}

}  // namespace

const char* const kUnidadeFaturamentoNaoPermitida =
    "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
    "cadastro de produto.";

// There are three outcomes. Null means the unit is not among the product's conversions, an empty
// string means it is allowed but has no description, and anything else is the description. A null
// Tag falls back to kTag.
Variant DescricaoUnidadeFaturamento(const std::string& CodigoProduto, const std::string& Unidade, const char* Tag)
{
    auto unidade = NovaQuery();
    UnidadesFaturamento(unidade->SQL(), "U.DESCRICAO", Tag != nullptr ? Tag : kTag);
    unidade->SQL().Add("   AND U.CODIGO_UNIDADE_MEDIDA = :UNIDADE");
    unidade->ParamByName("CODIGO_PRODUTO")->SetAsString(CodigoProduto);
    unidade->ParamByName("UNIDADE")->SetAsString(Unidade);
    unidade->Open();
    if (unidade->IsEmpty()) {
        return Variant::Null();
    }
    // A unit without a description is still allowed.
    return unidade->Fields(0)->IsNull() ? Variant(std::string()) : unidade->Fields(0)->Value();
}

// The conversions come from the billing product when one is set, else from the item's product.
// Example: a billing code of "  " trims to empty, so the item's product is used.
std::string TF_DigitacaoPedidoDetalheProduto::produtoConversoes() const
{
    const std::string faturamento = Trim(Item("CODIGO_PRODUTO_FATURAMENTO")->AsString());
    return faturamento.empty() ? Trim(Item("CODIGO_PRODUTO")->AsString()) : faturamento;
}

void TF_DigitacaoPedidoDetalheProduto::b_DescFaturamentoClick(TObject* /*Sender*/)
{
    // The focus moves to the billing product box before the lookup, so the cursor is there
    // whatever the lookup returns.
    FocaSePuder(DBEdit4);
    const Variant escolhido = F_PesquisaGlobal5->Open(std::string("SELECT ") + kTag +
                                                          " Descricao \"Descrição\", Codigo_Produto \"Cod. Produto\"\n"
                                                          "  FROM KAVRO_VEN.PRODUTO\n"
                                                          " ORDER BY Descricao",
                                                      2, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    Item("CODIGO_PRODUTO_FATURAMENTO")->SetValue(escolhido);
    // Setting the field does not fire the box's exit. The exit is called here so the billing
    // product's name is filled.
    DBEdit4Exit(b_DescFaturamento);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit4KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    PesquisaComF3(Key, [this] { b_DescFaturamento->Click(); });
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit4Exit(TObject* /*Sender*/)
{
    // Exits also fire when the item is not being edited, and then nothing is written.
    if (!EditandoItem()) {
        return;
    }
    Item("NOME_PRODUTO_FATURAMENTO")
        ->SetValue(BuscaValor("KAVRO_VEN.PRODUTO", "descricao", "codigo_produto", "",
                              Variant(Trim(Item("CODIGO_PRODUTO_FATURAMENTO")->AsString()))));
}

void TF_DigitacaoPedidoDetalheProduto::btnUnidadeClick(TObject* /*Sender*/)
{
    // The product is resolved before the lookup, so the units listed are those of the billing
    // product or, failing that, the item's product.
    const std::string produto = produtoConversoes();
    FocaSePuder(DBEdit6);
    TStringList sql;
    UnidadesFaturamento(sql, "U.DESCRICAO \"Descrição\", U.CODIGO_UNIDADE_MEDIDA \"Código\"");
    const Variant escolhido =
        F_PesquisaGlobal5->Open(sql.Text(), {{"CODIGO_PRODUTO", Variant(produto)}}, 2, 1, 3, pgSingle, "");
    if (escolhido.IsNull()) {
        return;
    }
    Item("UNIDADE_MEDIDA_FATURAMENTO")->SetValue(escolhido);
    DBEdit6Exit(btnUnidade);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit6KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    PesquisaComF3(Key, [this] { btnUnidade->Click(); });
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit6Exit(TObject* /*Sender*/)
{
    if (!EditandoItem()) {
        return;
    }
    const std::string unidade = Trim(Item("UNIDADE_MEDIDA_FATURAMENTO")->AsString());
    // An empty unit is not checked: its description is simply cleared.
    if (unidade.empty()) {
        Item("DESC_UNIDADE_MEDIDA_FAT")->Clear();
        return;
    }
    const Variant descricao = DescricaoUnidadeFaturamento(produtoConversoes(), unidade);
    // When the unit is not among the conversions, the description is cleared and the focus is sent
    // back to the unit box before the refusal.
    if (descricao.IsNull()) {
        Item("DESC_UNIDADE_MEDIDA_FAT")->Clear();
        FocaSePuder(DBEdit6);
        Recusa(kUnidadeFaturamentoNaoPermitida, mtWarning);
    }
    Item("DESC_UNIDADE_MEDIDA_FAT")->SetValue(descricao);
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit7Exit(TObject* /*Sender*/)
{
    CalculaValorFaturamento();
}

void TF_DigitacaoPedidoDetalheProduto::DBEdit8Exit(TObject* /*Sender*/)
{
    CalculaValorFaturamento();
}

// The total is the plain product of the two fields, with no rounding. Example: 12.5 × 3.2 gives
// 40. Both exits above recompute it, so it follows whichever box was changed.
void TF_DigitacaoPedidoDetalheProduto::CalculaValorFaturamento()
{
    if (!EditandoItem()) {
        return;
    }
    Item("VALOR_TOTAL_FATURAMENTO")
        ->SetAsFloat(Item("QUANTIDADE_FATURAMENTO")->AsFloat() * Item("VALOR_UNITARIO_FATURAMENTO")->AsFloat());
}
