// Blocks, stored routines, logins and several connections on a real stand-in database: the
// effects the system relies on, read back with SQL and from a second connection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "oracle/Oracle.h"
#include "support/OracleFixture.h"

using oracle::Binds;
using oracle::Connection;
using oracle::Database;
using oracle::ParamMode;
using oracle::Row;

namespace {

// Shows a value in a failed expectation.
std::string Show(const Variant& v)
{
    // SQL nulls print as the word NULL, so rows compare as plain strings such as "2|NULL|NULL".
    return v.IsNull() ? "NULL" : v.AsString();
}

// SetUp creates KAVRO with this password, and Second reuses it. The login test relies on its other
// passwords not matching it.
const char* const kPassword = "s3nha-de-teste";

// SetUp runs this script once per test. Several tests depend on details of it: the NOT NULL on
// QUANTIDADE_RESGATADA makes the cut test fail, the sequence numbers preference rows from 1, and
// CLAUSULA_IN is a global temporary table that keeps rows across commits but only for the session
// that wrote them.
const char* const kTables = R"SQL(
CREATE TABLE KAVRO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, SIF NUMBER(6));
CREATE TABLE KAVRO_VEN.PEDIDO (
  SEQUENCIAL_PEDIDO NUMBER(10) PRIMARY KEY, CODIGO_EMPRESA NUMBER(4), FECHADO NUMBER(1) DEFAULT 0,
  REVALIDAR_PEDIDO NUMBER(1) DEFAULT 0, SITUACAO_PRODUCAO VARCHAR2(1), SEQUENCIAL_ROMANEIO NUMBER(10),
  ORDEM_CARREGAMENTO NUMBER(5));
CREATE TABLE KAVRO_VEN.ITEM_PEDIDO (
  SEQUENCIAL_ITEM_PEDIDO NUMBER(10) PRIMARY KEY, SEQUENCIAL_PEDIDO NUMBER(10), SEQUENCIAL_PRODUTO NUMBER(10),
  QUANTIDADE NUMBER(12,3), QUANTIDADE_RESGATADA NUMBER(12,3) NOT NULL, DATA_CORTE DATE, USUARIO_CORTE VARCHAR2(30));
CREATE TABLE KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE NUMBER(10) PRIMARY KEY, SEQUENCIAL_ITEM_PEDIDO NUMBER(10));
CREATE TABLE KAVRO_PCP.LOTE_ENTRADA (
  ID_LOTE_ENTRADA NUMBER(10) PRIMARY KEY, ID_ITEM_PEDIDO_LOTE NUMBER(10), CODIGO_SIF VARCHAR2(10),
  TIPO_DOCUMENTO VARCHAR2(2), NUMERO_DOCUMENTO NUMBER(10));
CREATE TABLE KAVRO.PREFERENCIA_USUARIO (
  ID_PREFERENCIA_USUARIO NUMBER(10) PRIMARY KEY, USERNAME VARCHAR2(30), FORM VARCHAR2(100), PREFERENCIA BLOB);
CREATE SEQUENCE KAVRO.SQ_PREFERENCIA_USUARIO;
CREATE GLOBAL TEMPORARY TABLE KAVRO.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER(15)) ON COMMIT PRESERVE ROWS;
CREATE TABLE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(4), DATA DATE, CHAVE VARCHAR2(60), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(30),
  DESCRICAO_ERRO VARCHAR2(4000));
)SQL";

// Each test builds its own temporary database and user and opens one connection. Tests that need
// to see what is committed open a second one.
class DatabaseTest : public ::testing::Test {
protected:
    std::unique_ptr<oracle::test::TempDatabase> temp;
    std::shared_ptr<Database> db;
    std::unique_ptr<Connection> conn;

    // A database of its own tables, so that each case shows the columns it relies on.
    void SetUp() override
    {
        temp = std::make_unique<oracle::test::TempDatabase>(false);
        // The database is held through a shared pointer taken from the temporary wrapper.
        // Connections and the code registry are reached through db.
        db = temp->Shared();
        // The user must exist before the script runs and before Connect, which logs in with the
        // same password.
        db->CreateUser("KAVRO", kPassword);
        db->RunScript(kTables);
        conn = db->Connect("KAVRO", kPassword);
    }

