// The host's page table. A layout whose pre-printed form is larger than the form's design page
// (44 rows of 136 columns on RDprint1) gets a row with its page. The list layouts on RDprint2 get
// 50 rows of 136 columns at 17 characters an inch: at the form's default pitch their right-hand
// columns would lie off the paper.
#include "PaginasImpressao.h"

#include <array>

namespace host {

namespace {

constexpr std::array kPaginas = {
    PaginaImpressao{"ex_impressao_certificado_sanitario_zentaro", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_certificado_sanitario_vimaru", &TF_CertificadoInspecao::RDprint2, 50, 136, S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_vimaru", &TF_CertificadoInspecao::RDprint2, 50, 136, S17cpp},
};

constexpr std::string_view kAvulsas[] = {
    "ex_impressao_certificado_sanitario_avulso_quellan",
    "ex_impressao_guia_transito_avulso_quellan",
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

bool ImpressaoAvulsa(std::string_view exportacao)
{
    for (std::string_view avulsa : kAvulsas) {
        if (avulsa == exportacao) {
            return true;
        }
    }
    return false;
}

}  // namespace host
