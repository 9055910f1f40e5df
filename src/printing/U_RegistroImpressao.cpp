// The print registry's table. A layout unit joins by its include and its routine in its row:
//     {"ex_impressao_certificado_sanitario_zentaro", "ImpressaoCertificadoSanitarioZentaro",
//      ChamaRotina<ImpressaoCertificadoSanitarioZentaro>},
#include "printing/U_RegistroImpressao.h"

#include <array>
#include <string>

#include "printing/framed/U_ImpressaoCertificadoSanitarioBrimosa.h"
#include "printing/framed/U_ImpressaoCertificadoSanitarioDrovanti.h"
#include "printing/framed/U_ImpressaoCertificadoSanitarioPelkora.h"
#include "printing/framed/U_ImpressaoCertificadoSanitarioSenquor.h"
#include "printing/framed/U_ImpressaoCertificadoSanitarioZentaro.h"
#include "printing/framed/U_ImpressaoGuiaTransitoBrimosa.h"
#include "printing/framed/U_ImpressaoGuiaTransitoDrovanti.h"
#include "printing/framed/U_ImpressaoGuiaTransitoPelkora.h"
#include "printing/framed/U_ImpressaoGuiaTransitoQuintaro.h"
#include "printing/framed/U_ImpressaoGuiaTransitoQuintaroMorbesca.h"
#include "printing/framed/U_ImpressaoGuiaTransitoSenquor.h"
#include "printing/framed/U_ImpressaoGuiaTransitoValdrek.h"
#include "printing/framed/U_ImpressaoGuiaTransitoZentaro.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Avulso_Quellan.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Kastrel.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Quellan.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Lunavik.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Lunavik_Norvo.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_Vimaru.h"
#include "printing/list/U_Impressao_Certificado_Sanitario_VimaruNorte.h"
#include "printing/list/U_Impressao_Guia_Transito_Avulso_Quellan.h"
#include "printing/list/U_Impressao_Guia_Transito_Harbelia.h"
#include "printing/list/U_Impressao_Guia_Transito_Quellan.h"
#include "printing/list/U_Impressao_Guia_Transito_Lunavik.h"
#include "printing/list/U_Impressao_Guia_Transito_Lunavik_Norvo.h"
#include "printing/list/U_Impressao_Guia_Transito_Tessaro.h"
#include "printing/list/U_Impressao_Guia_Transito_Vimaru.h"
#include "printing/list/U_Impressao_Guia_Transito_VimaruNorte.h"
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo.h"
#include "printing/lot/U_Impressao_Certificado_Sanitario_Obrelin.h"
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo_Pradune.h"
#include "printing/lot/U_Impressao_Certificado_Sanitario_Gavremo_Colvenar.h"
#include "printing/lot/U_ImpressaoCertificadoSanitarioGavremoValdrek.h"
#include "printing/lot/U_Impressao_Certificado_Sanitario_Restova.h"
#include "printing/lot/U_Impressao_Guia_Transito_Fonsaro.h"
#include "printing/lot/U_Impressao_Guia_Transito_Gavremo.h"
#include "printing/lot/U_Impressao_Guia_Transito_Gavremo_Pradune.h"
#include "printing/lot/U_ImpressaoGuiaTransitoGavremoValdrek.h"

