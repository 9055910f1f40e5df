// The host's page table. A layout whose pre-printed form is larger than the form's design page
// (44 rows of 136 columns on RDprint1) gets a row with its page.
#include "PaginasImpressao.h"

#include <array>

namespace host {

namespace {

constexpr std::array kPaginas = {
    PaginaImpressao{"ex_impressao_certificado_sanitario_zentaro", &TF_CertificadoInspecao::RDprint1, 44, 136},
};

}  // namespace

PaginaImpressao PaginaDe(std::string_view exportacao)
{
    for (const PaginaImpressao& p : kPaginas) {
        if (p.exportacao == exportacao) {
            return p;
        }
    }
    return {exportacao, &TF_CertificadoInspecao::RDprint1, 0, 0};
}

}  // namespace host
