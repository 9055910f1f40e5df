// The block interpreter against a recording connection: the exact statements and binds each
// block sends, the stored routines it calls, and the transaction rules of a block as one statement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeConnection.h"
#include "plsql/Runner.h"

using namespace plsqltest;
using oracle::Argument;
using oracle::Binds;
using oracle::Function;
using oracle::In;
using oracle::ParamMode;
using oracle::Procedure;
using oracle::Result;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class BlockTest : public ::testing::Test {
protected:
    FakeConnection conn;

    void SetUp() override
    {
        // Registers the procedures that take no arguments. They are registered in upper case, but
        // the tests write them in mixed or lower case and CallNames reports them in upper case, so
        // the name lookup does not depend on case.
        for (const char* name :
             {"KAVRO.SET_NLS_PARAMETERS", "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
              "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", "KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE",
              "KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE"}) {
            conn.db->code.Register(Procedure(name));
        }
        // SET_EMPRESA takes exactly one In argument, so the compile test's call that passes none
        // is rejected with PLS-00306.
        conn.db->code.Register(Procedure("KAVRO.PKG_KAVRO.SET_EMPRESA", {In("EMPRESA")}));
        conn.db->code.Register(
            Procedure("KAVRO_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", {In("P_SEQUENCIAL_PEDIDO")}));
        conn.db->code.Register(Procedure("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", {In("P_PEDIDO")}));
        // VALIDAR_PEDIDO is a function, so calling it as a statement gives PLS-00221. Used inside
        // an expression, it is not run through this callback. The block sends SELECT ... FROM DUAL
        // to the connection instead, so in the validation test it never shows up in Calls().
        conn.db->code.Register(Function("KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", {In("P_PEDIDO")},
                                        oracle::DataType::Number, [](oracle::Call&) { return Variant::Null(); }));
    }

    // Binds is passed by non-const reference so that values the block writes back to Out and InOut
    // binds are visible to the test once the call returns.
    Result Run(const std::string& block, Binds& binds) { return oracle::plsql::RunBlock(conn, block, binds); }
    // This overload is for blocks without binds. It needs a local empty Binds because the other
    // overload cannot take a temporary.
    Result Run(const std::string& block)
    {
        Binds none;
        return Run(block, none);
    }

    // Runs a block that must fail and gives the error.
    EDBEngineError Fail(const std::string& block, Binds binds = {})
    {
        // Returns a copy of the caught error. If the block succeeds, ADD_FAILURE records a
        // non-fatal failure and execution falls through to the dummy return.
        try {
            Run(block, binds);
        } catch (const EDBEngineError& e) {
            return e;
        }
        ADD_FAILURE() << "the block ran without an error";
        // The dummy error has code 0 and an empty message, so any check the caller makes on it
        // also fails.
        return EDBEngineError(0, "");
    }

    // Gives the names of the recorded routine calls in the order they were made, as they were
    // registered, whatever case the block used.
    std::vector<std::string> CallNames() const
    {
        std::vector<std::string> out;
        for (const oracle::RecordedCall& c : conn.db->code.Calls()) {
            out.push_back(c.name);
        }
        return out;
    }
};

// A block whose only statement is a call to a registered procedure reaches the code catalog and
// sends no SQL. The three blocks also show that a leading space, doubled spaces, a lower-case name
// and no space before END are all accepted.
TEST_F(BlockTest, CallsOfTheSessionPackagesSendNoSql)
{
    Binds binds{{"empresa", Variant(3LL)}};
    Run("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;", binds);
    Run(" BEGIN KAVRO.SET_NLS_PARAMETERS; END;");
    Run("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");

    EXPECT_THAT(CallNames(), ElementsAre("KAVRO.PKG_KAVRO.SET_EMPRESA", "KAVRO.SET_NLS_PARAMETERS",
                                         "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"));
    // The first recorded call carries the value bound to :empresa, 3, as its first argument.
    EXPECT_EQ(conn.db->code.Calls()[0].args.at(0), Variant(3LL));
    EXPECT_TRUE(conn.sent.empty());
}

