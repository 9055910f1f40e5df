// The host's page table. A layout whose pre-printed form is larger than the form's design page
// (44 rows of 136 columns on RDprint1) gets a row with its page.
#include "PaginasImpressao.h"

#include <array>

namespace host {

namespace {

constexpr std::array kPaginas = {
    PaginaImpressao{"ex_impressao_certificado_sanitario_zentaro", &TF_CertificadoInspecao::RDprint1, 44, 136},
    // The lot layouts print down to row 53 and out to column 157.
    PaginaImpressao{"ex_impressao_certificado_sanitario_gavremo", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_certificado_sanitario_obrelin", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_certificado_sanitario_gavremo_pradune", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_certificado_sanitario_gavremo_colvenar", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_ImpressaoCertificadoSanitarioGavremoValdrek", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_certificado_sanitario_restova", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_guia_transito_gavremo", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_ImpressaoGuiaTransitoGavremoValdrek", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_guia_transito_gavremo_pradune", &TF_CertificadoInspecao::RDprint1, 54, 160},
    PaginaImpressao{"ex_impressao_guia_transito_fonsaro", &TF_CertificadoInspecao::RDprint1, 54, 160},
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
