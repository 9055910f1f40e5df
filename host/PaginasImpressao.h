// The host's page settings per print export: the form's printer the layout prints on and the page
// the host sets on it before the job opens (the layouts never set it). A layout without a row
// prints on RDprint1 with the form's own page; a layout whose second form model is taller has a
// row of its own for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "printing/common/U_CertificadoInspecao.h"

namespace host {

struct PaginaImpressao {
    std::string_view exportacao;
    TRDprint* TF_CertificadoInspecao::*impressora;
    int linhas;
    int colunas;
    bool segundoModelo = false;                               // the row applies when vModeloFormulario is not 0
    std::optional<TFonteTamanhoPadrao> passo = std::nullopt;  // none: the form's default pitch
};

// The row of `exportacao` for the form model `modelo` (vModeloFormulario), or the default (RDprint1,
// the form's page: 0 lines, 0 columns).
[[nodiscard]] PaginaImpressao PaginaDe(std::string_view exportacao, std::uint32_t modelo = 0);

// The standalone pair prints from the host's standalone-certificate form on its own printer.
[[nodiscard]] bool ImpressaoAvulsa(std::string_view exportacao);

}  // namespace host
