// Start-up, hand-over, order list and shut-down of the library. The exports install no handler of
// their own: failures leave the call. The language comes from the host's "LANGUAGE" parameter.
#include "shell/KavroVendas.h"

#include <cmath>
#include <utility>

#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobalXE.h"
#include "framework/U_Erro.h"
#include "framework/U_FuncoesBanco.h"
#include "grid/Pack.h"
#include "printing/U_RegistroImpressao.h"
#include "lang/siComp.h"
#include "rtl/FormatSettings.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "shell/U_Datamodule_Library.h"

namespace {

// The failure that CarregaBiblioteca caught while the library was loading. It holds an empty
// exception_ptr when start-up succeeded. Every export hands it to LevantaFalhaInicializacao before
// it does anything else.
std::exception_ptr falhaInicializacao;

// A function-local static: the order list unit installs its function while the library's statics
// are still being built, in an order the linker chooses.
TCriaDigitacaoPedido& criaDigitacaoPedido()
{
    static TCriaDigitacaoPedido cria;
    return cria;
}

// The same stored exception is rethrown on every call. A failed start-up therefore makes each
// export fail the same way, not only the first one the host calls.
void LevantaFalhaInicializacao()
{
    if (falhaInicializacao) {
        std::rethrow_exception(falhaInicializacao);
    }
}

// Clears the global before freeing the instance. Code that reads the global while the instance is
// being freed finds nullptr instead of a half-destroyed object. A second call on the same global
// does nothing.
template <class T>
void Libera(T*& ref)
{
    T* instancia = ref;
    ref = nullptr;
    if (instancia != nullptr) {
        instancia->Free();
    }
}

}  // namespace

// Creation stops at the first throw and leaves the forms already created in place. dxInitialize
// comes first and the data module last, the reverse of the order LibExit frees them in.
void InicializaBiblioteca()
{
    dxInitialize();
    Application->CreateForm(F_PesquisaGlobal);
    Application->CreateForm(F_PesquisaGlobal2);
    Application->CreateForm(F_PesquisaGlobal5);
    Application->CreateForm(F_PesquisaGlobalXE);
    Application->CreateForm(F_Erro);
    Application->CreateForm(DataModule_Library);
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
}

void CarregaBiblioteca()
{
    // Catches everything, because nothing may leave the load-time constructor. The failure is
    // stored for the exports to raise.
    try {
        InicializaBiblioteca();
    } catch (...) {
        falhaInicializacao = std::current_exception();
    }
}

std::exception_ptr FalhaInicializacao()
{
    return falhaInicializacao;
}

void SetCriaDigitacaoPedido(TCriaDigitacaoPedido cria)
{
    // Replaces any earlier function. Installing an empty std::function makes Ex_F_DigitacaoPedido
    // throw again.
    criaDigitacaoPedido() = std::move(cria);
}

void AbreDigitacaoPedido(TForm* form, bool modal)
{
    if (!modal) {
        (void)DataHoraServidor();
        (void)Now();
        form->Show();
        return;
    }
    // The form is freed on every modal path: after ShowModal returns or throws, and also when the
    // clock check refuses and the form is never shown.
    const TScopeExit libera([form] { form->Free(); });
    const TDateTime servidor = DataHoraServidor();
    const TDateTime local = Now();
    // Compared in whole milliseconds, so clocks exactly three hours apart still pass.
    const long long diferenca = std::llround((servidor - local) * 86400000.0);
    // Three hours is 10,800,000 ms. A server exactly 3 h ahead gives a diferenca of 10,800,000,
    // which is not greater than limite, so the form opens. At 3 h plus 1 ms the diferenca is
    // 10,800,001 and the warning appears instead.
    const long long limite = 3LL * 60 * 60 * 1000;
    // Checked in both directions, so a local clock that is ahead of the server is refused as well.
    if (diferenca > limite || diferenca < -limite) {
        MessageDlg("Data/hora do servidor é muito diferente do computador local.", mtWarning, {mbOK});
    } else {
        form->ShowModal();
    }
}

