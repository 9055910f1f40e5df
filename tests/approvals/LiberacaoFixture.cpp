// The price-release world.
#include "LiberacaoFixture.h"

#include <gtest/gtest.h>

#include <cctype>

#include "DemoPackages.h"
#include "support/SearchDialogs.h"

namespace liberacaotest {

namespace {

// Activates every entity and adds price tables 3 and 4 of company 1 and table 6 of company 2. Each
// table gets payment condition 1, and tables 3 and 6 also get agent 21. It adds product 2 "1002"
// and, for table 3 and product 1, a price of 100 at cost 60.
const char* const kMundo = R"SQL(
UPDATE KAVRO_VEN.ENTIDADE SET ATIVA = 1;
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, VARIACAO_UNIDADE_VENDIDA, CANCELADO) VALUES (3, 1, 300, 'Tabela Atacado', 'CA', 0, 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, VARIACAO_UNIDADE_VENDIDA, CANCELADO) VALUES (4, 1, 400, 'Tabela por Quantidade', 'CA', 1, 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, VARIACAO_UNIDADE_VENDIDA, CANCELADO) VALUES (6, 2, 300, 'Tabela Beta', 'CA', 0, 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (3, 1);
INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (4, 1);
INSERT INTO KAVRO_VEN.TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) VALUES (6, 1);
INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (3, 21);
INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (6, 21);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (2, '1002', 'Alcatra resfriada');
INSERT INTO KAVRO_VEN.V_TABELA_PRECO_VARIACAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, PRECO_CUSTO, VARIACAO_UNIDADE_VENDIDA) VALUES (3, 1, 100, 60, 0);
COMMIT;
)SQL";

}  // namespace

void LiberacaoTest::SetUp()
{
    PedidosTest::SetUp();
    // Runs after the order world's set-up, because kMundo updates its entities and refers to its
    // product 1 and condition 1 without inserting them.
    Executa(kMundo);
    host::RegisterDemoPriceReleasePackages(Db());
    oracle::StoredCode& code = Db().Code();
    // A copy of the registered routine gets a new body and is registered again. The copy keeps the
    // routine's declared parameters.
    oracle::Routine minimo = *code.Find("KAVRO_VEN.PKG_TABELA_PRECO.PRECO_MINIMO");
    minimo.body = [this](oracle::Call& call) {
        // The second argument is the product key. A product missing from precoMinimo answers 0.
        auto it = precoMinimo.find(call.args.at(1).AsFloat());
        return Variant(it == precoMinimo.end() ? 0.0 : it->second);
    };
    code.Register(minimo);
    // Keeps only the decimal digits. For example, "11.000.000/0001-11" gives "11000000000111", and
    // text without a digit gives NULL.
    code.Register(oracle::Function("KAVRO.SO_NUMERO", {oracle::In("P_TEXTO", oracle::DataType::Varchar2)},
                                   oracle::DataType::Varchar2, [](oracle::Call& call) {
                                       std::string digitos;
                                       for (char c : VarToStr(call.args.at(0))) {
                                           // The cast to unsigned char keeps std::isdigit defined
                                           // for characters above 127.
                                           if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
                                               digitos += c;
                                           }
                                       }
                                       return digitos.empty() ? Variant::Null() : Variant(digitos);
                                   }));
    // Both the fixture's pointer and the global are set. TearDown frees the list through the
    // global.
    lista = NewForm<TF_LiberacaoPreco>(Application);
    F_LiberacaoPreco = lista;
}

void LiberacaoTest::ConferePesquisas(FormDriver& d, const std::vector<Pesquisa>& pesquisas)
{
    for (const Pesquisa& p : pesquisas) {
        SCOPED_TRACE(p.campo);
        searchtest::SeenSearch vista;
        modals.On("TF_PesquisaGlobal5", searchtest::Cancel(&vista));
        d.Focus(p.campo).Key("F3");
        // Each search is expected to show five statement lines, and the case's condition is looked
        // for in the second.
        ASSERT_EQ(vista.sql.size(), 5U);
        EXPECT_NE(vista.sql[1].find(p.condicao), std::string::npos) << vista.sql[1];
        EXPECT_EQ(vista.binds, p.binds);
        EXPECT_EQ(vista.rows, p.linhas);
    }
}

void LiberacaoTest::TearDown()
{
    // Frees the list only if the global is still set.
    if (F_LiberacaoPreco != nullptr) {
        F_LiberacaoPreco->Free();
    }
    PedidosTest::TearDown();
}

void LiberacaoTest::Faixa(double minimo, double maximo, const std::string& tipo)
{
    // The counter runs across every call in the process, not per test, so band ids never repeat
    // within a run.
    static int id = 0;
    ++id;
    Executa(
        "INSERT INTO KAVRO_VEN.FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, "
        "PERCENTUAL_MAXIMO, TIPO_FAIXA) VALUES (" +
        std::to_string(id) + ", " + std::to_string(minimo) + ", " + std::to_string(maximo) + ", '" + tipo +
        "');\nINSERT INTO KAVRO_VEN.FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (" +
        std::to_string(id) + ", ' VEND1 ');");
}

void LiberacaoTest::Permissao(bool permite)
{
    // Changes only VEND1's row.
    Executa(std::string("UPDATE KAVRO_RH.FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = ") + (permite ? "1" : "0") +
            " WHERE USERNAME = 'VEND1';");
}

pedidostest::Linhas LiberacaoTest::Liberacoes(const std::string& colunas)
{
    // The columns are pasted into the SQL text as given, so a caller may pass expressions as well
    // as column names.
    return Consulta("SELECT " + colunas + " FROM KAVRO_VEN.LIBERACAO_PRECO ORDER BY ID_LIBERACAO_PRECO");
}

}  // namespace liberacaotest
