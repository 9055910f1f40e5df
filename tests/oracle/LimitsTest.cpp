// The stand-in under statements of unusual depth and length: nesting beyond Oracle's limits is
// refused with an ORA error (once it overflowed the stack and killed the process), long flat
// chains answer as Oracle does (once SQLite's parser refused them with ORA-00600), binds are
// refused at once beyond Oracle's limit, and text longer than its column, or a number past its
// column's precision, is refused however it is written.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// "first sep first sep ... first", n items.
std::string Chain(const std::string& item, const std::string& separator, int n)
{
    // Starts from one item, so n of 1 gives the item alone, and n of 0 or less also gives one item
    // because the loop never runs. For example, Chain("1", " + ", 3) is "1 + 1 + 1".
    std::string out = item;
    for (int i = 1; i < n; ++i) {
        out += separator + item;
    }
    return out;
}

// Table-driven fixture: each Case is one statement run on Conn(), checked either for its single
// answer or for its ORA error code.
class Limits : public OracleTest {
protected:
    // The statement answers one row holding `value`, or fails with ORA-`code`.
    struct Case {
        std::string name;
        std::string sql;
        Variant value;
        // Zero means the statement must answer exactly one row of one column holding value. Any
        // other number is the ORA code it must fail with, and value is then ignored.
        int code = 0;
    };

    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Labels any failure with the case's name, so a failing entry can be found in the
            // table.
            SCOPED_TRACE(c.name);
            if (c.code != 0) {
                ExpectOraError(Conn(), c.sql, c.code);
            } else {
                ExpectRows(Conn(), c.sql, {{c.value}});
            }
        }
    }
};

TEST_F(Limits, NestingBeyondTheLimitIsRefusedWithAnOracleError)
{
    // Each level adds one pair of parentheses around the literal. For example, parens(3) is
    // "SELECT (((1))) FROM DUAL".
    auto parens = [](int n) { return "SELECT " + Repeat("(", n) + "1" + Repeat(")", n) + " FROM DUAL"; };
    // Each level wraps the rest in NVL(NULL, ...), so the innermost 7 is the answer at any depth
    // that is accepted.
    auto nvl = [](int n) { return "SELECT " + Repeat("NVL(NULL, ", n) + "7" + Repeat(")", n) + " FROM DUAL"; };
    auto scalar = [](int n) {
        // n scalar subqueries, each closed by its own " FROM DUAL)", around the literal 3. The
        // outer FROM DUAL belongs to the top SELECT.
        return "SELECT " + Repeat("(SELECT ", n) + "3" + Repeat(" FROM DUAL)", n) + " FROM DUAL";
    };
    auto inlineViews = [](int n) {
        // n levels of "(SELECT A FROM" around an innermost view that names the literal 4 as A,
        // closed by n parentheses.
        return "SELECT A FROM " + Repeat("(SELECT A FROM ", n) + "(SELECT 4 A FROM DUAL)" + Repeat(")", n);
    };
    auto elseCase = [](int n) {
        // WHEN 1 = 0 is never true, so each CASE falls to its ELSE and the innermost 5 is the
        // answer.
        return "SELECT " + Repeat("CASE WHEN 1 = 0 THEN 0 ELSE ", n) + "5" + Repeat(" END", n) + " FROM DUAL";
    };
    // n unary minus signs before 1. The only count used, 6,600, is expected to be refused.
    auto minus = [](int n) { return "SELECT " + Repeat("- ", n) + "1 FROM DUAL"; };
    auto nots = [](int n) { return "SELECT 6 FROM DUAL WHERE " + Repeat("NOT ", n) + "1 = 0"; };
    // Each construct is tried at an accepted depth and at one past the limit. The expected code
    // differs by construct and depth: 60 nested scalar subqueries expect 3001, while 300 expect
    // 1778.
    RunCases({
        {"200 nested parentheses", parens(200), Variant(1)},
        {"2,200 nested parentheses", parens(2200), Variant(), 3095},
        {"31 nested NVL", nvl(31), Variant(7)},
        {"250 nested NVL", nvl(250), Variant(7)},
        {"100,000 nested NVL", nvl(100000), Variant(), 3095},
        {"5 nested scalar subqueries", scalar(5), Variant(3)},
        {"60 nested scalar subqueries, beyond the engine", scalar(60), Variant(), 3001},
        {"300 nested scalar subqueries", scalar(300), Variant(), 1778},
        {"5 nested inline views", inlineViews(5), Variant(4)},
        {"20,000 nested inline views", inlineViews(20000), Variant(), 1778},
        {"250 CASEs nested in ELSE", elseCase(250), Variant(5)},
        {"10,000 CASEs nested in ELSE", elseCase(10000), Variant(), 3095},
        {"6,600 signs", minus(6600), Variant(), 3095},
        {"10,000 NOTs", nots(10000), Variant(), 3095},
    });
}

