// The boleto field maps built when the library loads: their sizes, order and lookups, and their
// release at unload (LeakSanitizer checks that every entry went with its list).
#include <gtest/gtest.h>

#include <string>

#include "framework/U_FixCriticalSection.h"
#include "framework/U_MapaBoleto.h"

namespace {

// Returns the entry object kept beside the key at position i, and records a failure tagged with i
// when that object is not a TDeDadosParaJSON.
TDeDadosParaJSON& Entrada(TStringList& lista, int i)
{
    auto* entrada = dynamic_cast<TDeDadosParaJSON*>(lista.Objects(i));
    EXPECT_NE(entrada, nullptr) << i;
    return *entrada;
}

// Counts the positions whose key text is empty: entries that IndexOf cannot find and that can only
// be reached by position.
int ComChaveVazia(TStringList& lista)
{
    int vazias = 0;
    for (int i = 0; i < lista.Count(); ++i) {
        vazias += lista[i].empty() ? 1 : 0;
    }
    return vazias;
}

TEST(MapaBoleto, BuiltAtLoadWithEveryEntry)
{
    ASSERT_NE(MapaTituloBoleto, nullptr);
    ASSERT_NE(MapaImpressaoBoleto, nullptr);
    ASSERT_NE(MapaCedente, nullptr);
    ASSERT_NE(MapaConta, nullptr);
    ASSERT_NE(MapaConvenio, nullptr);
    // These counts pin each list's size. 26 of the 59 title entries have no key, so the keyless
    // fields are checked by their place next to keyed neighbours.
    EXPECT_EQ(MapaTituloBoleto->Count(), 59);
    EXPECT_EQ(ComChaveVazia(*MapaTituloBoleto), 26);
    EXPECT_EQ(MapaImpressaoBoleto->Count(), 1);
    EXPECT_EQ(MapaCedente->Count(), 11);
    EXPECT_EQ(MapaConta->Count(), 10);
    EXPECT_EQ(MapaConvenio->Count(), 15);

    const int valor = MapaTituloBoleto->IndexOf("VALOR");
    ASSERT_GE(valor, 0);
    EXPECT_EQ(Entrada(*MapaTituloBoleto, valor).NomeColunaAPI(), "TituloValor");
    EXPECT_EQ(Entrada(*MapaTituloBoleto, valor).NomeColunaDataSet(), "VALOR");
    EXPECT_EQ(Entrada(*MapaTituloBoleto, valor).TipoDoCampoJSON(), tpMoney);
}

TEST(MapaBoleto, ColumnlessFieldsSitInTheirPlaces)
{
    TStringList& titulo = *MapaTituloBoleto;
    // Gives the position right after a key, which locates a keyless entry through the keyed entry
    // before it. "DESCONTO" + 5 is six places past that key.
    const auto depois = [&](const char* chave) { return titulo.IndexOf(chave) + 1; };
    EXPECT_EQ(Entrada(titulo, depois("TituloDocEspecie")).NomeColunaAPI(), "TituloCodDesconto");
    EXPECT_EQ(Entrada(titulo, depois("DESCONTO")).NomeColunaAPI(), "TituloCodDesconto2");
    EXPECT_EQ(Entrada(titulo, depois("DESCONTO") + 5).NomeColunaAPI(), "TituloValorJuros");
    EXPECT_EQ(Entrada(titulo, depois("DIAS_PROTESTO")).NomeColunaAPI(), "TituloCodBaixaDevolucao");
    EXPECT_EQ(Entrada(titulo, depois("DIAS_PROTESTO")).NomeColunaDataSet(), "");
    // The title list ends with TituloTipoCobranca and then the entry keyed "hibrido", the only
    // boolean one checked.
    EXPECT_EQ(Entrada(titulo, titulo.Count() - 2).NomeColunaAPI(), "TituloTipoCobranca");
    EXPECT_EQ(titulo[titulo.Count() - 1], "hibrido");
    EXPECT_EQ(Entrada(titulo, titulo.Count() - 1).TipoDoCampoJSON(), tpBoolean);

    EXPECT_EQ(Entrada(*MapaImpressaoBoleto, 0).NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(Entrada(*MapaImpressaoBoleto, 0).TipoDoCampoJSON(), tpInteger);

    // In the agreement list, "Conta" carries an integer type but neither an API column nor a
    // dataset column.
    const int conta = MapaConvenio->IndexOf("Conta");
    ASSERT_GE(conta, 0);
    EXPECT_EQ(Entrada(*MapaConvenio, conta).TipoDoCampoJSON(), tpInteger);
    EXPECT_EQ(Entrada(*MapaConvenio, conta).NomeColunaAPI(), "");
    EXPECT_EQ(Entrada(*MapaConvenio, conta).NomeColunaDataSet(), "");
    EXPECT_EQ((*MapaCedente)[0], "CedenteRazaoSocial");
    EXPECT_EQ((*MapaConta)[MapaConta->Count() - 1], "ContaImpressaoAtualizada");
}

TEST(MapaBoleto, UnloadReleasesEveryListAndLoadBuildsThemAgain)
{
    // Each global must come back as nullptr. The second call checks that releasing lists already
    // released does no harm.
    FinalizaMapasBoleto();
    EXPECT_EQ(MapaTituloBoleto, nullptr);
    EXPECT_EQ(MapaImpressaoBoleto, nullptr);
    EXPECT_EQ(MapaCedente, nullptr);
    EXPECT_EQ(MapaConta, nullptr);
    EXPECT_EQ(MapaConvenio, nullptr);
    FinalizaMapasBoleto();

    // Rebuilding restores the full counts, so later tests still find the maps loaded.
    InicializaMapasBoleto();
    ASSERT_NE(MapaTituloBoleto, nullptr);
    EXPECT_EQ(MapaTituloBoleto->Count(), 59);
    EXPECT_EQ(MapaConvenio->Count(), 15);
}

TEST(MapaBoleto, CriticalSectionFillsACacheLine)
{
    // The section is padded and aligned to 64 bytes, so it takes a whole cache line. TryEnter
    // followed by Leave checks that the shared section is free between tests and is left free.
    EXPECT_GE(sizeof(TFixCriticalSection), 64u);
    EXPECT_EQ(alignof(TFixCriticalSection), 64u);
    TFixCriticalSection& secao = SecaoCriticaUnidade();
    ASSERT_TRUE(secao.TryEnter());
    secao.Leave();
}

}  // namespace
