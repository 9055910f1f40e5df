// The host's page table. A layout whose pre-printed form is larger than the form's design page
// (44 rows of 136 columns on RDprint1) gets a row with its page: the wide forms of the Senquor
// certificate, the Valdrek guide and the Brimosa pair, the tall second model of the Drovanti guide.
// The list layouts on RDprint2 get 50 rows of 136 columns at 17 characters an inch: at the form's
// default pitch their right-hand columns would lie off the paper.
#include "PaginasImpressao.h"

#include <array>

namespace host {

namespace {

constexpr std::array kPaginas = {
    PaginaImpressao{"ex_impressao_certificado_sanitario_zentaro", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_ImpressaoGuiaTransitoZentaro", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_certificado_sanitario_drovanti", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_guia_transito_drovanti", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_guia_transito_drovanti", &TF_CertificadoInspecao::RDprint1, 50, 136, true},
    PaginaImpressao{"ex_impressao_certificado_sanitario_pelkora", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_guia_transito_pelkora", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_certificado_sanitario_senquor", &TF_CertificadoInspecao::RDprint1, 44, 160},
    PaginaImpressao{"ex_ImpressaoGuiaTransitoQuintaro", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_guia_transito_senquor", &TF_CertificadoInspecao::RDprint1, 44, 136},
    PaginaImpressao{"ex_impressao_guia_transito_valdrek", &TF_CertificadoInspecao::RDprint1, 44, 160},
    PaginaImpressao{"ex_impressao_certificado_sanitario_brimosa", &TF_CertificadoInspecao::RDprint1, 52, 160},
    PaginaImpressao{"ex_impressao_guia_transito_brimosa", &TF_CertificadoInspecao::RDprint1, 52, 160},
    PaginaImpressao{"ex_impressao_guia_transito_quintaro_morbesca", &TF_CertificadoInspecao::RDprint1, 44, 136},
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
    PaginaImpressao{"ex_impressao_certificado_sanitario_vimaru", &TF_CertificadoInspecao::RDprint2, 50, 136, false,
                    S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_vimaru", &TF_CertificadoInspecao::RDprint2, 50, 136, false, S17cpp},
    PaginaImpressao{"ex_impressao_certificado_sanitario_lunavik_norvo", &TF_CertificadoInspecao::RDprint2, 50, 136,
                    false, S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_lunavik", &TF_CertificadoInspecao::RDprint2, 50, 136, false, S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_lunavik_norvo", &TF_CertificadoInspecao::RDprint2, 50, 136, false,
                    S17cpp},
    PaginaImpressao{"ex_impressao_certificado_sanitario_vimarunorte", &TF_CertificadoInspecao::RDprint2, 50, 136, false,
                    S17cpp},
    PaginaImpressao{"ex_impressao_certificado_sanitario_quellan", &TF_CertificadoInspecao::RDprint2, 50, 136, false,
                    S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_quellanbeef", &TF_CertificadoInspecao::RDprint2, 50, 136, false,
                    S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_vimarunorte", &TF_CertificadoInspecao::RDprint2, 50, 136, false,
                    S17cpp},
    // The Harbelia guide sets 68 lines at eight to the inch itself and prints down to row 54.
    PaginaImpressao{"ex_impressao_guia_transito_harbelia", &TF_CertificadoInspecao::RDprint2, 50, 136, false, S17cpp},
    PaginaImpressao{"ex_impressao_guia_transito_tessaro", &TF_CertificadoInspecao::RDprint2, 50, 136, false, S17cpp},
};

constexpr std::string_view kAvulsas[] = {
    "ex_impressao_certificado_sanitario_avulso_quellan",
    "ex_impressao_guia_transito_avulso_quellan",
};

}  // namespace

PaginaImpressao PaginaDe(std::string_view exportacao, std::uint32_t modelo)
{
    const bool segundo = modelo != 0;
    const PaginaImpressao* unico = nullptr;
    for (const PaginaImpressao& p : kPaginas) {
        if (p.exportacao != exportacao) {
            continue;
        }
        if (p.segundoModelo == segundo) {
            return p;
        }
        if (!p.segundoModelo) {
            unico = &p;  // a layout of one model prints it whatever the field holds
        }
    }
    return unico != nullptr ? *unico : PaginaImpressao{exportacao, &TF_CertificadoInspecao::RDprint1, 0, 0};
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
