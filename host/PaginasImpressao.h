// The host's page settings per print export: the form's printer the layout prints on and the page
// the host sets on it before the job opens (the layouts never set it). A layout without a row
// prints on RDprint1 with the form's own page.
#pragma once

#include <string_view>

#include "printing/common/U_CertificadoInspecao.h"

namespace host {

struct PaginaImpressao {
    std::string_view exportacao;
    TRDprint* TF_CertificadoInspecao::*impressora;
    int linhas;
    int colunas;
};

// The row of `exportacao`, or the default (RDprint1, the form's page: 0 lines, 0 columns).
[[nodiscard]] PaginaImpressao PaginaDe(std::string_view exportacao);

}  // namespace host