// The call goes to the catalog and does not appear in Log(). The DELETE is sent as a single line
// without its trailing semicolon, joined from the two pieces of the literal.
TEST_F(BlockTest, DmlInsideABlockReachesTheTranslatorAsWritten)
{
    Run("BEGIN  KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_THAT(conn.Log(), ElementsAre("DELETE KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    EXPECT_THAT(CallNames(), ElementsAre("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"));
}

TEST_F(BlockTest, CommitInsideALowerCaseBlockEndsTheTransaction)
{
    // Executing this first opens a transaction, so the block begins with SAVEPOINT PLSQL_BLOCK_1.
    // The procedure call sends nothing, and the COMMIT appears in the log as "<COMMIT>".
    conn.Execute("UPDATE T SET A = 1");
    Binds binds{{"p_sequencial_pedido", Variant(77LL)}};
    Run("begin kavro_ven.pkg_pedido.atualiza_perc_pre_autorizacao(:p_sequencial_pedido); commit; end;", binds);
    EXPECT_THAT(conn.Log(), ElementsAre("UPDATE T SET A = 1", "SAVEPOINT PLSQL_BLOCK_1", "<COMMIT>"));
    EXPECT_FALSE(conn.InTransaction());
}

// A cursor FOR loop sends its query once. It then runs the UPDATE once for each fetched row, with
// REG.ID_LOTE_ENTRADA replaced by a generated bind.
TEST_F(BlockTest, CursorLoopBindsEachRecordFieldAndReadsTheRowsOnce)
{
    const std::string block =
        "BEGIN\n"
        "   FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA\n"
        "                 FROM KAVRO_PCP.LOTE_ENTRADA LE\n"
        "                WHERE LE.CODIGO_SIF = :SEQUENCIAL_PEDIDO)\n"
        "   LOOP\n"
        "      UPDATE KAVRO_PCP.LOTE_ENTRADA\n"
        "         SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,\n"
        "             NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO\n"
        "       WHERE ID_LOTE_ENTRADA = REG.ID_LOTE_ENTRADA;\n"
        "   END LOOP;\n"
        "END;";
    // Every statement that begins with SELECT gets two rows, 5 and 9. Everything else reports one
    // changed row.
    conn.respond = [](const std::string& sql, const Binds&) {
        if (sql.rfind("SELECT", 0) == 0) {
            return Rows({"ID_LOTE_ENTRADA"}, {{Variant(5LL)}, {Variant(9LL)}});
        }
        return Changed(1);
    };
    Binds binds{
        {"SEQUENCIAL_PEDIDO", Variant(10LL)}, {"TIPO_DOCUMENTO", Variant("C")}, {"NUMERO_DOCUMENTO", Variant(123LL)}};
    Result r = Run(block, binds);

    // 3 = one SELECT + one UPDATE per fetched row. The query is sent without its surrounding
    // parentheses, with its inline comment and its :SEQUENCIAL_PEDIDO bind kept as written.
    ASSERT_EQ(conn.sent.size(), 3u);
    EXPECT_EQ(conn.sent[0].sql,
              "SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA\n"
              "                 FROM KAVRO_PCP.LOTE_ENTRADA LE\n"
              "                WHERE LE.CODIGO_SIF = :SEQUENCIAL_PEDIDO");
    EXPECT_EQ(conn.sent[0].binds.Get("SEQUENCIAL_PEDIDO"), Variant(10LL));
    const std::string update =
        "UPDATE KAVRO_PCP.LOTE_ENTRADA\n"
        "         SET TIPO_DOCUMENTO = :TIPO_DOCUMENTO,\n"
        "             NUMERO_DOCUMENTO = :NUMERO_DOCUMENTO\n"
        "       WHERE ID_LOTE_ENTRADA = :PLSQL_V1";
    EXPECT_EQ(conn.sent[1].sql, update);
    EXPECT_EQ(conn.sent[2].sql, update);
    // PLSQL_V1 takes each row's value in fetch order: 5 on the first UPDATE, 9 on the second. The
    // block's own binds are passed through unchanged on every pass.
    EXPECT_EQ(conn.sent[1].binds.Get("PLSQL_V1"), Variant(5LL));
    EXPECT_EQ(conn.sent[2].binds.Get("PLSQL_V1"), Variant(9LL));
    EXPECT_EQ(conn.sent[2].binds.Get("TIPO_DOCUMENTO"), Variant("C"));
    EXPECT_EQ(conn.sent[2].binds.Get("NUMERO_DOCUMENTO"), Variant(123LL));
    EXPECT_EQ(conn.sent[1].binds.Find("SEQUENCIAL_PEDIDO"), nullptr);  // only what the statement uses
    // Both UPDATEs reported 1, so the result is 1 rather than 2: the block's count is that of a
    // single statement, not the sum over the loop.
    EXPECT_EQ(r.rowsAffected, 1);
    EXPECT_TRUE(conn.InTransaction());  // no COMMIT: the caller's autocommit decides
}

// The assignment from the function is sent as SELECT ... FROM DUAL. The IF condition is sent as a
// SELECT CASE with V_ERRO bound as PLSQL_V1. The block runs once with a validation text and once
// with NULL.
TEST_F(BlockTest, ValidationTextRaisesTheApplicationErrorAndChangesNothing)
{
    const std::string block =
        "DECLARE V_ERRO VARCHAR2(250); BEGIN V_ERRO := KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO); "
        "IF V_ERRO IS NOT NULL THEN RAISE_APPLICATION_ERROR(-20001, V_ERRO); ELSE "
        "UPDATE KAVRO_VEN.PEDIDO SET FECHADO = 1, REVALIDAR_PEDIDO = 0, SITUACAO_PRODUCAO = :SITUACAO_PRODUCAO "
        "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; "
        "KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE(:SEQUENCIAL_PEDIDO); "
        "COMMIT; END IF; END;";
    Binds binds{{"SEQUENCIAL_PEDIDO", Variant(8LL)}, {"SITUACAO_PRODUCAO", Variant("P")}};
    // validation is what the function query returns. A non-null value makes the block raise.
    struct Case {
        const char* name;
        Variant validation;
    };
    for (const Case& c : {Case{"invalid order", Variant("Pedido sem itens")}, Case{"valid order", Variant::Null()}}) {
        SCOPED_TRACE(c.name);
        // Clears the statements and calls so each case checks only its own traffic. The
        // connection's transaction state is not reset here.
        conn.sent.clear();
        conn.db->code.ClearCalls();
        Variant validation = c.validation;
        // validation is captured by value because conn keeps this callback after the loop
        // iteration that made it has ended.
        conn.respond = [validation](const std::string& sql, const Binds& b) {
            if (sql.rfind("SELECT KAVRO_VEN", 0) == 0) {
                return Value(validation);
            }
            if (sql.rfind("SELECT CASE", 0) == 0) {
                // Answers the IS NOT NULL condition with 1 when PLSQL_V1 is non-null and with 0
                // otherwise.
                return Value(Variant(static_cast<long long>(!b.Get("PLSQL_V1").IsNull())));
            }
            return Changed(1);
        };
        // RAISE_APPLICATION_ERROR(-20001, ...) surfaces as the positive code 20001, with
        // "ORA-20001: " put in front of the text. Only the two queries are sent: no UPDATE, no
        // COMMIT and no procedure call.
        if (!c.validation.IsNull()) {
            EDBEngineError e = Fail(block, binds);
            EXPECT_EQ(e.ErrorCode(), 20001);
            EXPECT_EQ(e.Message(), "ORA-20001: Pedido sem itens");
            EXPECT_THAT(conn.Log(),
                        ElementsAre("SELECT KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(:SEQUENCIAL_PEDIDO) FROM DUAL",
                                    "SELECT CASE WHEN :PLSQL_V1 IS NOT NULL THEN 1 ELSE 0 END FROM DUAL"));
            EXPECT_EQ(conn.sent[1].binds.Get("PLSQL_V1"), Variant("Pedido sem itens"));
        } else {
            // The four statements are the function query, the CASE query, the UPDATE and <COMMIT>.
            // No SAVEPOINT comes first, so no transaction was open when this case began.
            // GERA_PEDIDO_DISTRIBUICAO_REDE goes to the catalog, and VALIDAR_PEDIDO never does.
            Run(block, binds);
            ASSERT_EQ(conn.sent.size(), 4u);
            EXPECT_THAT(conn.sent[2].sql, HasSubstr("SET FECHADO = 1"));
            EXPECT_EQ(conn.sent[3].sql, "<COMMIT>");
            EXPECT_THAT(CallNames(), ElementsAre("KAVRO_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE"));
        }
    }
}

// The inner handler calls DISABLE_REPLICATION_MODE and re-raises. The outer block has no handler,
// so the error leaves the block and its COMMIT is never reached.
TEST_F(BlockTest, NestedHandlerRunsItsCleanUpReRaisesAndTheBlockIsUndone)
{
    // Only the second UPDATE, the one that names QUANTIDADE_RESGATADA, throws. The first UPDATE
    // succeeds and opens the transaction.
    conn.respond = [](const std::string& sql, const Binds&) -> Result {
        if (sql.find("QUANTIDADE_RESGATADA") != std::string::npos) {
            throw EDBEngineError(1400, "ORA-01400: cannot insert NULL into (\"KAVRO_VEN\".\"ITEM_PEDIDO\".\"X\")");
        }
        return Changed(1);
    };
    EDBEngineError e = Fail(
        "BEGIN UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE = :NOVA WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM;\n"
        "  BEGIN KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE;\n"
        "    UPDATE KAVRO_VEN.ITEM_PEDIDO SET QUANTIDADE_RESGATADA = 0, DATA_CORTE = SYSDATE WHERE "
        "SEQUENCIAL_ITEM_PEDIDO = :ITEM;\n"
        "    KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE;\n"
        "  EXCEPTION WHEN OTHERS THEN KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE; RAISE;\n"
        "  END;\n"
        "  COMMIT;\n"
        "END;",
        Binds{{"NOVA", Variant(0LL)}, {"ITEM", Variant(4LL)}});
    EXPECT_EQ(e.ErrorCode(), 1400);
    // DISABLE appears exactly once. The call in the inner body is skipped because the UPDATE
    // before it failed, and the handler's call runs instead.
    EXPECT_THAT(CallNames(),
                ElementsAre("KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE", "KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE"));
    // The transaction began inside the block, so undoing the block is rolling it back.
    EXPECT_EQ(conn.Log().back(), "<ROLLBACK>");
    // Because the block itself opened the transaction, the full rollback leaves none open.
    EXPECT_FALSE(conn.InTransaction());
}

// The INSERT opens a transaction before the block runs. The failure therefore rolls back only to
// PLSQL_BLOCK_1, which keeps the INSERT and leaves the transaction open.
TEST_F(BlockTest, FailureInsideAnOpenTransactionGoesBackToTheBlocksSavepointOnly)
{
    conn.Execute("INSERT INTO T VALUES (1)");
    conn.respond = [](const std::string& sql, const Binds&) -> Result {
        if (sql.rfind("DELETE", 0) == 0) {
            throw EDBEngineError(2292, "ORA-02292: integrity constraint (KAVRO.FK) violated - child record found");
        }
        return Changed(1);
    };
    Fail("BEGIN UPDATE T SET A = 2; DELETE T; END;");
    EXPECT_THAT(conn.Log(), ElementsAre("INSERT INTO T VALUES (1)", "SAVEPOINT PLSQL_BLOCK_1", "UPDATE T SET A = 2",
                                        "DELETE T", "ROLLBACK TO SAVEPOINT PLSQL_BLOCK_1"));
    EXPECT_TRUE(conn.InTransaction());
}

// The inner COMMIT ends the transaction and the savepoint with it, and no new savepoint is taken
// after it. The later failure is undone with a full <ROLLBACK>, which reaches back only to UPDATE
// A = 3, since A = 2 was already committed.
TEST_F(BlockTest, FailureAfterAnInnerCommitKeepsWhatWasCommitted)
{
    conn.Execute("INSERT INTO T VALUES (1)");
    conn.respond = [](const std::string& sql, const Binds&) -> Result {
        if (sql.rfind("DELETE", 0) == 0) {
            throw EDBEngineError(1, "ORA-00001: unique constraint (KAVRO.PK) violated");
        }
        return Changed(1);
    };
    Fail("BEGIN UPDATE T SET A = 2; COMMIT; UPDATE T SET A = 3; DELETE T; END;");
    EXPECT_THAT(conn.Log(), ElementsAre("INSERT INTO T VALUES (1)", "SAVEPOINT PLSQL_BLOCK_1", "UPDATE T SET A = 2",
                                        "<COMMIT>", "UPDATE T SET A = 3", "DELETE T", "<ROLLBACK>"));
}

// Every statement throws 942, so the INSERT fails and its COMMIT is skipped. WHEN others THEN
// null, written in lower case, ends the block normally, so Run returns without throwing and the
// log holds no rollback.
TEST_F(BlockTest, SwallowingHandlerLeavesTheBlockSuccessful)
{
    conn.respond = [](const std::string&, const Binds&) -> Result {
        throw EDBEngineError(942, "ORA-00942: table or view does not exist");
    };
    Binds binds{{"form", Variant("F")}, {"action", Variant("A")}, {"log", Variant("L")}};
    Run("BEGIN INSERT INTO KAVRO.LOG_KAVRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO) VALUES (USER, SYSDATE, :form, "
        ":action, :log); COMMIT; EXCEPTION WHEN others THEN null; END;",
        binds);
    EXPECT_THAT(conn.Log(), ElementsAre("INSERT INTO KAVRO.LOG_KAVRO (USUARIO, DATA, FORM, ACTION, OBSERVACAO) VALUES "
                                        "(USER, SYSDATE, :form, :action, :log)"));
}

// SQL%ROWCOUNT = 0 is evaluated by sending SELECT CASE WHEN :PLSQL_V1 = 0, with the UPDATE's
// changed-row count bound as PLSQL_V1.
TEST_F(BlockTest, RowCountChoosesBetweenUpdateAndInsert)
{
    const std::string block =
        "BEGIN UPDATE KAVRO.PREFERENCIA_USUARIO SET PREFERENCIA = :PREFERENCIA WHERE USERNAME = USER AND FORM = "
        ":FORM;\n"
        " IF SQL%ROWCOUNT = 0 THEN\n"
        "  INSERT INTO KAVRO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA)\n"
        "  VALUES (KAVRO.SQ_PREFERENCIA_USUARIO.NEXTVAL, USER, :FORM, :PREFERENCIA);\n"
        " END IF;\nEND;";
    for (long long updated : {0LL, 1LL}) {
        SCOPED_TRACE(updated);
        // Committing ends any transaction left by the previous iteration, so no SAVEPOINT is sent.
        // This keeps sent[0] as the UPDATE, sent[1] as the CASE query and sent[2] as the INSERT.
        conn.Commit();
        conn.sent.clear();
        // The UPDATE reports `updated` rows and every other statement reports 1. The CASE query
        // answers 1 only when the bound count is 0.
        conn.respond = [updated](const std::string& sql, const Binds& b) {
            if (sql.rfind("SELECT CASE WHEN :PLSQL_V1 = 0", 0) == 0) {
                return Value(Variant(static_cast<long long>(b.Get("PLSQL_V1").AsInt64() == 0)));
            }
            return Changed(sql.rfind("UPDATE", 0) == 0 ? updated : 1);
        };
        // PREFERENCIA is a blob; the INSERT check confirms that the blob type is kept when the
        // bind is passed on.
        Binds binds{{"PREFERENCIA", Variant::FromBlob("[CB]\r\nChecked=True\r\n")}, {"FORM", Variant("F_Lista")}};
        Run(block, binds);
        // With updated = 0 the statements are UPDATE, CASE and INSERT, which makes 3. With updated
        // = 1 the condition is false, leaving UPDATE and CASE, which makes 2.
        ASSERT_EQ(conn.sent.size(), updated == 0 ? 3u : 2u);
        EXPECT_EQ(conn.sent[1].binds.Get("PLSQL_V1"), Variant(updated));
        if (updated == 0) {
            EXPECT_EQ(conn.sent[2].sql.rfind("INSERT INTO KAVRO.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO", 0), 0u);
            EXPECT_EQ(conn.sent[2].binds.Get("PREFERENCIA").Type(), varBlob);
        }
    }
}

// v := v + 1 is evaluated by sending SELECT :PLSQL_V1 + 1 FROM DUAL, and this callback returns the
// bound value plus one.
TEST_F(BlockTest, CounterVariableAdvancesThroughTheLoop)
{
    conn.respond = [](const std::string& sql, const Binds& b) {
        if (sql == "SELECT :PLSQL_V1 + 1 FROM DUAL") {
            return Value(Variant(b.Get("PLSQL_V1").AsInt64() + 1));
        }
        if (sql.rfind("SELECT SEQUENCIAL_PEDIDO", 0) == 0) {
            // The cursor yields the rows 30, 20 and 10, in that order.
            return Rows({"SEQUENCIAL_PEDIDO"}, {{Variant(30LL)}, {Variant(20LL)}, {Variant(10LL)}});
        }
        return Changed(1);
    };
    Binds binds{{"p_sequencial_romaneio", Variant(2LL)}};
    Run("DECLARE v NUMBER := 1; BEGIN FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM KAVRO_VEN.PEDIDO WHERE "
        "SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio ORDER BY ORDEM_CARREGAMENTO DESC) LOOP "
        "UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = v WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO; "
        "v := v + 1; END LOOP; END;",
        binds);
    std::vector<std::pair<long long, long long>> updates;
    // Collects only the UPDATEs, skipping the cursor query and the increment queries. Each one is
    // paired as (order from PLSQL_V2, counter from PLSQL_V1). Bind numbering restarts at PLSQL_V1
    // in every statement.
    for (const Sent& s : conn.sent) {
        if (s.sql.rfind("UPDATE", 0) == 0) {
            EXPECT_EQ(s.sql,
                      "UPDATE KAVRO_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :PLSQL_V1 WHERE SEQUENCIAL_PEDIDO = :PLSQL_V2");
            updates.emplace_back(s.binds.Get("PLSQL_V2").AsInt64(), s.binds.Get("PLSQL_V1").AsInt64());
        }
    }
    // v starts at 1. Row 30 gets 1 and v becomes 2. Row 20 gets 2 and v becomes 3. Row 10 gets 3.
    EXPECT_THAT(updates, ElementsAre(std::pair(30LL, 1LL), std::pair(20LL, 2LL), std::pair(10LL, 3LL)));
}

// The named cursor's query is sent as declared. QUANTIDADE is bound where it stands as a value,
// but kept where it names a column: in the INSERT column list, as the SET target and when
// qualified as T.QUANTIDADE.
TEST_F(BlockTest, NamedCursorAndColumnsThatShareAVariablesName)
{
    conn.respond = [](const std::string& sql, const Binds&) {
        if (sql.rfind("SELECT", 0) == 0) {
            return Rows({"ITEM", "QTDE_CORTE"}, {{Variant(1LL), Variant(2.5)}});
        }
        return Changed(1);
    };
    Run("DECLARE QUANTIDADE NUMBER := 7; CURSOR C_ITEM IS SELECT ITEM, QTDE_CORTE FROM KAVRO.CORTE;\n"
        "BEGIN FOR R IN C_ITEM LOOP\n"
        "  INSERT INTO KAVRO.ITEM (QUANTIDADE, ITEM) VALUES (QUANTIDADE + R.QTDE_CORTE, R.ITEM);\n"
        "  UPDATE KAVRO.ITEM SET QUANTIDADE = QUANTIDADE, X = T.QUANTIDADE WHERE ITEM = R.ITEM;\n"
        "END LOOP; END;");
    ASSERT_EQ(conn.sent.size(), 3u);
    EXPECT_EQ(conn.sent[0].sql, "SELECT ITEM, QTDE_CORTE FROM KAVRO.CORTE");
    // Binds are numbered left to right within the statement: QUANTIDADE is PLSQL_V1 = 7,
    // R.QTDE_CORTE is PLSQL_V2 = 2.5 and R.ITEM is PLSQL_V3.
    EXPECT_EQ(conn.sent[1].sql, "INSERT INTO KAVRO.ITEM (QUANTIDADE, ITEM) VALUES (:PLSQL_V1 + :PLSQL_V2, :PLSQL_V3)");
    EXPECT_EQ(conn.sent[1].binds.Get("PLSQL_V1"), Variant(7LL));
    EXPECT_EQ(conn.sent[1].binds.Get("PLSQL_V2"), Variant(2.5));
    EXPECT_EQ(conn.sent[2].sql,
              "UPDATE KAVRO.ITEM SET QUANTIDADE = :PLSQL_V1, X = T.QUANTIDADE WHERE ITEM = :PLSQL_V2");
}

// VALUES once was read as part of the table's name and its list as a column list, so that a
// variable in it went unbound.
TEST_F(BlockTest, VariablesInWhatAnInsertWritesAreBound)
{
    // Each case pairs the INSERT as written in the block with the exact text expected to be sent.
    struct Case {
        const char* insert;
        const char* sent;
    };
    // The forms covered are: no column list, a schema-qualified table, a column list, an alias
    // plus a column list, INSERT ... SELECT, and a parenthesised subquery. Each occurrence of v
    // gets its own bind, as in "(v, v + 1)" becoming PLSQL_V1 and PLSQL_V2.
    const Case cases[] = {
        {"INSERT INTO T VALUES (v)", "INSERT INTO T VALUES (:PLSQL_V1)"},
        {"INSERT INTO KAVRO.T VALUES (v, v + 1)", "INSERT INTO KAVRO.T VALUES (:PLSQL_V1, :PLSQL_V2 + 1)"},
        {"INSERT INTO T (V) VALUES (v)", "INSERT INTO T (V) VALUES (:PLSQL_V1)"},
        {"INSERT INTO T X (V) VALUES (v)", "INSERT INTO T X (V) VALUES (:PLSQL_V1)"},
        {"INSERT INTO T SELECT v FROM DUAL", "INSERT INTO T SELECT :PLSQL_V1 FROM DUAL"},
        {"INSERT INTO T (SELECT v FROM DUAL)", "INSERT INTO T (SELECT :PLSQL_V1 FROM DUAL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        conn.Rollback();  // a block inside an open transaction would take a savepoint first
        conn.sent.clear();
        Run(std::string("DECLARE v NUMBER := 5; BEGIN ") + c.insert + "; END;");
        ASSERT_EQ(conn.sent.size(), 1u);
        EXPECT_EQ(conn.sent[0].sql, c.sent);
        EXPECT_EQ(conn.sent[0].binds.Get("PLSQL_V1"), Variant(5LL));
    }
}

// The v inside the string literal (with its doubled quote), the quoted name "Col", the number
// 1.5E3 and the v in the -- comment are all kept as written. Only the two bare uses of v become
// binds.
TEST_F(BlockTest, StatementTextKeepsStringsQuotedNamesAndNumbersAsWritten)
{
    Run("DECLARE v NUMBER := 2; BEGIN UPDATE T SET A = 'it''s v', \"Col\" = v, N = 1.5E3 -- v\n WHERE B = v; END;");
    ASSERT_EQ(conn.sent.size(), 1u);
    EXPECT_EQ(conn.sent[0].sql,
              "UPDATE T SET A = 'it''s v', \"Col\" = :PLSQL_V1, N = 1.5E3 -- v\n WHERE B = :PLSQL_V2");
}

// SELECT INTO has INTO n removed from the text that is sent. One row assigns n, and :out then
// receives it. No rows raises 1403, and two rows raise 1422.
TEST_F(BlockTest, SelectIntoReadsExactlyOneRow)
{
    struct Case {
        const char* name;
        std::vector<oracle::Row> rows;
        // A code of 0 means the block is expected to succeed.
        int code;
    };
    const std::vector<Case> cases = {
        {"one row", {{Variant(5LL)}}, 0},
        {"no row", {}, 1403},
        {"two rows", {{Variant(5LL)}, {Variant(6LL)}}, 1422},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn.sent.clear();
        // The rows are copied into a local so the callback can capture them by value, since conn
        // keeps the callback after this iteration ends.
        std::vector<oracle::Row> rows = c.rows;
        conn.respond = [rows](const std::string& sql, const Binds&) {
            return sql.rfind("SELECT", 0) == 0 ? Rows({"N"}, rows) : Changed(1);
        };
        // out is an Out bind that receives n. k is an In bind passed through to the query
        // unchanged.
        Binds binds{{"out", Variant::Null(), ParamMode::Out}, {"k", Variant(3LL)}};
        const std::string block = "DECLARE n NUMBER; BEGIN SELECT COUNT(*) INTO n FROM T WHERE K = :k; :out := n; END;";
        if (c.code == 0) {
            Run(block, binds);
            EXPECT_EQ(conn.sent[0].sql, "SELECT COUNT(*) FROM T WHERE K = :k");
            EXPECT_EQ(binds.Get("out"), Variant(5LL));
        } else {
            EDBEngineError e = Fail(block, binds);
            EXPECT_EQ(e.ErrorCode(), c.code);
            EXPECT_EQ(e.Message(), c.code == 1403
                                       ? "ORA-01403: no data found"
                                       : "ORA-01422: exact fetch returns more than requested number of rows");
        }
    }
}

// The empty result raises NO_DATA_FOUND. Its handler runs even though TOO_MANY_ROWS is listed
// first, so the handler is chosen by the error and not by position.
TEST_F(BlockTest, NamedHandlersCatchOnlyTheirError)
{
    conn.respond = [](const std::string&, const Binds&) { return Rows({"N"}, {}); };
    Binds binds{{"r", Variant::Null(), ParamMode::Out}};
    Run("DECLARE n NUMBER; BEGIN SELECT 1 INTO n FROM T; EXCEPTION WHEN TOO_MANY_ROWS THEN :r := 'many'; "
        "WHEN NO_DATA_FOUND THEN :r := 'none'; END;",
        binds);
    EXPECT_EQ(binds.Get("r"), Variant("none"));

    // A handler for a different error does not catch, so 1403 leaves the block. An explicit RAISE
    // of the predefined name gives the same code.
    EDBEngineError e =
        Fail("DECLARE n NUMBER; BEGIN SELECT 1 INTO n FROM T; EXCEPTION WHEN ZERO_DIVIDE THEN NULL; END;");
    EXPECT_EQ(e.ErrorCode(), 1403);
    EXPECT_EQ(Fail("BEGIN RAISE NO_DATA_FOUND; END;").ErrorCode(), 1403);
}

TEST_F(BlockTest, OutBindsAreWrittenBackOnlyWhenTheBlockSucceeds)
{
    // The callback increments the InOut argument and writes ten times the first argument into the
    // Out one. With c = 4 and a = 0, a becomes 1 and t becomes 40.
    conn.db->code.Register(Procedure(
        "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE",
        {In("P_CODIGO_CLIENTE"), Argument{"P_ATUALIZOU", ParamMode::InOut}, Argument{"P_TOTAL", ParamMode::Out}},
        [](oracle::Call& call) {
            call.args[1] = Variant(call.args[1].AsInt64() + 1);
            call.args[2] = Variant(call.args[0].AsInt64() * 10);
        }));
    Binds binds{{"c", Variant(4LL)},
                {"a", Variant(0LL), ParamMode::InOut},
                {"t", Variant::Null(), ParamMode::Out},
                {"in", Variant(1LL)}};
    // The block assigns 9 to :in, and the block succeeds.
    Run("BEGIN KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE(:c, :a, :t); :in := 9; END;", binds);
    EXPECT_EQ(binds.Get("a"), Variant(1LL));
    EXPECT_EQ(binds.Get("t"), Variant(40LL));
    EXPECT_EQ(binds.Get("in"), Variant(1LL));  // an In bind keeps the caller's value

    Binds failing{{"t", Variant(0LL), ParamMode::Out}};
    Fail("BEGIN :t := 5; RAISE_APPLICATION_ERROR(-20002, 'x'); END;", failing);
    EXPECT_EQ(failing.Get("t"), Variant(0LL));
}

// Each value is converted to its declared type. NUMBER(5,2) turns 3.14159 into 3.14, INTEGER turns
// 2.5 into 3, and CHAR(3) pads 'x' to "x  ".
TEST_F(BlockTest, VariablesKeepTheirDeclaredType)
{
    Binds binds{{"a", Variant(), ParamMode::Out},
                {"b", Variant(), ParamMode::Out},
                {"c", Variant(), ParamMode::Out},
                {"d", Variant(), ParamMode::Out}};
    Run("DECLARE a NUMBER(5,2) := 3.14159; b INTEGER := 2.5; c VARCHAR2(10) := ''; d CHAR(3) := 'x'; "
        "BEGIN :a := a; :b := b; :c := c; :d := d; END;",
        binds);
    EXPECT_EQ(binds.Get("a"), Variant(3.14));
    EXPECT_EQ(binds.Get("b"), Variant(3LL));
    EXPECT_TRUE(binds.Get("c").IsNull());  // empty text is NULL
    EXPECT_EQ(binds.Get("d"), Variant("x  "));

    struct Case {
        const char* block;
        const char* message;
    };
    // 'abcd' is longer than VARCHAR2(3) allows. 1000 needs four digits where NUMBER(3) allows
    // three. The NOT NULL variable rejects NULL. -1 is outside the range RAISE_APPLICATION_ERROR
    // accepts.
    for (const Case& c :
         {Case{"DECLARE v VARCHAR2(3); BEGIN v := 'abcd'; END;",
               "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
          Case{"DECLARE v VARCHAR2(3); BEGIN v := 'açã'; END;", nullptr},
          Case{"DECLARE v NUMBER(3); BEGIN v := 1000; END;",
               "ORA-06502: PL/SQL: numeric or value error: number precision too large"},
          Case{"DECLARE v NUMBER NOT NULL := 1; BEGIN v := NULL; END;", "ORA-06502: PL/SQL: numeric or value error"},
          Case{"BEGIN RAISE_APPLICATION_ERROR(-1, 'x'); END;",
               "ORA-21000: error number argument to raise_application_error of -1 is out of range"}}) {
        SCOPED_TRACE(c.block);
        // A null message marks the case expected to succeed: 'açã' fits VARCHAR2(3).
        if (c.message == nullptr) {
            Run(c.block);
        } else {
            EXPECT_EQ(Fail(c.block).Message(), c.message);
        }
    }
}

TEST_F(BlockTest, BlocksThatDoNotCompileRunNothing)
{
    struct Case {
        const char* block;
        const char* message;
    };
    const Case cases[] = {
        {"BEGIN UPDATE T SET A = 1; KAVRO.NAO_EXISTE(1); END;",
         "ORA-06550: line 1, column 27:\nPLS-00201: identifier 'KAVRO.NAO_EXISTE' must be declared"},
        {"BEGIN KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(1); END;",
         "ORA-06550: line 1, column 7:\nPLS-00221: 'KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO' is not a procedure or is "
         "undefined"},
        {"BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA; END;",
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to "
         "'KAVRO.PKG_KAVRO.SET_EMPRESA'"},
        {"BEGIN\n  UPDATE T SET A = 1;\n  x := 1; END;",
         "ORA-06550: line 3, column 3:\nPLS-00201: identifier 'X' must be declared"},
        {"DECLARE c CONSTANT NUMBER := 1; BEGIN c := 2; END;",
         "ORA-06550: line 1, column 39:\nPLS-00363: expression 'C' cannot be used as an assignment target"},
        {"BEGIN RAISE; END;",
         "ORA-06550: line 1, column 7:\nPLS-00367: a RAISE statement with no exception name must be inside an "
         "exception handler"},
        {"BEGIN UPDATE T SET A = 1 END;",
         "ORA-06550: line 1, column 30:\nPLS-00103: Encountered the symbol \"end-of-file\""},
        {"BEGIN NULL; EXCEPTION WHEN MEU_ERRO THEN NULL; END;",
         "ORA-06550: line 1, column 1:\nPLS-00201: identifier 'MEU_ERRO' must be declared"},
        {"BEGIN WHILE 1 = 1 LOOP NULL; END LOOP; END;",
         "ORA-06550: line 1, column 7:\nPLS-00103: Encountered the symbol \"WHILE\" (not supported by the stand-in)"},
    };
    // Every compile error surfaces with code 6550, followed by its line, column and PLS message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EDBEngineError e = Fail(c.block);
        EXPECT_EQ(e.ErrorCode(), 6550);
        EXPECT_EQ(e.Message(), c.message);
    }
    // An unterminated quote is reported as ORA-01756 and not through ORA-06550.
    EXPECT_EQ(Fail("BEGIN UPDATE T SET A = 'x; END;").Message(), "ORA-01756: quoted string not properly terminated");
    // conn.sent and the calls are never cleared inside the loop, so these two checks cover every
    // failing block above.
    EXPECT_TRUE(conn.sent.empty());
    EXPECT_TRUE(conn.db->code.Calls().empty());
}

// The callback answers the condition query with 1 only when PLSQL_V1 is 1, and reports 0 changed
// rows for everything else, including the DELETE. After deleting zero rows, SQL%FOUND is false and
// SQL%NOTFOUND is true, which gives 'not found'.
TEST_F(BlockTest, SqlFoundAndNotFoundFollowTheLastChange)
{
    conn.respond = [](const std::string& sql, const Binds& b) {
        if (sql.rfind("SELECT CASE WHEN (:PLSQL_V1 = 1) THEN", 0) == 0) {
            return Value(Variant(static_cast<long long>(b.Get("PLSQL_V1") == Variant(1LL))));
        }
        return Changed(0);
    };
    Binds binds{{"r", Variant(), ParamMode::Out}};
    Run("BEGIN DELETE T; IF SQL%FOUND THEN :r := 'found'; ELSIF SQL%NOTFOUND THEN :r := 'not found'; END IF; END;",
        binds);
    EXPECT_EQ(binds.Get("r"), Variant("not found"));
}

}  // namespace
