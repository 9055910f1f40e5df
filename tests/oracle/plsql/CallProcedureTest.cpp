// Calling a stored routine by name, as the dataset layer's stored-procedure component does:
// parameters by name and mode, a function's "Result", and the call as one statement.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakeConnection.h"

using namespace plsqltest;
using oracle::Argument;
using oracle::Binds;
using oracle::ParamMode;
using oracle::Routine;
using ::testing::ElementsAre;

namespace {

// Each test gets a new FakeConnection with three routines registered in its fake database's code
// registry. The tests call them through oracle::CallProcedure and then read back the Binds and the
// calls the registry recorded.
class CallProcedureTest : public ::testing::Test {
protected:
    FakeConnection conn;

    void SetUp() override
    {
        Routine quantity;
        quantity.name = "KAVRO_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO";
        // The modes decide what flows back: the two In arguments are only read, and the two Out
        // arguments are written by the body and expected in the caller's Binds afterwards.
        quantity.arguments = {{"p_id_boletim_ocorrencia", ParamMode::In},
                              {"p_sequencial_produto", ParamMode::In},
                              {"p_quantidade_refaturar", ParamMode::Out},
                              {"p_peso_refaturar", ParamMode::Out}};
        quantity.body = [](oracle::Call& call) {
            // Arguments are indexed by declared position, not by the caller's bind order. So
            // sequencial 21 doubles to 42 in p_quantidade_refaturar, the value the first test
            // checks.
            call.args[2] = Variant(call.args[1].AsInt64() * 2);
            call.args[3] = Variant(1.5);
            return Variant();
        };
        conn.db->code.Register(quantity);

        Routine history;
        history.name = "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE";
        // The tests never pass P_EMPRESA_LOCAL, the one declared with the extra true field. They
        // expect the call to be accepted without PLS-00306 and the routine to see null there.
        history.arguments = {{"P_CODIGO_CLIENTE", ParamMode::In},
                             {"P_ATUALIZOU", ParamMode::InOut},
                             {"P_EMPRESA_LOCAL", ParamMode::In, oracle::DataType::Number, true}};
        history.body = [](oracle::Call& call) -> Variant {
            // The UPDATE runs before the check on purpose, so the failure test can show the
            // routine's own change being rolled back to the savepoint.
            call.connection.Execute("UPDATE KAVRO_FIN.CLIENTE SET X = 1");
            if (call.args[0].AsInt64() == 0) {
                // A client code of 0 is the failing case. It raises after the UPDATE has already
                // been logged.
                throw EDBEngineError(20005, "ORA-20005: cliente inexistente");
            }
            // InOut round trip: the caller's 0 comes back as 1.
            call.args[1] = Variant(call.args[1].AsInt64() + 1);
            return Variant();
        };
        conn.db->code.Register(history);

        Routine name;
        name.name = "KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE";
        name.arguments = {{"P_CLIENTE", ParamMode::In}};
        // Because isFunction is set, CallProcedure hands the body's return value back under the
        // bind name "Result".
        name.isFunction = true;
        name.returns = oracle::DataType::Varchar2;
        name.body = [](oracle::Call&) { return Variant("CLIENTE UM"); };
        conn.db->code.Register(name);
    }
};

TEST_F(CallProcedureTest, OutAndInOutParametersAndAFunctionsResultComeBack)
{
    // Names match regardless of case: the upper-case bind and the lower-case routine name in the
    // call both resolve. p_peso_refaturar is deliberately absent.
    Binds params{{"P_ID_BOLETIM_OCORRENCIA", Variant(1LL)},
                 {"p_sequencial_produto", Variant(21LL)},
                 {"p_quantidade_refaturar", Variant(), ParamMode::Out}};
    oracle::CallProcedure(conn, "kavro_ven.pkg_boletim_pedido_refaturado.quantidaderefaturamento", params);
    EXPECT_EQ(params.Get("p_quantidade_refaturar"), Variant(42LL));
    EXPECT_EQ(params.Get("p_peso_refaturar"), Variant(1.5));  // an Out parameter the caller did not create

    Binds history{{"P_CODIGO_CLIENTE", Variant(7LL)}, {"P_ATUALIZOU", Variant(0LL), ParamMode::InOut}};
    oracle::CallProcedure(conn, "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", history);
    EXPECT_EQ(history.Get("P_ATUALIZOU"), Variant(1LL));
    ASSERT_EQ(conn.db->code.Calls("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE").size(), 1u);
    // args[2] is P_EMPRESA_LOCAL. It was omitted by the caller, so the recorded call holds null.
    EXPECT_TRUE(conn.db->code.Calls("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE")[0].args[2].IsNull());

    Binds function{{"P_CLIENTE", Variant(3LL)}};
    oracle::CallProcedure(conn, "KAVRO_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", function);
    EXPECT_EQ(function.Get("Result"), Variant("CLIENTE UM"));
}

TEST_F(CallProcedureTest, AFailingCallUndoesItsChangesAndLeavesTheParameters)
{
    // This insert comes before the call. The log below shows it is not undone: the rollback stops
    // at the call's own savepoint.
    conn.Execute("INSERT INTO T VALUES (1)");
    Binds params{{"P_CODIGO_CLIENTE", Variant(0LL)}, {"P_ATUALIZOU", Variant(0LL), ParamMode::InOut}};
    try {
        oracle::CallProcedure(conn, "KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE", params);
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.Message(), "ORA-20005: cliente inexistente");
    }
    // On failure the InOut bind keeps its input value of 0; nothing is copied back.
    EXPECT_EQ(params.Get("P_ATUALIZOU"), Variant(0LL));
    // The expected order is the earlier insert, then the savepoint set just before the routine
    // body, then the routine's UPDATE, then the rollback to that same savepoint.
    EXPECT_THAT(conn.Log(), ElementsAre("INSERT INTO T VALUES (1)", "SAVEPOINT PLSQL_BLOCK_1",
                                        "UPDATE KAVRO_FIN.CLIENTE SET X = 1", "ROLLBACK TO SAVEPOINT PLSQL_BLOCK_1"));
}

TEST_F(CallProcedureTest, UnknownRoutinesAndParametersAreRefusedBeforeAnythingRuns)
{
    struct Case {
        const char* name;
        Binds params;
        const char* message;
    };
    // There are three refusals, all with code 6550. An unknown name gives PLS-00201. A missing
    // required P_CODIGO_CLIENTE and an extra unknown P_OUTRO both give PLS-00306.
    const Case cases[] = {
        {"KAVRO.NAO_EXISTE",
         {},
         "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'KAVRO.NAO_EXISTE' must be declared"},
        {"KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE",
         {{"P_ATUALIZOU", Variant(0LL)}},
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to "
         "'KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE'"},
        {"KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE",
         {{"P_CODIGO_CLIENTE", Variant(1LL)}, {"P_ATUALIZOU", Variant(0LL)}, {"P_OUTRO", Variant(0LL)}},
         "ORA-06550: line 1, column 7:\nPLS-00306: wrong number or types of arguments in call to "
         "'KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The case is const, so it is copied into a mutable Binds that CallProcedure can write to.
        Binds params = c.params;
        try {
            oracle::CallProcedure(conn, c.name, params);
            ADD_FAILURE() << "no error";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), 6550);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // No call is recorded under any name, which shows the checks happen before any routine body
    // runs.
    EXPECT_TRUE(conn.db->code.Calls().empty());
}

}  // namespace