TEST_F(Limits, LongFlatChainsAnswerAsOracleDoes)
{
    // Builds 65 NUMBER(10) columns C1 to C65 and stores one row with only C1 and C65 set, so the
    // 63 columns between them are NULL.
    Run("CREATE TABLE EXPORTA (" +
        [] {
            std::string cols;
            for (int i = 1; i <= 65; ++i) {
                // Only the first column has no leading comma, giving "C1 NUMBER(10), C2
                // NUMBER(10), ...".
                cols += (i > 1 ? ", C" : "C") + std::to_string(i) + " NUMBER(10)";
            }
            return cols;
        }() +
        ");\nINSERT INTO EXPORTA (C1, C65) VALUES (1, 65);");
    std::string exportLine = "SELECT ";
    for (int i = 1; i <= 65; ++i) {
        // Joins all 65 columns with ';' through ||. Since || skips NULL, the 63 empty columns add
        // nothing but their separators, so 64 semicolons sit between "1" and "65".
        exportLine += (i > 1 ? " || ';' || C" : "C") + std::to_string(i);
    }
    exportLine += " FROM EXPORTA";
    // Adds n ones, so the answer equals n.
    auto sumOf = [](int n) { return "SELECT " + Chain("1", " + ", n) + " FROM DUAL"; };
    // COUNT(*) over n one-row branches, so the answer is n.
    auto unionAll = [](int n) {
        return "SELECT COUNT(*) FROM (" + Chain("SELECT 1 A FROM DUAL", " UNION ALL ", n) + ")";
    };
    // Several answers prove the direction of evaluation. 1000 minus 499 ones is 501 only when
    // taken left to right, and 1000000 divided by 10 six times is 1 only left to right. 150 steps
    // of + 1 each add one whole day, crossing a leap February. The OR chain has 89 false terms and
    // one true one. The last case alternates + and || 10,000 times and expects 3095.
    RunCases({
        {"93 + terms", sumOf(93), Variant(93)},
        {"775 + terms", sumOf(775), Variant(775)},
        {"100,000 + terms", sumOf(100000), Variant(100000)},
        {"- chain of 500 terms, left to right", "SELECT 1000" + Repeat(" - 1", 499) + " FROM DUAL", Variant(501)},
        {"date plus 150 days", "SELECT TO_CHAR(DATE '2024-01-01'" + Repeat(" + 1", 150) + ", 'DD/MM/YYYY') FROM DUAL",
         Variant("30/05/2024")},
        {"1,000 factors", "SELECT " + Chain("1", " * ", 1000) + " FROM DUAL", Variant(1)},
        {"division left to right", "SELECT 1000000" + Repeat(" / 10", 6) + " FROM DUAL", Variant(1)},
        {"300 divisions", "SELECT 1" + Repeat(" / 1", 300) + " FROM DUAL", Variant(1)},
        {"127 || terms", "SELECT LENGTH(" + Chain("'x'", " || ", 127) + ") FROM DUAL", Variant(127)},
        {"3,000 || terms", "SELECT LENGTH(" + Chain("'x'", " || ", 3000) + ") FROM DUAL", Variant(3000)},
        {"65 columns joined with ';'", exportLine, Variant("1" + Repeat(";", 63) + ";65")},
        {"90 OR-ed conditions", "SELECT 1 FROM DUAL WHERE " + Chain("1 = 0", " OR ", 89) + " OR 1 = 1", Variant(1)},
        {"5,000 OR-ed conditions", "SELECT 1 FROM DUAL WHERE " + Chain("1 = 0", " OR ", 4999) + " OR 1 = 1",
         Variant(1)},
        {"5,000 AND-ed conditions", "SELECT 2 FROM DUAL WHERE " + Chain("1 = 1", " AND ", 5000), Variant(2)},
        {"500 UNION ALL branches", unionAll(500), Variant(500)},
        {"2,000 UNION ALL branches", unionAll(2000), Variant(2000)},
        {"+ and || changing 10,000 times", "SELECT " + Chain("1", " + 1 || ", 10000) + " FROM DUAL", Variant(), 3095},
    });
}

