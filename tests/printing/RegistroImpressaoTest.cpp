// The print registry as the exports use it: a layout routine in the table is reached by its export
// with the host's form variable by reference, and an unknown export and a call without a form each
// fail with their own text.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "printing/U_RegistroImpressao.h"
#include "shell/KavroVendas.h"

namespace {

struct TFormularioTeste {
    int Paginas = 0;
};

TFormularioTeste** variavelRecebida = nullptr;

void ImpressaoTeste(TFormularioTeste*& Form)
{
    variavelRecebida = &Form;
    ++Form->Paginas;
}

const std::array kTabela = {
    TImpressaoRegistrada{"ex_impressao_teste", "ImpressaoTeste", ChamaRotina<ImpressaoTeste>},
};

std::string Falha(const std::function<void()>& chamada)
{
    try {
        chamada();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "(no failure)";
}

}  // namespace

TEST(RegistroImpressao, ALayoutInTheTableIsReachedByItsExportThroughTheHostsVariable)
{
    TFormularioTeste formulario;
    TFormularioTeste* variavel = &formulario;
    Imprime(kTabela, "ex_impressao_teste", &variavel);
    EXPECT_EQ(variavelRecebida, &variavel) << "the routine gets the host's variable itself, not a copy";
    EXPECT_EQ(formulario.Paginas, 1);
}

TEST(RegistroImpressao, ExportsThatCannotPrintSayWhy)
{
    TFormularioTeste formulario;
    TFormularioTeste* variavel = &formulario;
    TFormularioTeste* vazia = nullptr;
    struct Case {
        const char* name;
        const char* exportacao;
        void* variavel;
        const char* message;
    };
    const Case cases[] = {
        {"no row", "ex_impressao_nenhuma", &variavel, "ex_impressao_nenhuma: not a print export of this library"},
        {"no variable", "ex_impressao_teste", nullptr, "The host handed over no form to print on"},
        {"an empty variable", "ex_impressao_teste", &vazia, "The host handed over no form to print on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variavelRecebida = nullptr;
        EXPECT_EQ(Falha([&] { Imprime(kTabela, c.exportacao, c.variavel); }), c.message);
        EXPECT_EQ(variavelRecebida, nullptr);
    }
    EXPECT_EQ(formulario.Paginas, 0);
}

TEST(RegistroImpressao, TheLibrarysExportsFindTheirRowsUnderTheirOwnNames)
{
    // Export and routine names differ for some layouts; the row is found by the export's name.
    TFormularioTeste* variavel = nullptr;
    EXPECT_EQ(Falha([&] { ex_impressao_guia_transito_quellanbeef(&variavel); }),
              "The host handed over no form to print on");
    EXPECT_EQ(Falha([&] { ex_impressao_guia_transito_harbelia(&variavel); }),
              "The host handed over no form to print on");
    EXPECT_EQ(Falha([&] { ex_ImpressaoGuiaTransitoZentaro(&variavel); }), "The host handed over no form to print on")
        << "a built layout's row is found and its routine asks for the form";
    EXPECT_EQ(ImpressoesRegistradas().size(), 38u);
    for (const TImpressaoRegistrada& registro : ImpressoesRegistradas()) {
        EXPECT_NE(registro.Chamada, nullptr) << registro.Exportacao << " has its routine";
    }
}