    void TearDown() override
    {
        // Resources are released in the reverse order of their creation: the connection first,
        // then the shared database, then its temporary wrapper.
        conn.reset();
        db.reset();
        temp.reset();
    }

    // Opens a separate session under the same user. It sees only committed rows and none of conn's
    // temporary-table rows.
    std::unique_ptr<Connection> Second() { return db->Connect("KAVRO", kPassword); }

    // Runs a query with no binds and renders each row as its values joined by '|', with nulls
    // shown as NULL.
    static std::vector<std::string> Lines(Connection& c, const std::string& sql)
    {
        Binds none;
        std::vector<std::string> out;
        for (const Row& row : c.Execute(sql, none).rows) {
            std::string line;
            for (const Variant& v : row) {
                // The separator goes only between values, so a one-column row has no '|'.
                line += (line.empty() ? "" : "|") + Show(v);
            }
            out.push_back(line);
        }
        return out;
    }

    static void Run(Connection& c, const std::string& sql, Binds binds = {}) { c.Execute(sql, binds); }

    // Returns the engine error the statement raised. If none is raised, it records a non-fatal
    // failure and returns a code-0 error, so the calling test continues and fails on its own
    // checks.
    static EDBEngineError Fail(Connection& c, const std::string& sql, Binds binds = {})
    {
        try {
            c.Execute(sql, binds);
        } catch (const EDBEngineError& e) {
            return e;
        }
        ADD_FAILURE() << "no error from: " << sql;
        return EDBEngineError(0, "");
    }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(DatabaseTest, LotStampingTouchesOnlyTheLotsOfTheCompanysSif)
{
    // The seed has one company with SIF 2345 and one order item with two lots. Lot 1 has
    // CODIGO_SIF '2345' and lot 2 has '9999'. The COMMIT inside the block makes the seed durable.
    Run(*conn, R"(BEGIN
 INSERT INTO KAVRO_FIS.EMPRESA VALUES (1, 2345);
 INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (10, 1);
 INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE_RESGATADA) VALUES (100, 10, 5, 0);
 INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE VALUES (1000, 100);
 INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE VALUES (1001, 100);
 INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (1, 1000, '2345');
 INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (2, 1001, '9999');
 COMMIT;
END;)");
    // The join keeps a lot only when TO_CHAR(E.SIF) equals LE.CODIGO_SIF. Here only lot 1
    // qualifies, so the loop updates one row.
    const std::string block =
        "BEGIN\n"
        "   FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA\n"
        "                 FROM KAVRO_FIS.EMPRESA E,\n"
        "                      KAVRO_VEN.PEDIDO P,\n"
        "                      KAVRO_VEN.ITEM_PEDIDO IP,\n"
        "                      KAVRO_VEN.ITEM_PEDIDO_LOTE IPL,\n"
        "                      KAVRO_PCP.LOTE_ENTRADA LE\n"
        "                WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
        "                  AND P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO\n"
        "                  AND IP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO\n"
        "                  AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE\n"
        "                  AND TO_CHAR(E.SIF) = LE.CODIGO_SIF\n"
        "                  AND IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\n"
        "                  AND IP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO)\n"
        "    LOOP\n"
        "      UPDATE KAVRO_PCP.LOTE_ENTRADA\n"
        "         SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,\n"
        "             NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO\n"
        "       WHERE ID_LOTE_ENTRADA = REG.ID_LOTE_ENTRADA;\n"
        "    END LOOP;\n"
        "END;";
    Run(*conn, block,
        Binds{{"SEQUENCIAL_PEDIDO", Variant(10LL)},
              {"SEQUENCIAL_PRODUTO", Variant(5LL)},
              {"TIPO_DOCUMENTO", Variant("CE")},
              {"NUMERO_DOCUMENTO", Variant(555LL)}});
    // Lot 2 keeps null document fields: the stamp did not touch the other SIF's lot.
    EXPECT_THAT(Lines(*conn,
                      "SELECT ID_LOTE_ENTRADA, TIPO_DOCUMENTO, NUMERO_DOCUMENTO FROM KAVRO_PCP.LOTE_ENTRADA "
                      "ORDER BY ID_LOTE_ENTRADA"),
                ElementsAre("1|CE|555", "2|NULL|NULL"));
}