TEST_F(Limits, BindsBeyondOraclesLimitAreRefusedAtOnce)
{
    // Sums n distinct placeholders :B1 to :Bn. For example, statement(3) is "SELECT :B1 + :B2 +
    // :B3 FROM DUAL".
    auto statement = [](int n) {
        std::string sql = "SELECT ";
        for (int i = 1; i <= n; ++i) {
            sql += (i > 1 ? " + :B" : ":B") + std::to_string(i);
        }
        return sql + " FROM DUAL";
    };
    Binds tenThousand;
    // Every one of the 10,000 names is bound to 1, so the sum must be 10,000.
    for (int i = 1; i <= 10000; ++i) {
        tenThousand.Set("B" + std::to_string(i), Variant(1));
    }
    ExpectRows(Conn(), statement(10000), tenThousand, {{Variant(10000)}});
    // The same name used again keeps its one value.
    ExpectRows(Conn(), "SELECT :B2 + :B1 + :B2 FROM DUAL", Binds{{"B1", Variant(1)}, {"B2", Variant(10)}},
               {{Variant(21)}});
    // No values are bound for these counts, and the expected code is 1745 for both.
    ExpectOraError(Conn(), statement(65536), 1745);
    ExpectOraError(Conn(), statement(100000), 1745);
}

TEST_F(Limits, NestedBlocksBeyondTheLimitAreRefused)
{
    // blocks(n) nests n anonymous blocks around NULL;, and ifs(n) nests n always-true IFs inside
    // one block.
    auto blocks = [](int n) { return Repeat("BEGIN ", n) + "NULL;" + Repeat(" END;", n); };
    auto ifs = [](int n) { return "BEGIN " + Repeat("IF 1 = 1 THEN ", n) + "NULL;" + Repeat(" END IF;", n) + " END;"; };
    EXPECT_NO_THROW(Conn().Execute(blocks(200)));
    EXPECT_NO_THROW(Conn().Execute(ifs(200)));
    // Past the limit, both forms must raise error 6550 with PLS-00102 in the message. ADD_FAILURE
    // marks a block that ran instead.
    for (const std::string& block : {blocks(3150), ifs(3150)}) {
        try {
            Conn().Execute(block);
            ADD_FAILURE() << "ran";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), 6550);
            EXPECT_NE(e.Message().find("PLS-00102"), std::string::npos) << e.Message();
        }
    }
}

