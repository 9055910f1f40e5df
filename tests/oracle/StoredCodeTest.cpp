// The registry of stored-code stand-ins: functions called from SQL with two- and three-part names,
// with and without parentheses; table functions in TABLE(...); every call recorded with its
// arguments and the session user; errors raised by a stand-in reach the caller as ORA errors.
#include <gtest/gtest.h>

#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

// Registers five functions in the database's code registry before every test: one reading a
// package state, a digit filter, a date function, a table function and one that always raises
// ORA-20001. Tests call them from SQL through Conn(), with or without parentheses and in any case,
// and then read what the registry recorded with Calls, or call it directly with Invoke and Find.
// Registered names are matched regardless of case and recorded in upper case, and each recorded
// call keeps its arguments and the session user.
class StoredCodeTest : public OracleTest {
protected:
    void SetUp() override
    {
        OracleTest::SetUp();
        StoredCode& code = Db().Code();
        code.Register(Function("KAVRO.PKG_KAVRO.GET_EMPRESA", {}, DataType::Number, [](Call& c) {
            // The result depends on the calling session: the value set there with SetState, or 1
            // when none is set.
            Variant v = c.connection.GetState("KAVRO.PKG_KAVRO.EMPRESA");
            return v.IsNull() ? Variant(1) : v;
        }));
        // Registered in lower case, yet the upper-case call in SQL finds it. Keeps only the
        // characters '0' to '9': '12.345/0001-9' gives "1234500019".
        code.Register(Function("kavro.so_numero", {In("P_TEXTO", DataType::Varchar2)}, DataType::Varchar2, [](Call& c) {
            std::string out;
            for (char ch : c.args[0].AsString()) {
                if (ch >= '0' && ch <= '9') {
                    out += ch;
                }
            }
            return Variant(out);
        }));
        // Returns the date argument plus one day: 16 March 2024 gives 17 March 2024.
        code.Register(Function("KAVRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                               {In("P_EMPRESA"), In("P_DATA", DataType::Date)}, DataType::Date,
                               [](Call& c) { return Variant::FromDateTime(c.args[1].AsDateTime() + 1); }));
        code.Register(TableFunction(
            "KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL", {In("P_EMPRESA"), In("P_MATERIAL")},
            {{"SEQUENCIAL_PRODUTO", DataType::Number, 0, 10, 0}, {"QTDE_DISPONIVEL_PRODUCAO", DataType::Number}},
            [](Call& c) {
                // Two rows per material m: (m*10, 5.5) and (m*10+1, 0); for m = 7 that is 70 and
                // 71.
                long long m = c.args[1].AsInt64();
                return std::vector<Row>{{Variant(m * 10), Variant(5.5)}, {Variant(m * 10 + 1), Variant(0)}};
            }));
        // Raises ORA-20001 in the way a stored unit raising its own error would.
        code.Register(
            Function("KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", {In("P_PEDIDO")}, DataType::Varchar2,
                     [](Call&) -> Variant { throw EDBEngineError(20001, "ORA-20001: CTB_ONLINE pedido sem itens"); }));
    }
};

TEST_F(StoredCodeTest, FunctionsInSqlWithAndWithoutParentheses)
{
    // No state is set yet, so the call without parentheses returns the default 1.
    ExpectRows(Conn(), "select KAVRO.PKG_KAVRO.Get_Empresa EMPRESA from dual", {{Variant(1)}});
    Conn().SetState("KAVRO.PKG_KAVRO.EMPRESA", Variant(3));
    ExpectRows(Conn(), "select kavro.pkg_kavro.get_empresa() from dual", {{Variant(3)}});
    Binds b{{"CODIGO_EMPRESA", Variant(0)}};
    Run("INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, CONSULTAR_SEFAZ_PEDIDO) VALUES (3, 1);\n"
        "INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, CONSULTAR_SEFAZ_PEDIDO) VALUES (4, 0);");
    // The bind is 0, so NVL gives 0, DECODE picks Get_Empresa, which returns 3, and company 3's
    // row gives 1.
    ExpectRows(Conn(),
               "SELECT CONSULTAR_SEFAZ_PEDIDO FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = DECODE( "
               "NVL(:CODIGO_EMPRESA , 0 ), 0 , KAVRO.PKG_KAVRO.Get_Empresa, :CODIGO_EMPRESA  )",
               b, {{Variant(1)}});
    ExpectRows(Conn(), "SELECT KAVRO.SO_NUMERO('12.345/0001-9') FROM DUAL", {{Variant("1234500019")}});

    Binds d{{"codigo_empresa", Variant(1)}, {"data", Variant::FromDateTime(EncodeDate(2024, 3, 16))}};
    Result r = Conn().Execute(
        "select kavro_fin.pkg_financeiro.vencimento_prorrogado(:codigo_empresa, :data) data from dual", d);
    // The result column takes the Date type that the function declares as its return.
    EXPECT_EQ(r.columns[0].type, DataType::Date);
    EXPECT_EQ(r.rows[0][0].AsDateTime(), EncodeDate(2024, 3, 17));

    // The lookup name ignores case; the recorded name is in upper case, and the date argument
    // stays a date.
    std::vector<RecordedCall> calls = Db().Code().Calls("kavro_fin.pkg_financeiro.VENCIMENTO_PRORROGADO");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "KAVRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO");
    EXPECT_EQ(calls[0].user, "KAVRO");
    EXPECT_EQ(calls[0].args[0].AsInteger(), 1);
    EXPECT_EQ(calls[0].args[1].Type(), varDate);

    // Two arguments for a one-parameter function raise ORA-06553; an unknown name raises
    // ORA-00904.
    ExpectOraError(Conn(), "SELECT KAVRO.SO_NUMERO('1', '2') FROM DUAL", 6553);
    ExpectOraError(Conn(), "SELECT KAVRO.PKG_NAO.EXISTE FROM DUAL", 904);
}

