// The Obrelin sanitary certificate through its export: the Gavremo design four columns to the
// right, the shipper its companies 2 and 6 print off the edible form, the untrimmed memo, and the
// date that the company's certificate-data switch chooses.
#include <gtest/gtest.h>

#include "LoteFixture.h"
#include "shell/KavroVendas.h"

namespace {

class Obrelin : public lotetest::LoteTest {
protected:
    void Imprime() { PrintTest::Imprime(ex_impressao_certificado_sanitario_obrelin); }
};

TEST_F(Obrelin, OffTheEdibleFormCompanyTwoPrintsItsOwnShipperAndTheSwitchChoosesTheDate)
{
    Comestivel(0);
    Itens(1, "DEF", [](int, printtest::Valores& v) { v["CODIGO_EMPRESA"] = Variant(2); });
    form->edit_embarcador->SetText("OUTRO EMBARCADOR");
    form->Memo1->SetText("ABC\r\n");
    Imprime();
    const TRDprint& p = Impressora();
    ASSERT_EQ(p.PageCount(), 1);
    ExpectPageText(p, 1, 18, 12, "PRODUTO 1");
    ExpectPageText(p, 1, 18, 82, "      1.000,500");
    ExpectPageText(p, 1, 18, 123, "CX");
    ExpectRiscadas(1, 19, 30, 12);
    ExpectPageText(p, 1, 31, 12, "ABC   DEF");
    ExpectPageText(p, 1, 34, 34, "501");
    ExpectPageText(p, 1, 40, 110, "FRIGORIFICO MERIVALD S/A");
    ExpectPageText(p, 1, 49, 66, std::string(22, ' ') + "DOURADOS");
    // IMPRIME_DADOS_CERTIFICADO 0: the date of the moment, not the issue date.
    ExpectPageText(p, 1, 49, 105, "07");
    ExpectPageText(p, 1, 49, 119, "Março");
    ExpectPageText(p, 1, 49, 154, "2024");

    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1;");
    Imprime();
    ExpectPageText(Impressora(), 1, 49, 105, "20");
    ExpectPageText(Impressora(), 1, 49, 119, "Fevereiro");

    // On the edible form the typed shipper prints, whatever the company.
    Comestivel(1);
    Imprime();
    ExpectPageText(Impressora(), 1, 41, 110, "OUTRO EMBARCADOR");
    ExpectPageText(Impressora(), 1, 49, 96, "20");
    ExpectPageText(Impressora(), 1, 49, 146, "2024");
}

}  // namespace