// Oracle measures every text written to a VARCHAR2 column, whatever the value's static type
// says: a bind, a concatenation, a conversion or a branch typed as a shorter text still holds what
// it holds.
TEST_F(Limits, TextLongerThanItsColumnIsRefusedWhateverTheValue)
{
    // T starts with one row, ID 1 with V and C NULL. S holds one 3,000-character text, so S.V ||
    // S.V is 6,000 characters, past V's 4,000.
    Run("CREATE TABLE T (ID NUMBER(10), V VARCHAR2(4000), C VARCHAR2(5));\n"
        "CREATE TABLE S (V VARCHAR2(4000));\n"
        "INSERT INTO S VALUES (RPAD('s', 3000, 's'));\n"
        "INSERT INTO T (ID, C) VALUES (1, NULL);\n"
        "COMMIT;");
    struct Case {
        const char* name;
        const char* sql;
    };
    // The concatenation is 3,000 + 3,000 = 6,000 characters. NVL(C, :LONGO) takes the bound text
    // because C is NULL, and that text goes into the 5-character C. The MERGE's ON (T.ID = 9)
    // matches no row, so its insert branch runs.
    const Case cases[] = {
        {"a bound value", "INSERT INTO T (ID, V) VALUES (2, :LONGO)"},
        {"a concatenation", "INSERT INTO T (ID, V) VALUES (2, RPAD('a', 3000, 'a') || RPAD('b', 3000, 'b'))"},
        {"a conversion", "INSERT INTO T (ID, V) VALUES (2, TO_CHAR(:LONGO))"},
        {"an update", "UPDATE T SET V = :LONGO"},
        {"a branch after a shorter first", "UPDATE T SET C = NVL(C, :LONGO)"},
        {"an insert-select", "INSERT INTO T (ID, V) SELECT 2, V || V FROM S"},
        {"a merge",
         "MERGE INTO T USING (SELECT :LONGO V FROM DUAL) X ON (T.ID = 9) "
         "WHEN NOT MATCHED THEN INSERT (ID, V) VALUES (9, X.V)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Binds b;
            // Only statements naming :LONGO get a bind. Its 5,048 characters are too many for both
            // V and C.
            if (std::string(c.sql).find(":LONGO") != std::string::npos) {
                b.Set("LONGO", Variant(std::string(5048, 'x')));
            }
            Conn().Execute(c.sql, b);
            ADD_FAILURE() << "stored";
        } catch (const EDBEngineError& e) {
            // Every route must fail with 12899, and the message must contain "maximum: ".
            EXPECT_EQ(e.ErrorCode(), 12899);
            EXPECT_NE(e.Message().find("maximum: "), std::string::npos) << e.Message();
        }
    }
    // After all seven refusals T still holds only its seed row, so no refused statement left a
    // partial write.
    ExpectRows(Conn(), "SELECT ID, V, C FROM T", {{Variant(1), Variant::Null(), Variant::Null()}});
    // Characters are counted, not bytes.
    std::string acentuado;
    // 4,000 characters, which is more than 4,000 bytes whenever é takes more than one byte. C is
    // set to five of them, exactly its size.
    for (int i = 0; i < 4000; ++i) {
        acentuado += "é";
    }
    Binds v{{"V", Variant(acentuado)}};
    Conn().Execute("UPDATE T SET V = :V, C = 'ééééé'", v);
    ExpectRows(Conn(), "SELECT LENGTH(V), C FROM T", {{Variant(4000), Variant("ééééé")}});
}

