// The Vimaru transit guide, printed from the per-product composition statement. Its form is also
// the Quellan guide's: the item row and the block's first line are theirs both.
#pragma once

#include <array>

#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"

class TF_CertificadoInspecao;
class TQuery;

void ImpressaoGuiaTransitoVimaru(TF_CertificadoInspecao*& Form);

// The report replaced by the per-product composition statement: closed, its SQL cleared, the
// whole statement added as one line, opened. Its rows come by product code; NOTAS is the lowest
// invoice number of the result, or the lowest, " a " and the highest.
void MontaRelatorioComposicaoVimaru(TQuery& Relatorio);

inline constexpr auto kItemGuiaVimaru = ItemProduto({.Descricao = 5, .Peso = 76, .Quantidade = 96, .Natureza = 115});

// Row 27: the invoices, the series, the temperature and the page totals.
constexpr std::array<TCampoBloco, 5> NotasTotaisGuiaVimaru()
{
    constexpr TFonte c17{comp17};
    return {{
        {.Linha = Linha(27), .Coluna = 18, .Fontes = c17, .Valor = NotasLista},
        {.Linha = Linha(27), .Coluna = 58, .Fontes = c17, .Valor = Serie},
        {.Linha = Linha(27), .Coluna = 122, .Fontes = c17, .Valor = Temperatura},
        {.Linha = Linha(27), .Coluna = 76, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
        {.Linha = Linha(27), .Coluna = 96, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    }};
}