TEST_F(DatabaseTest, PreferenceBlockInsertsOnceThenUpdates)
{
    // The block updates first and inserts only when SQL%ROWCOUNT is 0. The first run inserts using
    // NEXTVAL, and the second run finds the row and updates it.
    const std::string block =
        "BEGIN UPDATE KAVRO.PREFERENCIA_USUARIO SET PREFERENCIA = :PREFERENCIA WHERE USERNAME = USER AND FORM = "
        ":FORM;\n"
        " IF SQL%ROWCOUNT = 0 THEN\n"
        "  INSERT INTO KAVRO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA)\n"
        "  VALUES (KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA);\n"
        " END IF;\nEND;";
    Run(*conn, block,
        Binds{{"FORM", Variant("F_Lista")}, {"PREFERENCIA", Variant::FromBlob("[CB1]\r\nChecked=True\r\n")}});
    Run(*conn, block,
        Binds{{"FORM", Variant("F_Lista")}, {"PREFERENCIA", Variant::FromBlob("[CB1]\r\nChecked=False\r\n")}});
    // There is a single row, with ID 1 showing the sequence was drawn once, USER resolved to
    // KAVRO, and the second blob kept byte for byte, CR LF included.
    EXPECT_THAT(
        Lines(*conn, "SELECT ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA FROM KAVRO.PREFERENCIA_USUARIO"),
        ElementsAre("1|KAVRO|F_Lista|[CB1]\r\nChecked=False\r\n"));
}