extern "C" {

void DBSync(void* /*Sender*/, HDBIDB Handle, void* /*Reserved*/)
{
    // Raised first, before DataModule_Library is touched, because a failed start-up may have left
    // it unset.
    LevantaFalhaInicializacao();
    Application->CreateHandle();
    // The handler is set on each DBSync and cleared in LibExit. It falls back to the default
    // display while the error form does not exist.
    Application->OnException = [](TObject* Sender, const Exception& E) {
        if (F_Erro != nullptr) {
            F_Erro->Translate(Sender, E);
        } else {
            Application->ShowException(E);
        }
    };
    TDatabase* database = DataModule_Library->Database1;
    // Datasets and the connection are closed before the handle is swapped, so no open query keeps
    // using the old connection.
    database->CloseDataSets();
    database->Close();
    // The host's session rows are read over the host's own connection. Attaching a handle does not
    // run the after-connect steps.
    database->SetHandle(Handle);
    const std::string linhas = DataModule_Library->LeParametrosSessao();
    database->SetHandle(nullptr);
    // The parameters are replaced while no handle is attached. The defaults and environment values
    // from the constructor give way entirely to the host's rows.
    database->Params().SetText(linhas);
    database->SetHandle(Handle);
    // A missing or non-numeric LANGUAGE gives 1, the same language the data module starts with.
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(StrToIntDef(database->Params().Values("LANGUAGE"), 1));
}

void Ex_F_DigitacaoPedido(void* /*Sender*/, unsigned char Modal)
{
    LevantaFalhaInicializacao();
    // No creator installed: the export throws instead of calling an empty std::function.
    if (!criaDigitacaoPedido()) {
        throw Exception("TF_DigitacaoPedido: not available in this build yet");
    }
    // Any non-zero byte from the host counts as modal.
    AbreDigitacaoPedido(criaDigitacaoPedido()(), Modal != 0);
}

void LibExit()
{
    // On a failed start-up this throws before anything is freed.
    LevantaFalhaInicializacao();
    Libera(F_PesquisaGlobal);
    Libera(F_PesquisaGlobal2);
    Libera(F_PesquisaGlobal5);
    Libera(F_PesquisaGlobalXE);
    Libera(F_Erro);
    // The credit-request record form outlives the request lists that created it.
    Libera(F_Solicita_Alteracao_Limite_Credito_Detalhe);
    // The data module goes after the forms, since their queries address its Database1.
    Libera(DataModule_Library);
    // The handler is the error form's, and its code goes away when the host unloads the library.
    Application->OnException = nullptr;
    // Last, the counterpart of dxInitialize at start-up.
    dxFinalize();
}

// Each print export runs the routine of its row in the print registry.
#define KAVRO_IMPRESSAO(exportacao)         \
    void exportacao(void* FormVariable)     \
    {                                       \
        LevantaFalhaInicializacao();        \
        Imprime(#exportacao, FormVariable); \
    }

// The macro stringifies each export's name into the registry key. Renaming an export changes which
// registry row it runs.
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_avulso_quellan)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_brimosa)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_drovanti)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_gavremo)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_gavremo_colvenar)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_gavremo_pradune)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_kastrel)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_lunavik)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_lunavik_norvo)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_obrelin)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_pelkora)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_quellan)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_restova)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_senquor)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_vimaru)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_vimarunorte)
KAVRO_IMPRESSAO(ex_impressao_certificado_sanitario_zentaro)
KAVRO_IMPRESSAO(ex_ImpressaoCertificadoSanitarioGavremoValdrek)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_avulso_quellan)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_brimosa)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_drovanti)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_fonsaro)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_gavremo)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_gavremo_pradune)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_harbelia)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_lunavik)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_lunavik_norvo)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_pelkora)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_quellanbeef)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_quintaro_morbesca)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_senquor)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_tessaro)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_valdrek)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_vimaru)
KAVRO_IMPRESSAO(ex_impressao_guia_transito_vimarunorte)
KAVRO_IMPRESSAO(ex_ImpressaoGuiaTransitoGavremoValdrek)
KAVRO_IMPRESSAO(ex_ImpressaoGuiaTransitoQuintaro)
KAVRO_IMPRESSAO(ex_ImpressaoGuiaTransitoZentaro)

}  // extern "C"
