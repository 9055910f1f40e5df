// The Vimaru sanitary certificate: the list layout on its reference member. Its item row and data
// block are also the VimaruNorte and Quellan certificates', with their own sender, shipper and
// column of the quantity total; its page also the VimaruNorte certificate's.
#pragma once

#include <array>

#include "printing/common/U_LayoutLista.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "printing/common/U_ValoresLista.h"

class TF_CertificadoInspecao;

void ImpressaoCertificadoSanitarioVimaru(TF_CertificadoInspecao*& Form);

inline constexpr auto kItemCertificadoVimaru =
    ItemProduto({.Descricao = 9, .Peso = 76, .Quantidade = 97, .LarguraQuantidade = 10, .Natureza = 110});

// The layout on the Vimaru certificate's page: twelve product lines from row 11, "CONTINUA..." at
// column 124, the closing line of 73 at column 9 and the memo in up to three pieces of 126 after it.
[[nodiscard]] TLayoutLista PaginaCertificadoVimaru(TLayoutLista Layout);

struct TBlocoCertificadoVimaru {
    TValorBloco Remetente = ::Remetente;    // row 26: the transfer split's, else the sender rule's
    TValorBloco Embarcador = ::Embarcador;  // row 28
    int ColunaQuantidade = 97;
};

// Rows 24 to 34: invoices, series, page totals, temperature, sender, consignee (DIVERSOS rule),
// shipper, transport, destination (DIVERSOS rule), seal time (also when zero) and number, copies,
// and the issue date in [normal].
constexpr std::array<TCampoBloco, 16> BlocoCertificadoVimaru(TBlocoCertificadoVimaru Bloco = {})
{
    constexpr TFonte c17{comp17};
    constexpr TFonte n10{normal};
    return {{
        {.Linha = Linha(24), .Coluna = 22, .Fontes = c17, .Valor = NotasLista},
        {.Linha = Linha(24), .Coluna = 52, .Fontes = c17, .Valor = Serie},
        {.Linha = Linha(24), .Coluna = 76, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
        {.Linha = Linha(24), .Coluna = Bloco.ColunaQuantidade, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
        {.Linha = Linha(24), .Coluna = 116, .Fontes = c17, .Valor = Temperatura},
        {.Linha = Linha(26), .Coluna = 86, .Fontes = c17, .Valor = Bloco.Remetente},
        {.Linha = Linha(27), .Coluna = 86, .Fontes = c17, .Valor = ConsignatarioLista},
        {.Linha = Linha(28), .Coluna = 86, .Fontes = c17, .Valor = Bloco.Embarcador},
        {.Linha = Linha(29), .Coluna = 29, .Fontes = c17, .Valor = MeioTransporte},
        {.Linha = Linha(29), .Coluna = 86, .Fontes = c17, .Valor = DestinoLista},
        {.Linha = Linha(30), .Coluna = 30, .Fontes = c17, .Valor = HoraLacre},
        {.Linha = Linha(30), .Coluna = 86, .Fontes = c17, .Valor = NumeroLacre},
        {.Linha = Linha(31), .Coluna = 61, .Fontes = c17, .Valor = Vias},
        {.Linha = Linha(34), .Coluna = 76, .Fontes = n10, .Valor = DiaEmissao},
        {.Linha = Linha(34), .Coluna = 86, .Fontes = n10, .Valor = MesEmissao},
        {.Linha = Linha(34), .Coluna = 126, .Fontes = n10, .Valor = AnoEmissao2},
    }};
}