// Every road a number takes to a column checks it against the column's precision, names the
// column when it refuses, and leaves nothing of the statement stored.
TEST_F(Limits, NumberPastItsColumnsPrecisionIsRefusedWhateverTheRoad)
{
    // ID NUMBER(2) takes at most two integer digits and QUANTIDADE NUMBER(15,3) at most twelve. S
    // holds one row that fits and one, 1e21, that fits no column of T.
    Run("CREATE TABLE T (ID NUMBER(2), QUANTIDADE NUMBER(15,3), NOTA VARCHAR2(3));\n"
        "CREATE TABLE S (ID NUMBER(2), Q NUMBER);\n"
        "INSERT INTO T VALUES (1, 5, NULL);\n"
        "INSERT INTO S VALUES (2, 7);\n"
        "INSERT INTO S VALUES (3, 1e21);\n"
        "COMMIT;");
    // Qualified, quoted column names that each refusal's message must contain.
    const std::string id = "\"KAVRO\".\"T\".\"ID\"";
    const std::string quantidade = "\"KAVRO\".\"T\".\"QUANTIDADE\"";
    struct Case {
        const char* name;
        const char* sql;
        std::string column;
        int code = 1438;
        // Defaults for cases that give no code or value. Every statement gets a bind named Q set
        // to bound, whether or not it uses :Q.
        double bound = 1e308;
    };
    // 12345 has five digits for NUMBER(2). 99.5 rounds to 100, three digits. 5 * 1e20 needs 21
    // integer digits. The insert-select's first row (2, 7) fits, but the second brings 1e21, so
    // the whole statement must be undone. The block stores row 7 and then updates it to 1e308, so
    // both steps must vanish. S.Q is an unconstrained NUMBER, and 1e200 expects 1426 instead of
    // 1438.
    const Case cases[] = {
        {"a literal", "INSERT INTO T (ID) VALUES (12345)", id},
        {"a bound value", "INSERT INTO T (ID, QUANTIDADE) VALUES (2, :Q)", quantidade},
        {"a value that rounds up past the precision", "UPDATE T SET ID = 99.5", id},
        {"a computed value", "UPDATE T SET QUANTIDADE = QUANTIDADE * 1e20", quantidade},
        {"an insert-select whose second row is too large",
         "INSERT INTO T (ID, QUANTIDADE) SELECT ID, Q FROM S ORDER BY ID", quantidade},
        {"a merge",
         "MERGE INTO T USING (SELECT ID, Q FROM S WHERE ID = 3) X ON (T.ID = X.ID) "
         "WHEN NOT MATCHED THEN INSERT (ID, QUANTIDADE) VALUES (X.ID, X.Q)",
         quantidade},
        {"a block after a row it stored",
         "BEGIN INSERT INTO T (ID, QUANTIDADE) VALUES (7, 1); UPDATE T SET QUANTIDADE = :Q WHERE ID = 7; END;",
         quantidade},
        {"a number past any NUMBER", "INSERT INTO S VALUES (4, :Q)", "\"KAVRO\".\"S\".\"Q\"", 1426, 1e200},
        {"a text past its size names its column too", "UPDATE T SET NOTA = 'abcd'", "\"KAVRO\".\"T\".\"NOTA\"", 12899},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Binds b{{"Q", Variant(c.bound)}};
            Conn().Execute(c.sql, b);
            ADD_FAILURE() << "stored";
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << e.Message();
            EXPECT_NE(e.Message().find(c.column), std::string::npos) << e.Message();
        }
    }
    // T keeps its seed row unchanged and S keeps its two rows, which shows that nothing of any
    // refused statement was stored.
    ExpectRows(Conn(), "SELECT ID, QUANTIDADE, NOTA FROM T", {{Variant(1), Variant(5), Variant::Null()}});
    ExpectRows(Conn(), "SELECT COUNT(*) FROM S", {{Variant(2)}});
    // A variable of a declared precision holds no more than a column of it would.
    ExpectOraError(Conn(), "DECLARE V NUMBER(5,2); BEGIN V := 999.995; END;", 6502);

    // A column's default is a value written like any other: rounded to the scale, and refused,
    // naming its column, in the row that takes it. The table is created as Oracle creates it.
    Run("CREATE TABLE P (ID NUMBER(2), FRACAO NUMBER(5,2) DEFAULT 1.234, LIMITE NUMBER(2) DEFAULT 12345);");
    // LIMITE's default 12345 does not fit NUMBER(2), so an insert naming only ID must fail and
    // name LIMITE.
    try {
        Conn().Execute("INSERT INTO P (ID) VALUES (1)");
        ADD_FAILURE() << "stored";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.ErrorCode(), 1438) << e.Message();
        EXPECT_NE(e.Message().find("\"KAVRO\".\"P\".\"LIMITE\""), std::string::npos) << e.Message();
    }
    // With LIMITE given, FRACAO takes its default 1.234 rounded to two places, printed "1,23" with
    // the session's decimal comma.
    Conn().Execute("INSERT INTO P (ID, LIMITE) VALUES (2, 3)");
    ExpectRows(Conn(), "SELECT ID, TO_CHAR(FRACAO), LIMITE FROM P", {{Variant(2), Variant("1,23"), Variant(3)}});
}

}  // namespace
}  // namespace oracle::test
