// The demo stand-ins of the host's stored code: session state per connection, the rights read
// for the connected user, the NLS settings, and the helpers' texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeConnection.h"
#include "oracle/DemoPackages.h"

using namespace plsqltest;
using oracle::Binds;

namespace {

// Fixture giving each test a fresh recording connection whose database has the demo routines
// registered before the test body runs.
class DemoPackagesTest : public ::testing::Test {
protected:
    FakeConnection conn;
    // Routines are registered on the connection's shared database, so a second connection pointed
    // at the same database reaches the same routines.
    void SetUp() override { oracle::RegisterDemoPackages(*conn.db); }

    Variant Call(FakeConnection& c, const std::string& name, std::vector<Variant> args = {})
    {
        // Goes through the database's stored-code registry, so the name is looked up without
        // regard to case and each call is also recorded with the connection's user.
        return c.db->code.Invoke(name, c, args);
    }
};

TEST_F(DemoPackagesTest, SessionCompanyBelongsToItsConnection)
{
    FakeConnection other;
    // The second connection shares the database and its routines but keeps its own session state
    // map, which is what makes the company belong to one connection.
    other.db = conn.db;
    EXPECT_TRUE(Call(conn, "KAVRO.PKG_KAVRO.Get_Empresa").IsNull());
    Call(conn, "KAVRO.PKG_KAVRO.SET_EMPRESA", {Variant(3LL)});
    // The lower-case name reaches the same routine, so lookup ignores case.
    EXPECT_EQ(Call(conn, "kavro.pkg_kavro.get_empresa"), Variant(3LL));
    EXPECT_TRUE(Call(other, "KAVRO.PKG_KAVRO.GET_EMPRESA").IsNull());
}

TEST_F(DemoPackagesTest, RightsAreReadForTheConnectedUser)
{
    // The NO_DELETE query gets the single value 1; every other statement gets a query result with
    // column N and no rows.
    conn.respond = [](const std::string& sql, const Binds&) {
        return sql.find("NO_DELETE") != std::string::npos ? Value(Variant(1LL)) : Rows({"N"}, {});
    };
    EXPECT_EQ(Call(conn, "KAVRO.PKG_KAVRO.GET_NO_DELETE"), Variant(1LL));
    EXPECT_TRUE(Call(conn, "KAVRO.PKG_KAVRO.GET_NO_INSERT").IsNull());  // no row: the callers' NVL gives 0
    // The right is read for the session's USER, with no bound user name.
    EXPECT_EQ(conn.sent.back().sql, "SELECT NO_INSERT FROM KAVRO.DIREITO_USUARIO WHERE USERNAME = USER");
}

TEST_F(DemoPackagesTest, NlsParametersAreTheLibrarysFormats)
{
    // Starts from the opposite settings, so each of the three fields must be written by the
    // routine.
    conn.NlsSettings() = oracle::Nls{"YYYY-MM-DD", '.', ','};
    Call(conn, "KAVRO.SET_NLS_PARAMETERS");
    EXPECT_EQ(conn.NlsSettings().dateFormat, "DD/MM/YYYY");
    EXPECT_EQ(conn.NlsSettings().decimalSeparator, ',');
    EXPECT_EQ(conn.NlsSettings().groupSeparator, '.');
}

TEST_F(DemoPackagesTest, HelperTexts)
{
    struct Case {
        const char* routine;
        Variant in;
        Variant out;
    };
    // SO_NUMERO keeps only the digits and gives NULL when none remain or the input is NULL;
    // MENSAGEM_ERRO takes the text of an ORA-20001 line, maps ORA-00001 to a fixed text and passes
    // other texts through unchanged.
    const Case cases[] = {
        {"KAVRO.SO_NUMERO", Variant("12.345.678/0001-90"), Variant("12345678000190")},
        {"KAVRO.SO_NUMERO", Variant("sem dígitos"), Variant::Null()},
        {"KAVRO.SO_NUMERO", Variant::Null(), Variant::Null()},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("ORA-20001: Pedido sem itens\nORA-06512: at line 1"),
         Variant("Pedido sem itens")},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("ORA-00001: unique constraint (KAVRO.PK) violated"),
         Variant("Registro já cadastrado.")},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("Extensão de arquivo não suportada!"),
         Variant("Extensão de arquivo não suportada!")},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("ORA-00942: table or view does not exist"),
         Variant("ORA-00942: table or view does not exist")},
    };
    for (const Case& c : cases) {
        // A failing case is reported with its input text.
        SCOPED_TRACE(c.in.AsString());
        EXPECT_EQ(Call(conn, c.routine, {c.in}), c.out);
    }
}

TEST_F(DemoPackagesTest, AccountingInconsistenciesMoveFromTheSessionToTheList)
{
    Call(conn, "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA");
    Call(conn, "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA");
    // Together the two calls send one copy and two clears, in this order; no COMMIT marker
    // appears, so neither routine commits.
    EXPECT_THAT(conn.Log(),
                ::testing::ElementsAre(
                    "INSERT INTO KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, "
                    "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
                    "DOCUMENTO, DESCRICAO_ERRO FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE",
                    "DELETE FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE", "DELETE FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE"));
}

TEST_F(DemoPackagesTest, PreAuthorisationIsRecordedOncePerOrder)
{
    long long existing = 0;
    // Statements that start with UPDATE report `existing` changed rows and all others report 1, so
    // the first call's UPDATE matches nothing and the second call's matches one row.
    conn.respond = [&existing](const std::string& sql, const Binds&) {
        return Changed(sql.rfind("UPDATE", 0) == 0 ? existing : 1);
    };
    Call(conn, "KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", {Variant(77LL)});
    existing = 1;
    Call(conn, "KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", {Variant(77LL)});
    // The first call sends an UPDATE and, finding no row, an INSERT; the second call sends only
    // the UPDATE, so an order is inserted once.
    ASSERT_EQ(conn.sent.size(), 3u);
    EXPECT_EQ(conn.sent[1].sql.rfind("INSERT INTO KAVRO_VEN.PRE_AUTORIZACAO_PEDIDO", 0), 0u);
    // The order number is bound under the name P.
    EXPECT_EQ(conn.sent[1].binds.Get("P"), Variant(77LL));
    EXPECT_EQ(conn.sent[2].sql.rfind("UPDATE", 0), 0u);
}

TEST(DemoObjectsScript, HoldsTheRightsTableAndTheDemoUsersRights)
{
    // The script is only searched for the rights table and one rights row.
    const std::string& script = oracle::DemoObjectsScript();
    EXPECT_NE(script.find("CREATE TABLE KAVRO.DIREITO_USUARIO ("), std::string::npos);
    EXPECT_NE(script.find("VALUES ('CONSULTA', 1, 1, 1);"), std::string::npos);
}

}  // namespace