TEST_F(StoredCodeTest, ErrorsOfStandInsReachTheCaller)
{
    try {
        Conn().Execute("SELECT KAVRO_VEN.PKG_PEDIDO.VALIDAR_PEDIDO(1) FROM DUAL");
        FAIL();
    } catch (const EDBEngineError& e) {
        // The error code and the message the function raised reach the caller unchanged.
        EXPECT_EQ(e.ErrorCode(), 20001);
        EXPECT_NE(e.Message().find("CTB_ONLINE"), std::string::npos);
    }
}

TEST_F(StoredCodeTest, TableFunctionsTakeArgumentsFromTheLeft)
{
    ExpectRows(Conn(), "SELECT * FROM TABLE(KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(1, 7)) S ORDER BY 1",
               {{Variant(70), Variant(5.5)}, {Variant(71), Variant(0)}});
    Run("CREATE TABLE M (MAT NUMBER(10));\nINSERT INTO M VALUES (2);\nINSERT INTO M VALUES (3);");
    // TABLE(...) takes M.MAT from each row on its left; the rows whose quantity is 0 drop out,
    // leaving 20 for 2 and 30 for 3.
    ExpectRows(Conn(),
               "SELECT M.MAT, S.SEQUENCIAL_PRODUTO FROM M, TABLE(KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(1, "
               "M.MAT)) S "
               "WHERE S.QTDE_DISPONIVEL_PRODUCAO > 0 ORDER BY 1",
               {{Variant(2), Variant(20)}, {Variant(3), Variant(30)}});
    // Three calls: one for the first query, then one for each of the two rows of M.
    EXPECT_EQ(Db().Code().Calls("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL").size(), 3u);
}

TEST_F(StoredCodeTest, StandInsRunSqlOnTheCallingSession)
{
    Run("CREATE TABLE M (MAT NUMBER(10));\nINSERT INTO M VALUES (2);\nINSERT INTO M VALUES (3);");
    // Runs its query on c.connection, the session that made the call.
    Db().Code().Register(Function("KAVRO.CONTA_MAIORES", {In("P_MAT")}, DataType::Number, [](Call& c) {
        Binds b{{"MAT", c.args[0]}};
        return c.connection.Execute("SELECT COUNT(*) FROM KAVRO.M WHERE MAT > :MAT", b).rows[0][0];
    }));
    // For MAT 2 one row (3) is greater; for MAT 3 none.
    ExpectRows(Conn(), "SELECT MAT, KAVRO.CONTA_MAIORES(MAT) FROM M ORDER BY MAT",
               {{Variant(2), Variant(1)}, {Variant(3), Variant(0)}});
}

TEST_F(StoredCodeTest, InvokeRecordsAndCountsArguments)
{
    // Empties the record, so the count below counts only this test's calls.
    Db().Code().ClearCalls();
    std::vector<Variant> args{Variant("a1b2")};
    // Invoke runs the function directly: "a1b2" gives "12".
    EXPECT_EQ(Db().Code().Invoke("KAVRO.SO_NUMERO", Conn(), args).AsString(), "12");
    std::vector<Variant> none;
    // Calling with no arguments, or calling an unknown name, raises an error.
    EXPECT_THROW(Db().Code().Invoke("KAVRO.SO_NUMERO", Conn(), none), EDBEngineError);
    EXPECT_THROW(Db().Code().Invoke("KAVRO.NAO_HA", Conn(), none), EDBEngineError);
    // Only the successful call is recorded; neither failing call adds to the count.
    EXPECT_EQ(Db().Code().Calls().size(), 1u);
    EXPECT_NE(Db().Code().Find("Kavro.So_Numero"), nullptr);
}

}  // namespace
}  // namespace oracle::test
