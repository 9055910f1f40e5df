// Control characters in the data of every kind of layout: a product's description, a customer's
// name, the order's observation and the form's memo. A printer or a terminal reads ESC, DEL or CSI
// as a command; each prints as a blank, whatever the layout.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "LoteFixture.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"

namespace {

class ControlesDosDados : public lotetest::LoteTest {
protected:
    void SetUp() override
    {
        LoteTest::SetUp();
        Faturamento([](oracle::Call&) { return Variant::FromDateTime(EncodeDate(2024, 3, 1)); });
        Configuracao("[Impressao]\nSIF_HARBELIA=2417\n");
    }
};

TEST_F(ControlesDosDados, PrintAsBlanksInEveryLayout)
{
    struct Controle {
        const char* name;
        const char* bytes;
    };
    const Controle controles[] = {
        {"escape", "\x1b"},     {"form feed", "\f"}, {"bell", "\a"},         {"delete", "\x7f"},
        {"U+0080", "\xc2\x80"}, {"CSI", "\xc2\x9b"}, {"U+009F", "\xc2\x9f"},
    };
    struct Layout {
        const char* name;
        printtest::PrintExport exportacao;
        TRDprint* TF_CertificadoInspecao::*impressora = &TF_CertificadoInspecao::RDprint1;
    };
    const Layout layouts[] = {
        {"Zentaro", ex_impressao_certificado_sanitario_zentaro},
        {"Zentaro guide", ex_ImpressaoGuiaTransitoZentaro},
        {"Gavremo", ex_impressao_certificado_sanitario_gavremo},
        {"Kastrel", ex_impressao_certificado_sanitario_kastrel},
        {"Lunavik", ex_impressao_certificado_sanitario_lunavik},
        {"Harbelia", ex_impressao_guia_transito_harbelia, &TF_CertificadoInspecao::RDprint2},
        {"Fonsaro", ex_impressao_guia_transito_fonsaro},
    };
    std::string todos;
    for (const Controle& c : controles) {
        todos += c.bytes;
    }
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        // One control in each product's description, all of them in the other texts.
        Itens(static_cast<int>(std::size(controles)), "OBS" + todos + "FIM", [&](int i, printtest::Valores& v) {
            v["DESCRICAO"] = Variant(std::string("CARNE") + controles[i - 1].bytes + "BOVINA " + std::to_string(i));
            v["CONSIGNATARIO"] = Variant("CLIENTE" + todos + "A");
            v["REMETENTE"] = Variant("FRIG" + todos + "REM");
        });
        form->Memo1->SetText("MEMO" + todos + "X");
        Imprime(layout.exportacao, layout.impressora);

        const std::string texto = (form->*layout.impressora)->PagesText();
        for (const char32_t ch : ToUtf32(texto)) {
            EXPECT_FALSE((ch < 0x20 && ch != U'\n') || (ch >= 0x7f && ch <= 0x9f))
                << "U+" << std::hex << static_cast<unsigned>(ch);
        }
        for (size_t i = 1; i <= std::size(controles); ++i) {
            SCOPED_TRACE(controles[i - 1].name);
            EXPECT_NE(texto.find("CARNE BOVINA " + std::to_string(i)), std::string::npos) << texto;
        }
    }
}

}  // namespace
