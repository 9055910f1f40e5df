// The print registry: one table from each print export of the library to the layout routine it
// runs. The exports look their routine up here, so a layout joins the library by its own unit and
// the routine in its row.
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "rtl/Exceptions.h"

// What an export hands to its routine: the address of the host's form variable, unchanged.
using TChamadaRotina = void (*)(void* FormVariable);

struct TImpressaoRegistrada {
    std::string_view Exportacao;  // the extern "C" name the host calls
    std::string_view Rotina;      // the layout routine's name
    TChamadaRotina Chamada;       // the routine, called through ChamaRotina
};

namespace impressao_detalhe {
template <class Form>
Form* FormularioDe(void (*)(Form*&));
}  // namespace impressao_detalhe

// The call of a layout routine that takes the host's form by reference (TF_CertificadoInspecao*&,
// or TF_CertificadoInspecaoAvulsa*& for the standalone pair): its table row holds
// ChamaRotina<ImpressaoCertificadoSanitarioZentaro>. The routine reaches the form through the
// host's variable at every use.
template <auto Rotina>
void ChamaRotina(void* FormVariable)
{
    using Form = std::remove_pointer_t<decltype(impressao_detalhe::FormularioDe(Rotina))>;
    auto** variavel = static_cast<Form**>(FormVariable);
    if (variavel == nullptr || *variavel == nullptr) {
        throw Exception("The host handed over no form to print on");
    }
    Rotina(*variavel);
}

// The library's table, one row per print export.
[[nodiscard]] std::span<const TImpressaoRegistrada> ImpressoesRegistradas();

// Runs the routine of `Exportacao` found in `Tabela` on the host's form variable; raises an error
// that names an export without a row.
void Imprime(std::span<const TImpressaoRegistrada> Tabela, std::string_view Exportacao, void* FormVariable);
inline void Imprime(std::string_view Exportacao, void* FormVariable)
{
    Imprime(ImpressoesRegistradas(), Exportacao, FormVariable);
}