namespace {

// The element type and the count are deduced from the initializers. A new layout therefore needs
// only its include and one row here, and ImpressoesRegistradas and Imprime pick it up with no
// other change. Because the array is constexpr, every row must be a constant: literal names and
// ChamaRotina instantiations. Row order matters only when an export name repeats. In that case the
// earlier row wins and the later one is never reached, so each export name should appear once.
constexpr std::array kImpressoes = {
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_avulso_quellan",
                         "ImpressaoCertificadoSanitarioAvulsoQuellan",
                         ChamaRotina<ImpressaoCertificadoSanitarioAvulsoQuellan>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_brimosa", "ImpressaoCertificadoSanitarioBrimosa",
                         ChamaRotina<ImpressaoCertificadoSanitarioBrimosa>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_drovanti", "ImpressaoCertificadoSanitarioDrovanti",
                         ChamaRotina<ImpressaoCertificadoSanitarioDrovanti>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_gavremo", "ImpressaoCertificadoSanitarioGavremo",
                         ChamaRotina<ImpressaoCertificadoSanitarioGavremo>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_gavremo_colvenar",
                         "ImpressaoCertificadoSanitarioGavremoColvenar",
                         ChamaRotina<ImpressaoCertificadoSanitarioGavremoColvenar>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_gavremo_pradune",
                         "ImpressaoCertificadoSanitarioGavremoPradune",
                         ChamaRotina<ImpressaoCertificadoSanitarioGavremoPradune>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_kastrel", "ImpressaoCertificadoSanitarioKastrel",
                         ChamaRotina<ImpressaoCertificadoSanitarioKastrel>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_lunavik", "ImpressaoCertificadoSanitarioLunavik",
                         ChamaRotina<ImpressaoCertificadoSanitarioLunavik>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_lunavik_norvo",
                         "ImpressaoCertificadoSanitarioLunavikNorvo",
                         ChamaRotina<ImpressaoCertificadoSanitarioLunavikNorvo>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_obrelin", "ImpressaoCertificadoSanitarioObrelin",
                         ChamaRotina<ImpressaoCertificadoSanitarioObrelin>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_pelkora", "ImpressaoCertificadoSanitarioPelkora",
                         ChamaRotina<ImpressaoCertificadoSanitarioPelkora>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_quellan", "ImpressaoCertificadoSanitarioQuellan",
                         ChamaRotina<ImpressaoCertificadoSanitarioQuellan>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_restova", "ImpressaoCertificadoSanitarioRestova",
                         ChamaRotina<ImpressaoCertificadoSanitarioRestova>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_senquor", "ImpressaoCertificadoSanitarioSenquor",
                         ChamaRotina<ImpressaoCertificadoSanitarioSenquor>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_vimaru", "ImpressaoCertificadoSanitarioVimaru",
                         ChamaRotina<ImpressaoCertificadoSanitarioVimaru>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_vimarunorte", "ImpressaoCertificadoSanitarioVimaruNorte",
                         ChamaRotina<ImpressaoCertificadoSanitarioVimaruNorte>},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_zentaro", "ImpressaoCertificadoSanitarioZentaro",
                         ChamaRotina<ImpressaoCertificadoSanitarioZentaro>},
    TImpressaoRegistrada{"ex_ImpressaoCertificadoSanitarioGavremoValdrek",
                         "ImpressaoCertificadoSanitarioGavremoValdrek",
                         ChamaRotina<ImpressaoCertificadoSanitarioGavremoValdrek>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_avulso_quellan", "ImpressaoGuiaTransitoAvulsoQuellan",
                         ChamaRotina<ImpressaoGuiaTransitoAvulsoQuellan>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_brimosa", "ImpressaoGuiaTransitoBrimosa",
                         ChamaRotina<ImpressaoGuiaTransitoBrimosa>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_drovanti", "ImpressaoGuiaTransitoDrovanti",
                         ChamaRotina<ImpressaoGuiaTransitoDrovanti>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_fonsaro", "ImpressaoGuiaTransitoFonsaro",
                         ChamaRotina<ImpressaoGuiaTransitoFonsaro>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_gavremo", "ImpressaoGuiaTransitoGavremo",
                         ChamaRotina<ImpressaoGuiaTransitoGavremo>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_gavremo_pradune", "ImpressaoGuiaTransitoGavremoPradune",
                         ChamaRotina<ImpressaoGuiaTransitoGavremoPradune>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_harbelia", "ImpressaoGuiaTransitoHarbelia",
                         ChamaRotina<ImpressaoGuiaTransitoHarbelia>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_lunavik", "ImpressaoGuiaTransitoLunavik",
                         ChamaRotina<ImpressaoGuiaTransitoLunavik>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_lunavik_norvo", "ImpressaoGuiaTransitoLunavikNorvo",
                         ChamaRotina<ImpressaoGuiaTransitoLunavikNorvo>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_pelkora", "ImpressaoGuiaTransitoPelkora",
                         ChamaRotina<ImpressaoGuiaTransitoPelkora>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_quellanbeef", "ImpressaoGuiaTransitoQuellan",
                         ChamaRotina<ImpressaoGuiaTransitoQuellan>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_quintaro_morbesca", "ImpressaoGuiaTransitoQuintaroMorbesca",
                         ChamaRotina<ImpressaoGuiaTransitoQuintaroMorbesca>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_senquor", "ImpressaoGuiaTransitoSenquor",
                         ChamaRotina<ImpressaoGuiaTransitoSenquor>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_tessaro", "ImpressaoGuiaTransitoTessaro",
                         ChamaRotina<ImpressaoGuiaTransitoTessaro>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_valdrek", "ImpressaoGuiaTransitoValdrek",
                         ChamaRotina<ImpressaoGuiaTransitoValdrek>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_vimaru", "ImpressaoGuiaTransitoVimaru",
                         ChamaRotina<ImpressaoGuiaTransitoVimaru>},
    TImpressaoRegistrada{"ex_impressao_guia_transito_vimarunorte", "ImpressaoGuiaTransitoVimaruNorte",
                         ChamaRotina<ImpressaoGuiaTransitoVimaruNorte>},
    TImpressaoRegistrada{"ex_ImpressaoGuiaTransitoGavremoValdrek", "ImpressaoGuiaTransitoGavremoValdrek",
                         ChamaRotina<ImpressaoGuiaTransitoGavremoValdrek>},
    TImpressaoRegistrada{"ex_ImpressaoGuiaTransitoQuintaro", "ImpressaoGuiaTransitoQuintaro",
                         ChamaRotina<ImpressaoGuiaTransitoQuintaro>},
    TImpressaoRegistrada{"ex_ImpressaoGuiaTransitoZentaro", "ImpressaoGuiaTransitoZentaro",
                         ChamaRotina<ImpressaoGuiaTransitoZentaro>},
};

}  // namespace

// Returns a view over the static table without copying it. The view stays valid for the life of
// the program, so callers may keep it.
std::span<const TImpressaoRegistrada> ImpressoesRegistradas()
{
    return kImpressoes;
}

// Takes the table as a parameter instead of reading kImpressoes, so a caller can search
// ImpressoesRegistradas() or a table of its own. FormVariable is never inspected here; it is only
// passed on to the routine of the matching row.
void Imprime(std::span<const TImpressaoRegistrada> Tabela, std::string_view Exportacao, void* FormVariable)
{
    // A linear scan in table order. With the 38 rows registered here, that is at most 38
    // comparisons per call.
    for (const TImpressaoRegistrada& registro : Tabela) {
        // Compares the text, not pointers, and the match is exact and case-sensitive. The
        // snake_case names and the "ex_Impressao..." names must be requested exactly as spelled in
        // their rows.
        if (registro.Exportacao == Exportacao) {
            // Whatever the routine throws reaches the caller unchanged, since nothing is caught
            // here.
            registro.Chamada(FormVariable);
            // Returning at once means at most one routine runs per call.
            return;
        }
    }
    // Reached only when no row matched, which is always the case for an empty table. The message
    // starts with the requested name, e.g. "ex_x: not a print export of this library".
    throw Exception(std::string(Exportacao) + ": not a print export of this library");
}
