// The composition statements' texts; the statement with each invoice's item count is the
// per-invoice one with four lines added or changed.
#include "printing/common/U_FragmentosSql.h"

#include <string_view>

namespace {

// These texts are compared by content with the entries of kSqlComposicaoPorNota, so they must
// match those entries exactly, indentation included, or nothing is inserted.
constexpr std::string_view kDestinoDiversos =
    "      , DECODE(ENDERECO_DESTINO_INI, ENDERECO_DESTINO_FIM, ENDERECO_DESTINO_INI, 'DIVERSOS') ENDERECO_DESTINO";
constexpr std::string_view kSelecionaPedido = "            , PED.SEQUENCIAL_PEDIDO";
constexpr std::string_view kAgrupaPedido = "               , PED.SEQUENCIAL_PEDIDO";
constexpr std::string_view kAgrupaEndereco = "               , EMPRESA.ENDERECO||' '||EMPRESA.NUMERO";

}  // namespace

std::vector<std::string> LinhasComposicaoPorNota(bool ComItensNota)
{
    std::vector<std::string> linhas;
    for (const char* linha : kSqlComposicaoPorNota) {
        // With the item count, this line is replaced by its variant rather than copied.
        if (ComItensNota && linha == kAgrupaEndereco) {
            linhas.emplace_back("               , EMPRESA.ENDERECO||' ' ||EMPRESA.NUMERO");
            continue;
        }
        linhas.emplace_back(linha);
        if (!ComItensNota) {
            continue;
        }
        // Each added line follows its matching line at once, so the added column lands right after
        // the column or term it matches.
        if (linha == kDestinoDiversos) {
            linhas.emplace_back("      , COUNT(1) OVER(PARTITION BY NOTAS) QTDE_ITEM_NOTA");
        } else if (linha == kSelecionaPedido) {
            linhas.emplace_back("            , PED.OBSERVACAO_CERTIFICADO ");
        } else if (linha == kAgrupaPedido) {
            linhas.emplace_back("               , PED.OBSERVACAO_CERTIFICADO ");
        }
    }
    return linhas;
}

std::string TextoComposicaoPorProduto()
{
    std::string texto;
    // The pieces are joined with nothing between them, so each piece must carry its own separating
    // blanks.
    for (const char* peca : kSqlComposicaoPorProduto) {
        texto += peca;
    }
    return texto;
}