TEST_F(DatabaseTest, OrderClosingRaisesTheValidationTextOrClosesAndCommits)
{
    oracle::Routine validate;
    validate.name = "KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO";
    validate.arguments = {{"P_SEQUENCIAL_PEDIDO", ParamMode::In}};
    validate.isFunction = true;
    validate.returns = oracle::DataType::Varchar2;
    // Order 1 gets a validation text and any other order gets null. The block turns a non-null
    // text into error -20001.
    validate.body = [](oracle::Call& call) {
        return call.args.at(0).AsInt64() == 1 ? Variant("Pedido sem itens") : Variant::Null();
    };
    db->Code().Register(validate);
    oracle::Routine distribute;
    distribute.name = "KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE";
    distribute.arguments = {{"P_SEQUENCIAL_PEDIDO", ParamMode::In}};
    // Registered with no body, this routine only records that it was called.
    db->Code().Register(distribute);
    Run(*conn, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (1, 1)");
    Run(*conn, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (2, 1)");
    conn->Commit();

    const std::string block =
        "DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO := KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO); "
        "IF V_ERRO IS NOT NULL THEN RAISE_APPLICATION_ERROR(-20001, V_ERRO); ELSE "
        "UPDATE KAVRO_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0, SITUACAO_PRODUCAO = :SITUACAO_PRODUCAO "
        "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; "
        "KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO); "
        "COMMIT; END IF; END;";
    // Order 1 fails with code 20001, and the message carries the ORA-20001 prefix in front of the
    // routine's text.
    EDBEngineError e =
        Fail(*conn, block, Binds{{"SEQUENCIAL_PEDIDO", Variant(1LL)}, {"SITUACAO_PRODUCAO", Variant("P")}});
    EXPECT_EQ(e.ErrorCode(), 20001);
    EXPECT_EQ(e.Message(), "ORA-20001: Pedido sem itens");
    Run(*conn, block, Binds{{"SEQUENCIAL_PEDIDO", Variant(2LL)}, {"SITUACAO_PRODUCAO", Variant("P")}});
    // Order 2's block commits, so a second session sees it closed with situation P, while order 1
    // is unchanged.
    auto other = Second();
    EXPECT_THAT(Lines(*other, "SELECT SEQUENCIAL_PEDIDO, FECHADO, SITUACAO_PRODUCAO FROM KAVRO_VEN.PEDIDO ORDER BY 1"),
                ElementsAre("1|0|NULL", "2|1|P"));
    // There is one distribution call in total: order 1's block raised before reaching it.
    EXPECT_EQ(db->Code().Calls("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE").size(), 1u);
}

TEST_F(DatabaseTest, FailedCutDisablesReplicationReRaisesAndUndoesTheBlock)
{
    // Both replication switches are registered without bodies, so the test can count how often
    // each is called.
    for (const char* name : {"KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE", "KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE"}) {
        oracle::Routine r;
        r.name = name;
        db->Code().Register(r);
    }
    // Item 4 starts with QUANTIDADE 10 and is committed, so no earlier work is open when the block
    // runs.
    Run(*conn,
        "INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE, QUANTIDADE_RESGATADA) VALUES (4, 10, "
        "0)");
    conn->Commit();
    // Setting the NOT NULL QUANTIDADE_RESGATADA to null raises ORA-01407. The inner handler
    // switches replication off and re-raises. The outer block has no handler, so the whole block
    // is undone, including the first UPDATE to 7, and its COMMIT never runs.
    EDBEngineError e =
        Fail(*conn,
             "BEGIN UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = :NOVA WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM;\n"
             "  BEGIN KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
             "    UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = :RESGATE, DATA_CORTE = SYSDATE, "
             "USUARIO_CORTE = USER\n"
             "     WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM;\n"
             "    KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
             "  EXCEPTION WHEN OTHERS THEN KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE; RAISE;\n"
             "  END;\n"
             "  COMMIT;\n"
             "END;",
             Binds{{"NOVA", Variant(7LL)}, {"ITEM", Variant(4LL)}, {"RESGATE", Variant::Null()}});
    EXPECT_EQ(e.ErrorCode(), 1407);  // cannot update to NULL
    // DISABLE is called exactly once, from the handler. The call after the failing UPDATE was
    // never reached.
    EXPECT_EQ(db->Code().Calls("KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE").size(), 1u);
    // QUANTIDADE is still 10, not 7, because the outer UPDATE was undone with the block.
    EXPECT_THAT(Lines(*conn, "SELECT QUANTIDADE FROM KAVRO_VEN.ITEM_PEDIDO"), ElementsAre("10"));
    EXPECT_FALSE(conn->InTransaction());
}

TEST_F(DatabaseTest, LoadingOrderCounterRunsInsideTheCallersTransaction)
{
    Run(*conn,
        "BEGIN INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES (1, 9, "
        "1);"
        " INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO) VALUES (2, 9, 2);"
        " INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO) VALUES (3, 9); COMMIT; END;");
    // This uncommitted update leaves a transaction open before the block runs. The block has no
    // COMMIT, so its work joins that transaction.
    Run(*conn, "UPDATE KAVRO_VEN.PEDIDO SET FECHADO = 1 WHERE SEQUENCIAL_PEDIDO = 1");
    // The cursor visits order 3 (null position), then order 2, then order 1, numbering them v = 1,
    // 2, 3. That gives 3→1, 2→2, 1→3.
    Run(*conn,
        "DECLARE v NUMBER := 1; BEGIN FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio ORDER BY ORDEM_CARREGAMENTO DESC) LOOP "
        "UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = v WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO; "
        "v := v + 1; END LOOP; END;",
        Binds{{"p_sequencial_romaneio", Variant(9LL)}});
    const char* order = "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAVRO_VEN.PEDIDO ORDER BY 1";
    // DESC puts the order without a position first.
    EXPECT_THAT(Lines(*conn, order), ElementsAre("1|3", "2|2", "3|1"));
    // The block neither committed nor ended the caller's transaction.
    EXPECT_TRUE(conn->InTransaction());
    auto other = Second();
    // The other session still sees the committed positions 1, 2 and null.
    EXPECT_THAT(Lines(*other, order), ElementsAre("1|1", "2|2", "3|NULL"));
    // The rollback undoes both the earlier FECHADO update and the block's renumbering.
    conn->Rollback();
    EXPECT_THAT(Lines(*conn, order), ElementsAre("1|1", "2|2", "3|NULL"));
}

TEST_F(DatabaseTest, RecoveryCursorOverATableFunctionRedeemsWhatIsAvailable)
{
    oracle::Routine stock;
    stock.name = "KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL";
    stock.arguments = {{"P_EMPRESA", ParamMode::In}, {"P_ALMOXARIFADO", ParamMode::In}, {"P_MATERIAL", ParamMode::In}};
    stock.tableColumns = {oracle::Column{"SEQUENCIAL_PRODUTO", oracle::DataType::Number},
                          oracle::Column{"QTDE_DISPONIVEL_PRODUCAO", oracle::DataType::Number}};
    // The table function returns one row per call: 4 available for product 5 and 50 for any other
    // product.
    stock.tableBody = [](oracle::Call& call) {
        long long product = call.args.at(2).AsInt64();
        return std::vector<Row>{{Variant(product), Variant(product == 5 ? 4LL : 50LL)}};
    };
    db->Code().Register(stock);
    // CLAUSULA_IN rows under key 19 select items 1 and 2. Being session-private, they are visible
    // to this connection's later cursor even after COMMIT.
    Run(*conn,
        "BEGIN INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "QUANTIDADE_RESGATADA) VALUES (1, 5, 10, 0);"
        " INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, "
        "QUANTIDADE_RESGATADA) VALUES (2, 6, 10, 0);"
        " INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (19, 1); INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) "
        "VALUES (19, 2);"
        " COMMIT; END;");
    // The cursor calls the table function once per item, with that item's product. It redeems the
    // smaller of the cut quantity and what is available: item 1 gets min(10, 4) = 4, and item 2
    // gets 10 because 50 ≥ 10.
    Run(*conn,
        "DECLARE\n"
        "  CURSOR C_ITEM_PEDIDO_ORIGEM IS\n"
        "    SELECT IP.SEQUENCIAL_ITEM_PEDIDO, IP.QUANTIDADE QTDE_CORTE, S.QTDE_DISPONIVEL_PRODUCAO DISPONIVEL_CAIXA\n"
        "      FROM KAVRO_VEN.ITEM_PEDIDO IP,\n"
        "           TABLE(KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(1, 0, IP.SEQUENCIAL_PRODUTO)) S\n"
        "     WHERE IP.SEQUENCIAL_ITEM_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 19);\n"
        "  V_QUANTIDADE NUMBER(15,3);\n"
        "BEGIN\n"
        "  FOR R IN C_ITEM_PEDIDO_ORIGEM LOOP\n"
        "    IF R.DISPONIVEL_CAIXA >= R.QTDE_CORTE THEN V_QUANTIDADE := R.QTDE_CORTE; ELSE V_QUANTIDADE := "
        "R.DISPONIVEL_CAIXA; END IF;\n"
        "    UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = V_QUANTIDADE WHERE SEQUENCIAL_ITEM_PEDIDO = "
        "R.SEQUENCIAL_ITEM_PEDIDO;\n"
        "  END LOOP;\n"
        "  COMMIT;\n"
        "END;");
    EXPECT_THAT(
        Lines(*conn, "SELECT SEQUENCIAL_ITEM_PEDIDO, QUANTIDADE_RESGATADA FROM KAVRO_VEN.ITEM_PEDIDO ORDER BY 1"),
        ElementsAre("1|4", "2|10"));
}

TEST_F(DatabaseTest, CommitInsideABlockEndsTheOpenTransactionAndLaterFailuresKeepIt)
{
    auto other = Second();
    Run(*conn, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    // The COMMIT inside the block also commits the earlier insert of 1. After it, inserting 3
    // succeeds, and inserting 1 again violates the primary key with ORA-00001, code 1.
    EDBEngineError e = Fail(*conn,
                            "BEGIN INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2); COMMIT;"
                            " INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (3);"
                            " INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1); END;");
    EXPECT_EQ(e.ErrorCode(), 1);
    // Only the work after the COMMIT, the insert of 3, is undone, so nothing remains open.
    EXPECT_FALSE(conn->InTransaction());
    // The other session sees 1 and 2, both committed by the block; 3 is absent.
    EXPECT_THAT(Lines(*other, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO ORDER BY 1"), ElementsAre("1", "2"));
}

TEST_F(DatabaseTest, FailedBlockInsideAnOpenTransactionLeavesTheEarlierWorkOpen)
{
    auto other = Second();
    Run(*conn, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    // The block's insert of 2 is undone when it raises. The earlier insert of 1 stays uncommitted
    // and invisible to the other session.
    Fail(*conn,
         "BEGIN INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2);"
         " RAISE_APPLICATION_ERROR(-20010, 'recusado'); END;");
    EXPECT_TRUE(conn->InTransaction());
    EXPECT_THAT(Lines(*conn, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), ElementsAre("1"));
    EXPECT_THAT(Lines(*other, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), IsEmpty());
    conn->Commit();
    EXPECT_THAT(Lines(*other, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), ElementsAre("1"));
    conn->Commit();  // nothing open: a no-op, as in Oracle
    // A rollback with nothing open must not fail either.
    conn->Rollback();
    // COMMIT and ROLLBACK inside a block are also accepted when no transaction is open.
    Run(*conn, "BEGIN COMMIT; ROLLBACK; END;");
}

TEST_F(DatabaseTest, StoredProcedureCallWithOutParameters)
{
    oracle::Routine history;
    history.name = "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
    history.arguments = {
        {"P_CODIGO_CLIENTE", ParamMode::In}, {"P_ATUALIZOU", ParamMode::InOut}, {"P_EMPRESA_LOCAL", ParamMode::In}};
    // The body runs on the calling connection, so its insert belongs to conn's transaction and is
    // visible to conn without a commit.
    history.body = [](oracle::Call& call) {
        Binds binds{{"C", call.args[0]}};
        call.connection.Execute("INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (:C)", binds);
        call.args[1] = Variant(1LL);
        return Variant();
    };
    db->Code().Register(history);
    // All three arguments are passed by name. Only P_ATUALIZOU is InOut, so it is the only one
    // expected to change.
    Binds params{{"P_CODIGO_CLIENTE", Variant(5LL)},
                 {"P_ATUALIZOU", Variant(0LL), ParamMode::InOut},
                 {"P_EMPRESA_LOCAL", Variant(1LL)}};
    oracle::CallProcedure(*conn, "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", params);
    EXPECT_EQ(params.Get("P_ATUALIZOU").AsInt64(), 1);
    // The row holds P_CODIGO_CLIENTE's value, read by the body from args[0].
    EXPECT_THAT(Lines(*conn, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), ElementsAre("5"));
}

TEST_F(DatabaseTest, LoginsGoThroughTheDictionary)
{
    struct Case {
        const char* user;
        const char* password;
    };
    // Three logins are tried: a wrong password, an unknown user, and a lower-case name with an
    // empty password. Each is expected to give the same code and text.
    for (const Case& c : {Case{"KAVRO", "senha-errada"}, Case{"NINGUEM", kPassword}, Case{"kavro", ""}}) {
        SCOPED_TRACE(c.user);
        try {
            auto bad = db->Connect(c.user, c.password);
            ADD_FAILURE() << "connected";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), 1017);
            EXPECT_EQ(e.Message(), "ORA-01017: invalid username/password; logon denied");
        }
    }
    db->CreateUser("REPRESENTANTE", "outra-senha");
    // A lower-case user name logs in, and USER reports the name in upper case.
    auto seller = db->Connect("representante", "outra-senha");
    EXPECT_THAT(Lines(*seller, "SELECT USER FROM DUAL"), ElementsAre("REPRESENTANTE"));
    // Each user gets its own Uid, and SELECT UID FROM DUAL returns that same number.
    EXPECT_NE(seller->Uid(), conn->Uid());
    EXPECT_THAT(Lines(*seller, "SELECT UID FROM DUAL"), ElementsAre(std::to_string(seller->Uid())));
}

TEST_F(DatabaseTest, RolePasswordIsChecked)
{
    db->CreateRole("KAVRO_USER", "papel_secreto");
    db->GrantRole("KAVRO_USER", "KAVRO");
    // The granted role is enabled with its correct password.
    Run(*conn, "SET ROLE KAVRO_USER IDENTIFIED BY papel_secreto");
    EDBEngineError e = Fail(*conn, "SET ROLE KAVRO_USER IDENTIFIED BY errada");
    // A wrong role password gives 1979, and the error text must not echo the password that was
    // given.
    EXPECT_EQ(e.ErrorCode(), 1979);
    EXPECT_EQ(e.Message().find("errada"), std::string::npos);  // never the password
    db->CreateUser("GERENTE", kPassword);
    auto seller = db->Connect("GERENTE", kPassword);
    // The right password is not enough for a user the role was never granted to: that gives 1924.
    EXPECT_EQ(Fail(*seller, "SET ROLE KAVRO_USER IDENTIFIED BY papel_secreto").ErrorCode(), 1924);  // not granted
}

TEST_F(DatabaseTest, SecondConnectionSeesOnlyCommittedRowsAndNotTheOthersTemporaryRows)
{
    auto other = Second();
    Run(*conn, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    EXPECT_THAT(Lines(*other, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), IsEmpty());
    conn->Commit();
    EXPECT_THAT(Lines(*other, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO"), ElementsAre("1"));

    Run(*conn, "INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (19, 100)");
    conn->Commit();
    // Both sessions write under the same key 19 and commit, yet each reads back only its own row
    // from the temporary table.
    Run(*other, "INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (19, 200)");
    other->Commit();
    EXPECT_THAT(Lines(*conn, "SELECT NUMERO FROM KAVRO.CLAUSULA_IN"), ElementsAre("100"));
    EXPECT_THAT(Lines(*other, "SELECT NUMERO FROM KAVRO.CLAUSULA_IN"), ElementsAre("200"));
}

TEST_F(DatabaseTest, SequenceValuesNeverRepeatAcrossConnectionsAndRollbacks)
{
    auto other = Second();
    std::vector<long long> drawn;
    // The draws alternate conn, other, conn. Each draw inserts with NEXTVAL, reads the value back
    // and rolls back. A rollback never returns a drawn number, so the final NEXTVAL is 4.
    for (int i = 0; i < 3; ++i) {
        Connection& c = i % 2 == 0 ? *conn : *other;
        Run(c,
            "INSERT INTO KAVRO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, FORM) VALUES "
            "(KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL, 'F')");
        Binds none;
        // MAX reads the row just inserted, because each earlier rollback left the table empty.
        drawn.push_back(c.Execute("SELECT MAX(ID_PREFERENCIA_USUARIO) FROM KAVRO.PREFERENCIA_USUARIO", none)
                            .rows.at(0)
                            .at(0)
                            .AsInt64());
        c.Rollback();
    }
    Binds none;
    drawn.push_back(
        conn->Execute("SELECT KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL FROM DUAL", none).rows.at(0).at(0).AsInt64());
    EXPECT_THAT(drawn, ElementsAre(1, 2, 3, 4));
}

TEST_F(DatabaseTest, WriterBehindAnOpenTransactionFailsInsteadOfHanging)
{
    auto other = Second();
    Run(*conn, "INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (1)");
    // The 30-second bound catches a writer that waits instead of failing.
    const auto start = std::chrono::steady_clock::now();
    // conn holds an uncommitted insert on the same table, and the test expects the other session's
    // write to fail with ORA-00054 rather than wait.
    EDBEngineError e = Fail(*other, "BEGIN INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2); COMMIT; END;");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(e.Message(), "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    // The failed block leaves the other session with no transaction open.
    EXPECT_FALSE(other->InTransaction());
    conn->Commit();
    // Once conn commits, the same block succeeds and both rows are committed.
    Run(*other, "BEGIN INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO) VALUES (2); COMMIT; END;");
    EXPECT_THAT(Lines(*conn, "SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO ORDER BY 1"), ElementsAre("1", "2"));
}

}  // namespace
