// The library's life inside the host: start-up (InicializaBiblioteca), the hand-over of the host's
// connection (DBSync), the order list (Ex_F_DigitacaoPedido), shut-down (LibExit) and the 38 print
// exports. Only the extern "C" exports are visible outside the shared object; an exception thrown
// in one leaves the call and reaches the host as the same rtl type.
#pragma once

#include <exception>
#include <functional>

#include "db/DB.h"
#include "vcl/Forms.h"

#define KAVRO_EXPORT __attribute__((visibility("default")))

// Creates the library-wide instances (four search forms, the error form, the data module) and sets
// the short date format. Tests that link the units call it themselves.
void InicializaBiblioteca();
// Start-up as the shared object runs it when loaded: a failure cannot make loading fail, so it is
// kept and raised by every export.
void CarregaBiblioteca();
// The failure kept by CarregaBiblioteca, or nullptr.
[[nodiscard]] std::exception_ptr FalhaInicializacao();

// How Ex_F_DigitacaoPedido creates the order list: the order list unit installs a function that
// creates TF_DigitacaoPedido through Application->CreateForm and stores F_DigitacaoPedido. Without
// one the export fails with "not available in this build yet".
using TCriaDigitacaoPedido = std::function<TForm*()>;
void SetCriaDigitacaoPedido(TCriaDigitacaoPedido cria);

// The clock check and the showing of the order list (modal: freed when done; otherwise left open).
void AbreDigitacaoPedido(TForm* form, bool modal);

extern "C" {
KAVRO_EXPORT void DBSync(void* Sender, HDBIDB Handle, void* Reserved);
KAVRO_EXPORT void Ex_F_DigitacaoPedido(void* Sender, unsigned char Modal);
KAVRO_EXPORT void LibExit();

KAVRO_EXPORT void ex_impressao_certificado_sanitario_avulso_quellan(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_brimosa(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_drovanti(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_gavremo(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_gavremo_colvenar(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_gavremo_pradune(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_kastrel(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_lunavik(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_lunavik_norvo(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_obrelin(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_pelkora(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_quellan(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_restova(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_senquor(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_vimaru(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_vimarunorte(void* FormVariable);
KAVRO_EXPORT void ex_impressao_certificado_sanitario_zentaro(void* FormVariable);
KAVRO_EXPORT void ex_ImpressaoCertificadoSanitarioGavremoValdrek(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_avulso_quellan(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_brimosa(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_drovanti(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_fonsaro(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_gavremo(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_gavremo_pradune(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_harbelia(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_lunavik(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_lunavik_norvo(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_pelkora(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_quellanbeef(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_quintaro_morbesca(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_senquor(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_tessaro(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_valdrek(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_vimaru(void* FormVariable);
KAVRO_EXPORT void ex_impressao_guia_transito_vimarunorte(void* FormVariable);
KAVRO_EXPORT void ex_ImpressaoGuiaTransitoGavremoValdrek(void* FormVariable);
KAVRO_EXPORT void ex_ImpressaoGuiaTransitoQuintaro(void* FormVariable);
KAVRO_EXPORT void ex_ImpressaoGuiaTransitoZentaro(void* FormVariable);
}
