// Block tables: a data block (or an item row) described as rows of a table, each a value placed at
// a row and a column in a font set, printed by one ImprimeBloco. A row is absolute or relative to
// the cursor's R; the column gets the cursor's B, and D when the entry says so. A value comes from
// a resolver (U_ValoresBloco.h) or is a fixed text, may be right-aligned, may print only under a
// condition and only at some occasions (a page break's block, the last block).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_ValoresBloco.h"
#include "textprint/Fontes.h"

using TValorBloco = std::string (*)(const TEstadoImpressao&);
using TCondicaoBloco = bool (*)(const TEstadoImpressao&);

struct TLinhaBloco {
    bool Relativa = false;
    int Valor = 0;
};
// Row `n` of the form, or `n` rows below the cursor's R.
constexpr TLinhaBloco Linha(int n)
{
    return {false, n};
}
constexpr TLinhaBloco R(int n = 0)
{
    return {true, n};
}

using TOcasioes = Set<TOcasiao>;
inline constexpr TOcasioes kSempre{TOcasiao::Quebra, TOcasiao::QuebraFechamento, TOcasiao::Final};
inline constexpr TOcasioes kQuebras{TOcasiao::Quebra, TOcasiao::QuebraFechamento};  // every block but the last
inline constexpr TOcasioes kFinal{TOcasiao::Final};                                 // the last block

struct TCampoBloco {
    TLinhaBloco Linha;
    int Coluna = 0;  // plus B
    TFonte Fontes{};
    TValorBloco Valor = nullptr;  // nullptr: Texto
    const char* Texto = "";
    int Alinha = 0;                     // > 0: right-aligned by AlinhaDireita in this width
    TCondicaoBloco Condicao = nullptr;  // nullptr: always
    bool ComDesvio = false;             // plus D
    TOcasioes Ocasioes = kSempre;       // the occasions it prints at (the cursor's Ocasiao)
    bool SemFonte = false;              // by Imp: the printer's default font, Fontes unused
};

// The usual product line on the cursor's row, in [comp17]: DESCRICAO, PESO right-aligned in 15,
// QUANTIDADE right-aligned in LarguraQuantidade and NATUREZA_VOLUME, at these columns.
struct TColunasItem {
    int Descricao = 0;
    int Peso = 0;
    int Quantidade = 0;
    int LarguraQuantidade = 9;
    int Natureza = 0;
};
constexpr std::array<TCampoBloco, 4> ItemProduto(TColunasItem Colunas)
{
    constexpr TFonte c17{comp17};
    return {{
        {.Linha = R(), .Coluna = Colunas.Descricao, .Fontes = c17, .Valor = Descricao},
        {.Linha = R(), .Coluna = Colunas.Peso, .Fontes = c17, .Valor = PesoItem, .Alinha = 15},
        {.Linha = R(),
         .Coluna = Colunas.Quantidade,
         .Fontes = c17,
         .Valor = QuantidadeItem,
         .Alinha = Colunas.LarguraQuantidade},
        {.Linha = R(), .Coluna = Colunas.Natureza, .Fontes = c17, .Valor = NaturezaVolume},
    }};
}

// A table of a shared part followed by the layout's own entries, or by another shared part.
template <typename T, std::size_t N, std::size_t M>
constexpr std::array<T, N + M> JuntaCampos(const std::array<T, N>& Comum, const std::array<T, M>& Proprios)
{
    std::array<T, N + M> campos{};
    for (std::size_t i = 0; i < N; ++i) {
        campos[i] = Comum[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        campos[N + i] = Proprios[i];
    }
    return campos;
}
template <typename T, std::size_t N, std::size_t M>
constexpr std::array<T, N + M> JuntaCampos(const std::array<T, N>& Comum, const T (&Proprios)[M])
{
    return JuntaCampos(Comum, std::to_array(Proprios));
}

// Places every entry whose occasion and condition hold, in table order.
KAVRO_SHARED void ImprimeBloco(const TEstadoImpressao& Estado, std::span<const TCampoBloco> Campos);
// Places one entry when its occasion and condition hold.
KAVRO_SHARED void ImprimeCampo(const TEstadoImpressao& Estado, const TCampoBloco& Campo);

// Two pieces some blocks print by code, from (Linha, B + Coluna), in [comp17].

// The inspection numbers of Q_SIF, closed and reopened: from its first row, `Prefixo` and each SIF,
// B growing by 5 after each; B, and `Deslocamento` that moves with it when given (the form's
// vDeslocamentoColuna), get their values back afterwards, also when the list fails.
KAVRO_SHARED void ImprimeListaSIF(TEstadoImpressao& Estado, int Linha, int Coluna, const std::string& Prefixo,
                                  std::int32_t* Deslocamento = nullptr);
// The current report row's OBSERVACAO_CERTIFICADO in its pieces of 82 (PecasObservacaoPedido), the
// second one row lower.
KAVRO_SHARED void ImprimeObservacaoPedido(const TEstadoImpressao& Estado, int Linha, int Coluna);
