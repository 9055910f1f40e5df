// The print registry's table. A layout unit joins by its include and its routine in its row:
//     {"ex_impressao_certificado_sanitario_zentaro", "ImpressaoCertificadoSanitarioZentaro",
//      ChamaRotina<ImpressaoCertificadoSanitarioZentaro>},
#include "printing/common/U_RegistroImpressao.h"

#include <array>
#include <string>

#include "printing/framed/U_ImpressaoCertificadoSanitarioZentaro.h"

namespace {

// Each row holds the export name a caller passes, the routine name used only in error messages,
// and the call to run, or nullptr. Only the certificate row built with
// ChamaRotina<ImpressaoCertificadoSanitarioZentaro> has a call; every other row is listed with
// nullptr. A new layout is added by giving its row a ChamaRotina of its routine. The export string
// does not have to follow the routine's name: "ex_impressao_guia_transito_quellanbeef" maps to
// ImpressaoGuiaTransitoQuellan. Some exports use the underscore style and others the mixed-case
// style, and each must be matched as it is spelled here.
constexpr std::array kImpressoes = {
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_avulso_quellan",
                         "ImpressaoCertificadoSanitarioAvulsoQuellan", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_brimosa", "ImpressaoCertificadoSanitarioBrimosa", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_drovanti", "ImpressaoCertificadoSanitarioDrovanti",
                         nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_gavremo", "ImpressaoCertificadoSanitarioGavremo", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_gavremo_colvenar",
                         "ImpressaoCertificadoSanitarioGavremoColvenar", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_gavremo_pradune",
                         "ImpressaoCertificadoSanitarioGavremoPradune", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_kastrel", "ImpressaoCertificadoSanitarioKastrel", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_lunavik", "ImpressaoCertificadoSanitarioLunavik", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_lunavik_norvo",
                         "ImpressaoCertificadoSanitarioLunavikNorvo", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_obrelin", "ImpressaoCertificadoSanitarioObrelin", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_pelkora", "ImpressaoCertificadoSanitarioPelkora", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_quellan", "ImpressaoCertificadoSanitarioQuellan", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_restova", "ImpressaoCertificadoSanitarioRestova", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_senquor", "ImpressaoCertificadoSanitarioSenquor", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_vimaru", "ImpressaoCertificadoSanitarioVimaru", nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_vimarunorte", "ImpressaoCertificadoSanitarioVimaruNorte",
                         nullptr},
    TImpressaoRegistrada{"ex_impressao_certificado_sanitario_zentaro", "ImpressaoCertificadoSanitarioZentaro",
                         ChamaRotina<ImpressaoCertificadoSanitarioZentaro>},
    TImpressaoRegistrada{"ex_ImpressaoCertificadoSanitarioGavremoValdrek",
                         "ImpressaoCertificadoSanitarioGavremoValdrek", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_avulso_quellan", "ImpressaoGuiaTransitoAvulsoQuellan", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_brimosa", "ImpressaoGuiaTransitoBrimosa", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_drovanti", "ImpressaoGuiaTransitoDrovanti", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_fonsaro", "ImpressaoGuiaTransitoFonsaro", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_gavremo", "ImpressaoGuiaTransitoGavremo", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_gavremo_pradune", "ImpressaoGuiaTransitoGavremoPradune", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_harbelia", "ImpressaoGuiaTransitoHarbelia", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_lunavik", "ImpressaoGuiaTransitoLunavik", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_lunavik_norvo", "ImpressaoGuiaTransitoLunavikNorvo", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_pelkora", "ImpressaoGuiaTransitoPelkora", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_quellanbeef", "ImpressaoGuiaTransitoQuellan", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_quintaro_morbesca", "ImpressaoGuiaTransitoQuintaroMorbesca",
                         nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_senquor", "ImpressaoGuiaTransitoSenquor", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_tessaro", "ImpressaoGuiaTransitoTessaro", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_valdrek", "ImpressaoGuiaTransitoValdrek", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_vimaru", "ImpressaoGuiaTransitoVimaru", nullptr},
    TImpressaoRegistrada{"ex_impressao_guia_transito_vimarunorte", "ImpressaoGuiaTransitoVimaruNorte", nullptr},
    TImpressaoRegistrada{"ex_ImpressaoGuiaTransitoGavremoValdrek", "ImpressaoGuiaTransitoGavremoValdrek", nullptr},
    TImpressaoRegistrada{"ex_ImpressaoGuiaTransitoQuintaro", "ImpressaoGuiaTransitoQuintaro", nullptr},
    TImpressaoRegistrada{"ex_ImpressaoGuiaTransitoZentaro", "ImpressaoGuiaTransitoZentaro", nullptr},
};

}  // namespace

// Gives a view over the static table without copying it. The view stays valid for the life of the
// program, so callers may keep it.
std::span<const TImpressaoRegistrada> ImpressoesRegistradas()
{
    // The std::array converts to the span implicitly; its size comes from the number of rows
    // written above.
    return kImpressoes;
}

// Runs the first row whose export name matches. The search is a linear scan with an exact,
// case-sensitive comparison. FormVariable goes to the routine unchanged. Taking the table as a
// parameter lets a caller pass a different table.
void Imprime(std::span<const TImpressaoRegistrada> Tabela, std::string_view Exportacao, void* FormVariable)
{
    // With duplicate export names, the earlier row always wins and later rows are never reached.
    for (const TImpressaoRegistrada& registro : Tabela) {
        // Example: "ex_impressao_guia_transito_brimosa" matches its row, but that row's call is
        // nullptr, so the caller gets "ImpressaoGuiaTransitoBrimosa: not available in this build
        // yet".
        if (registro.Exportacao == Exportacao) {
            if (registro.Chamada == nullptr) {
                // The message names the routine rather than the export, so a known but unbuilt
                // layout can be told apart from an unknown name.
                throw Exception(std::string(registro.Rotina) + ": not available in this build yet");
            }
            // Any exception thrown by the routine passes to the caller; nothing here catches it.
            registro.Chamada(FormVariable);
            // Returns after the first match so that a duplicate row cannot run a second time.
            return;
        }
    }
    // This is reached when no row matches, which includes an empty export name and an empty table.
    throw Exception(std::string(Exportacao) + ": not a print export of this library");
}
