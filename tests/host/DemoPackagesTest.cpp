// The host's demo stand-ins on the demo objects of a schema database: session state per
// connection, the rights read for the connected user, the NLS settings, the helpers' texts and
// the rows the stand-ins write.
#include <gtest/gtest.h>

#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "support/OracleFixture.h"

namespace {

using oracle::Binds;
using oracle::test::RowsAsText;
using Texts = std::vector<std::vector<std::string>>;

class DemoPackagesTest : public oracle::test::OracleTest {
protected:
    void SetUp() override
    {
        OracleTest::SetUp();
        host::InstallDemoObjects(Db(), KAVRO_SCHEMA_DIR);
        host::RegisterDemoPackages(Db());
    }

    // Runs the statement on the given connection and returns its rows as text, with NULL values
    // shown as "NULL".
    Texts Rows(oracle::Connection& c, const std::string& sql, Binds binds = {})
    {
        return RowsAsText(c.Execute(sql, binds));
    }
};

TEST_F(DemoPackagesTest, SessionCompanyAndNlsBelongToTheirConnection)
{
    Binds company{{"empresa", Variant(3LL)}};
    // The company is set on the default connection only, so another connection as KAVRO reads
    // NULL.
    Conn().Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;", company);
    EXPECT_EQ(Rows(Conn(), "SELECT KAVRO.PKG_KAVRO.Get_Empresa E FROM DUAL"), (Texts{{"3"}}));
    auto other = Db().ConnectAs("KAVRO");
    EXPECT_EQ(Rows(*other, "SELECT KAVRO.PKG_KAVRO.Get_Empresa E FROM DUAL"), (Texts{{"NULL"}}));

    // Before the call the settings are ISO dates with "." as the decimal separator; the procedure
    // sets DD/MM/YYYY, "," for decimals and "." for grouping. The block's leading space is
    // accepted.
    Conn().NlsSettings() = oracle::Nls{"YYYY-MM-DD", '.', ','};
    Conn().Execute(" BEGIN KAVRO.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(Conn().NlsSettings().dateFormat, "DD/MM/YYYY");
    EXPECT_EQ(Conn().NlsSettings().decimalSeparator, ',');
    EXPECT_EQ(Conn().NlsSettings().groupSeparator, '.');
}

TEST_F(DemoPackagesTest, RightsAreThoseOfTheConnectedUser)
{
    const std::string rights =
        "SELECT NVL(kavro.pkg_kavro.get_NO_INSERT,0) NO_INSERT, NVL(kavro.pkg_kavro.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(kavro.pkg_kavro.get_NO_DELETE,0) NO_DELETE from DUAL";
    // The owner has no restriction, CONSULTA has all three, and VENDEDOR is only refused deletes.
    EXPECT_EQ(Rows(Conn(), rights), (Texts{{"0", "0", "0"}}));
    EXPECT_EQ(Rows(*Db().ConnectAs("CONSULTA"), rights), (Texts{{"1", "1", "1"}}));
    EXPECT_EQ(Rows(*Db().ConnectAs("VENDEDOR"), rights), (Texts{{"0", "0", "1"}}));
    // A user without a row gets NULL, which the callers' NVL turns into 0.
    auto newcomer = Db().ConnectAs("NOVATO");
    EXPECT_EQ(Rows(*newcomer, "SELECT KAVRO.PKG_KAVRO.GET_NO_DELETE FROM DUAL"), (Texts{{"NULL"}}));
    EXPECT_EQ(Rows(*newcomer, rights), (Texts{{"0", "0", "0"}}));
    // The demo users have no password until the installation sets one.
    EXPECT_THROW(Db().Connect("VENDEDOR", "qualquer"), EDBEngineError);
}

TEST_F(DemoPackagesTest, HelperTexts)
{
    struct Case {
        const char* routine;
        Variant in;
        const char* out;
    };
    const Case cases[] = {
        {"KAVRO.SO_NUMERO", Variant("12.345.678/0001-90"), "12345678000190"},
        {"KAVRO.SO_NUMERO", Variant("sem dígitos"), "NULL"},
        {"KAVRO.SO_NUMERO", Variant::Null(), "NULL"},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("ORA-20001: Pedido sem itens\nORA-06512: at line 1"),
         "Pedido sem itens"},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("ORA-00001: unique constraint (KAVRO.PK) violated"),
         "Registro já cadastrado."},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("Extensão de arquivo não suportada!"),
         "Extensão de arquivo não suportada!"},
        {"KAVRO.PKG_ERRO.MENSAGEM_ERRO", Variant("ORA-00942: table or view does not exist"),
         "ORA-00942: table or view does not exist"},
    };
    // SO_NUMERO keeps only the digits and gives NULL when none remain or the input is Null.
    // MENSAGEM_ERRO strips the ORA-20001 prefix and the stack line that follows, maps ORA-00001 to
    // a fixed message, and returns other ORA errors and plain texts unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.AsString());
        EXPECT_EQ(Rows(Conn(), std::string("SELECT ") + c.routine + "(:1) FROM DUAL", Binds{{"1", c.in}}),
                  (Texts{{c.out}}));
    }
}

TEST_F(DemoPackagesTest, AccountingInconsistenciesMoveFromTheSessionToTheListAndAreCleared)
{
    Binds company{{"empresa", Variant(3LL)}};
    // The pending row takes the session's company through GET_EMPRESA, which is why the company is
    // set first.
    Conn().Execute("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;", company);
    Conn().Execute(
        "INSERT INTO KAVRO_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, CHAVE, DESCRICAO_ERRO) "
        "VALUES (KAVRO.PKG_KAVRO.GET_EMPRESA, 'K9', 'Lançamento sem conta')");
    // grava_inconsistencia moves the pending rows into the list, leaving the pending table empty.
    Conn().Execute("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(Rows(Conn(),
                   "select i.codigo_empresa, i.chave, substr(i.descricao_erro, 1, 250) descricao "
                   "from kavro_fis.inconsistencia_contabilizacao i"),
              (Texts{{"3", "K9", "Lançamento sem conta"}}));
    EXPECT_EQ(Rows(Conn(), "SELECT COUNT(*) FROM KAVRO_FIS.INCONSISTENCIA_PENDENTE"), (Texts{{"0"}}));
    // zera_inconsistencia and the DELETE run together in one block, and the list ends empty.
    Conn().Execute(
        "BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(Rows(Conn(), "select count(*) from kavro_fis.inconsistencia_contabilizacao"), (Texts{{"0"}}));
}

TEST_F(DemoPackagesTest, PreAuthorisationIsRecordedOncePerOrderAndSeenOnceCommitted)
{
    const std::string block =
        "begin kavro_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); commit; end;";
    Binds order{{"p_sequencial_pedido", Variant(77LL)}};
    // The block runs twice for order 77. The second connection sees only committed data and finds
    // a single row with 100 percent.
    Conn().Execute(block, order);
    Conn().Execute(block, order);
    auto other = Db().ConnectAs("KAVRO");
    EXPECT_EQ(
        Rows(*other, "SELECT SEQUENCIAL_PEDIDO, PERCENTUAL_PRE_AUTORIZACAO FROM KAVRO_VEN.PRE_AUTORIZACAO_PEDIDO"),
        (Texts{{"77", "100"}}));
}

}  // namespace
