// Oracle's semantics where SQLite differs, as tables of statement and expected rows or error:
// empty text, concatenation, division, conversions under NLS, NULL ordering, LIKE and case,
// DECODE, the text functions, TO_CHAR models, dates, names, joins and windows.
#include <gtest/gtest.h>

#include "support/OracleFixture.h"

namespace oracle::test {
namespace {

// Expects rows unless error is nonzero, in which case the statement must fail with that ORA code.
struct Case {
    const char* name;
    std::string sql;
    Rows rows;
    int error = 0;
};

class Semantics : public OracleTest {
protected:
    // Unlike Limits, this compares each whole row set, which may have any number of rows and
    // columns or be empty.
    void RunCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.error) {
                ExpectOraError(Conn(), c.sql, c.error);
            } else {
                ExpectRows(Conn(), c.sql, c.rows);
            }
        }
    }
    void SeedNumbers()
    {
        // ID 1 has a time of 08:00 and ID 2 is at midnight. N is 12 and 15, Q is 7 and 2.5, and S
        // is 'abc' and 'ABC'. Row 3 is NULL in every column but ID.
        Run("CREATE TABLE T (ID NUMBER(10), N NUMBER, Q NUMBER(15,2), S VARCHAR2(20), D DATE);\n"
            "INSERT INTO T VALUES (1, 12, 7, 'abc', TO_DATE('15/03/2024 08:00:00','DD/MM/YYYY HH24:MI:SS'));\n"
            "INSERT INTO T VALUES (2, 15, 2.5, 'ABC', TO_DATE('14/03/2024','DD/MM/YYYY'));\n"
            "INSERT INTO T VALUES (3, NULL, NULL, NULL, NULL);\n");
    }
};

TEST_F(Semantics, EmptyTextIsNull)
{
    SeedNumbers();
    // An empty bound text counts as NULL, so NVL answers 'S/N'.
    Binds b{{"P", Variant("")}};
    ExpectRows(Conn(), "SELECT NVL(:P, 'S/N') X FROM DUAL", b, {{Variant("S/N")}});
    // SUBSTR from position 0 starts at the first character. Replacing every 'a' of 'aa' leaves
    // nothing, which is NULL. S = '' compares with NULL, so no row matches.
    RunCases({
        {"concatenation ignores NULL", "SELECT 'a' || NULL || 'b' FROM DUAL", {{Variant("ab")}}},
        {"concatenation of NULLs is NULL", "SELECT NULL || '' FROM DUAL", {{Variant::Null()}}},
        {"trim to nothing is NULL", "SELECT CASE WHEN TRIM('   ') IS NULL THEN 1 ELSE 0 END FROM DUAL", {{Variant(1)}}},
        {"length of empty text", "SELECT LENGTH('') FROM DUAL", {{Variant::Null()}}},
        {"empty literal compares as NULL", "SELECT COUNT(*) FROM T WHERE S = ''", {{Variant(0)}}},
        {"decode matches NULL with NULL", "SELECT DECODE(NULL, NULL, 1, 2) FROM DUAL", {{Variant(1)}}},
        {"substr from position 0", "SELECT SUBSTR('abc', 0, 2) FROM DUAL", {{Variant("ab")}}},
        {"substr past the end", "SELECT SUBSTR('abc', 5) FROM DUAL", {{Variant::Null()}}},
        {"replace to nothing", "SELECT REPLACE('aa', 'a') FROM DUAL", {{Variant::Null()}}},
    });
    // Storing '' stores NULL.
    Conn().Execute("INSERT INTO T (ID, S) VALUES (9, '')");
    ExpectRows(Conn(), "SELECT COUNT(*) FROM T WHERE ID = 9 AND S IS NULL", {{Variant(1)}});
}

TEST_F(Semantics, NumbersAndDivision)
{
    SeedNumbers();
    // N/5 is 12/5 = 2.4, and SUM(ID)/4 is 6/4 = 1.5. In 'x' || 2 * 3 the product comes first,
    // giving 'x6'. TO_CHAR(5, '09') leaves a leading blank for the sign. 123 in '99' overflows to
    // '###', one hash per model position plus the sign. ROUND(2.675, 2) must give 2.68, a decimal
    // answer. MOD(7, 0) is 7, and GREATEST with a NULL argument is NULL.
    RunCases({
        {"exact division", "SELECT 7/2 FROM DUAL", {{Variant(3.5)}}},
        {"division of integer columns", "SELECT N/5 FROM T WHERE ID = 1", {{Variant(2.4)}}},
        {"sum divided", "SELECT SUM(ID)/4 FROM T", {{Variant(1.5)}}},
        {"division by zero", "SELECT 1/0 FROM DUAL", {}, 1476},
        {"precedence of || is that of +", "SELECT 'x' || 2 * 3 FROM DUAL", {{Variant("x6")}}},
        {"integer prints without decimals", "SELECT TO_CHAR(1234) FROM DUAL", {{Variant("1234")}}},
        {"fraction with the NLS comma and no leading zero", "SELECT TO_CHAR(0.5) FROM DUAL", {{Variant(",5")}}},
        {"negative fraction", "SELECT TO_CHAR(-1.25) FROM DUAL", {{Variant("-1,25")}}},
        {"sign position and two digits", "SELECT TO_CHAR(5, '09') FROM DUAL", {{Variant(" 05")}}},
        {"groups and decimals", "SELECT TO_CHAR(1234.5, '999G999G990D00') FROM DUAL", {{Variant("       1.234,50")}}},
        {"fill mode", "SELECT TO_CHAR(1234.5, 'FM999G999G990D00') FROM DUAL", {{Variant("1.234,50")}}},
        {"kilos", "SELECT TO_CHAR(12.5, '9G999D000') FROM DUAL", {{Variant("    12,500")}}},
        {"currency", "SELECT TO_CHAR(1234.5, 'FML999G999D00') FROM DUAL", {{Variant("R$1.234,50")}}},
        {"six zeros", "SELECT TO_CHAR(42, '000000') FROM DUAL", {{Variant(" 000042")}}},
        {"overflow gives hashes", "SELECT TO_CHAR(123, '99') FROM DUAL", {{Variant("###")}}},
        {"four decimals", "SELECT TO_CHAR(0, 'FM0D0000') FROM DUAL", {{Variant("0,0000")}}},
        {"a text with a model is read as a number",
         "SELECT TO_CHAR('123', '000000') FROM DUAL",
         {{Variant(" 000123")}}},
        {"a text that is no number under a model", "SELECT TO_CHAR('12A', '000') FROM DUAL", {}, 1722},
        {"a text without a model stays", "SELECT TO_CHAR(' 7x') FROM DUAL", {{Variant(" 7x")}}},
        {"trunc to places", "SELECT TRUNC(1.23456, 4) FROM DUAL", {{Variant(1.2345)}}},
        {"trunc to places is decimal-exact",
         "SELECT TRUNC(12.34567, 4), TRUNC(10.0001, 4), TRUNC(10.00009, 4), TRUNC(4.99996, 4) FROM DUAL",
         {{Variant(12.3456), Variant(10.0001), Variant(10.0), Variant(4.9999)}}},
        {"round half away from zero",
         "SELECT ROUND(-2.5), ROUND(2.675, 2), ROUND(1.005, 2) FROM DUAL",
         {{Variant(-3), Variant(2.68), Variant(1.01)}}},
        {"mod, abs, sign",
         "SELECT MOD(7, 3), MOD(7, 0), ABS(-2), SIGN(-3) FROM DUAL",
         {{Variant(1), Variant(7), Variant(2), Variant(-1)}}},
        {"greatest with NULL", "SELECT GREATEST(1, NULL, 3), LEAST(4, 2) FROM DUAL", {{Variant::Null(), Variant(2)}}},
        {"number stored in NUMBER(15,2) is rounded", "SELECT Q FROM T WHERE ID = 2", {{Variant(2.5)}}},
    });
    // Integers of more digits than a double holds exactly come back as stored.
    Run("CREATE TABLE BIG (K NUMBER(18));\nINSERT INTO BIG VALUES (9007199254740993);\n");
    // 9007199254740993 is 2^53 + 1, which no double holds, so it must come back intact through
    // AsInt64.
    Result big = Conn().Execute("SELECT K FROM BIG");
    ASSERT_EQ(big.rows.size(), 1U);
    EXPECT_EQ(big.rows[0][0].AsInt64(), 9007199254740993LL);
    // 1.005 into NUMBER(15,2) rounds half away from zero to 1.01.
    Conn().Execute("UPDATE T SET Q = 1.005 WHERE ID = 1");
    ExpectRows(Conn(), "SELECT Q FROM T WHERE ID = 1", {{Variant(1.01)}});
}

// The examples of Oracle's SQL Language Reference, in this session's NLS (decimal comma, group
// point, R$). TO_CHAR once ignored its nlsparam and did not pad L, TO_NUMBER refused a currency
// symbol under L, and TO_DATE refused the A.M./P.M. that TO_CHAR prints.
TEST_F(Semantics, FormatModelsAsOracleDocumentsThem)
{
    // Each nlsparam is a SQL literal, so its inner quotes are doubled. aus keeps ',' as decimal
    // and '.' as group with the currency AusDollars. us swaps the characters and uses '$'.
    const std::string aus = "'NLS_NUMERIC_CHARACTERS = '',.'' NLS_CURRENCY = ''AusDollars'' '";
    const std::string us = "'NLS_NUMERIC_CHARACTERS = ''.,'' NLS_CURRENCY = ''$'''";
    // Without nlsparam, L prints the session's R$ and pads the result on the left. With FM, the
    // padding goes. TO_NUMBER must read the currency symbol that L names, including a sign written
    // before it, as in '-AusDollars100' giving -100. An unknown NLS_CALENDAR value must fail with
    // 12702.
    RunCases({
        {"L is blank-padded to the left of the symbol",
         "SELECT TO_CHAR(-10000, 'L99G999D99MI') FROM DUAL",
         {{Variant("        R$10.000,00-")}}},
        {"nlsparam gives the call its currency and characters",
         "SELECT TO_CHAR(-10000, 'L99G999D99MI', " + aus + ") FROM DUAL",
         {{Variant("AusDollars10.000,00-")}}},
        {"nlsparam of an American session",
         "SELECT TO_CHAR(-10000, 'L99G999D99MI', " + us + ") FROM DUAL",
         {{Variant("         $10,000.00-")}}},
        {"the sign keeps to the symbol", "SELECT TO_CHAR(-1, 'L9') FROM DUAL", {{Variant("        -R$1")}}},
        {"FM takes the padding away", "SELECT TO_CHAR(-1, 'FML9') FROM DUAL", {{Variant("-R$1")}}},
        {"TO_NUMBER reads the symbol of L",
         "SELECT TO_NUMBER('R$1.234.567,89', 'L999G999G999D99') FROM DUAL",
         {{Variant(1234567.89)}}},
        {"TO_NUMBER with an American nlsparam",
         "SELECT TO_NUMBER('$1,234,567.89', 'L999G999G999D99', " + us + ") FROM DUAL",
         {{Variant(1234567.89)}}},
        {"TO_NUMBER with a sign before the symbol",
         "SELECT TO_NUMBER('-AusDollars100', 'L9G999D99', " + aus + ") FROM DUAL",
         {{Variant(-100)}}},
        {"a bad nlsparam", "SELECT TO_CHAR(1, '9', 'NLS_CALENDAR = ''X''') FROM DUAL", {}, 12702},
        {"A.M. and P.M. print with their periods",
         "SELECT TO_CHAR(TO_DATE('15/03/2024 22:05', 'DD/MM/YYYY HH24:MI'), 'HH:MI P.M.'), "
         "TO_CHAR(TO_DATE('15/03/2024 09:05', 'DD/MM/YYYY HH24:MI'), 'hh:mi a.m.') FROM DUAL",
         {{Variant("10:05 P.M."), Variant("09:05 a.m.")}}},
        {"TO_DATE reads what TO_CHAR prints",
         "SELECT TO_CHAR(TO_DATE('15/03/2024 10:05 P.M.', 'DD/MM/YYYY HH:MI A.M.'), 'DD/MM/YYYY HH24:MI'), "
         "TO_CHAR(TO_DATE('15/03/2024 10:05 AM', 'DD/MM/YYYY HH:MI A.M.'), 'HH24:MI') FROM DUAL",
         {{Variant("15/03/2024 22:05"), Variant("10:05")}}},
    });
}

// NUMBER is decimal: the answers are Oracle's (those of ROUND, TRUNC and MOD are the examples of
// its SQL Language Reference). Computed in binary, 69.9 - TRUNC(69.9) printed ",900000000000006",
// and the order print counted fifteen decimals in a price of 69,90.
TEST_F(Semantics, DecimalArithmeticAsOracleComputesIt)
{
    // VALOR is NUMBER(15,4). Rows 4 to 6 hold 0.1, 0.2 and -0.3, which sum to exactly 0 in
    // decimal.
    Run("CREATE TABLE PRECO (ID NUMBER(2), VALOR NUMBER(15,4));\n"
        "INSERT INTO PRECO VALUES (1, 69.9);\n"
        "INSERT INTO PRECO VALUES (2, 42.5);\n"
        "INSERT INTO PRECO VALUES (3, 12);\n"
        "INSERT INTO PRECO VALUES (4, 0.1);\n"
        "INSERT INTO PRECO VALUES (5, 0.2);\n"
        "INSERT INTO PRECO VALUES (6, -0.3);\n");
    // 69.9 - TRUNC(69.9) is exactly 0.9, printed ",9" with no leading zero. 19.99 * 3 - 59.97 is
    // exactly 0. MOD(-11, 4) takes the sign of the dividend, giving -3, and MOD(0.3, 0.1) is 0.
    // The running sum over rows 4 to 6 goes ,1 then ,3 then 0. SUBSTR(42.5 - 42, 2) works on the
    // text ",5", giving "5". SUM(ID) is 1 + 2 + ... + 6 = 21.
    RunCases({
        {"the part of a price past the unit", "SELECT TO_CHAR(69.9 - TRUNC(69.9)) FROM DUAL", {{Variant(",9")}}},
        {"the decimals of each price, counted as the order print counts them",
         "SELECT LENGTH(REPLACE(TO_CHAR(VALOR - TRUNC(VALOR)), ',', '')) FROM PRECO WHERE ID <= 3 ORDER BY ID",
         {{Variant(1)}, {Variant(1)}, {Variant(1)}}},
        {"sums and products",
         "SELECT TO_CHAR(0.1 + 0.2), TO_CHAR(1.1 * 1.1), TO_CHAR(3 * 1.15), TO_CHAR(19.99 * 3 - 59.97) FROM DUAL",
         {{Variant(",3"), Variant("1,21"), Variant("3,45"), Variant("0")}}},
        {"computed numbers compare as decimals",
         "SELECT CASE WHEN 0.1 + 0.2 = 0.3 AND 0.1 * 3 = 0.3 AND 69.9 - 69 = 0.9 AND 1.1 * 1.1 <= 1.21 "
         "THEN 'iguais' END FROM DUAL",
         {{Variant("iguais")}}},
        {"a column against a computed number", "SELECT ID FROM PRECO WHERE VALOR - TRUNC(VALOR) = 0.9", {{Variant(1)}}},
        {"quotients that end",
         "SELECT TO_CHAR(1 / 8), TO_CHAR(69.9 / 3), TO_CHAR(0.3 / 0.1), TO_CHAR((69.9 - 69) / 3) FROM DUAL",
         {{Variant(",125"), Variant("23,3"), Variant("3"), Variant(",3")}}},
        {"ROUND",
         "SELECT TO_CHAR(ROUND(15.193, 1)), TO_CHAR(ROUND(15.193, -1)), ROUND(1.5), ROUND(2.5) FROM DUAL",
         {{Variant("15,2"), Variant("20"), Variant(2), Variant(3)}}},
        {"TRUNC",
         "SELECT TO_CHAR(TRUNC(15.79, 1)), TO_CHAR(TRUNC(15.79, -1)), TO_CHAR(TRUNC((69.9 - 69) * 10)) FROM DUAL",
         {{Variant("15,7"), Variant("10"), Variant("9")}}},
        {"MOD",
         "SELECT MOD(11, 4), MOD(-11, 4), TO_CHAR(MOD(69.9, 1)), TO_CHAR(MOD(0.3, 0.1)) FROM DUAL",
         {{Variant(3), Variant(-3), Variant(",9"), Variant("0")}}},
        {"SUM and AVG",
         "SELECT TO_CHAR(SUM(VALOR)), TO_CHAR(AVG(VALOR)), TO_CHAR(AVG(VALOR * 3)) FROM PRECO WHERE ID >= 4",
         {{Variant("0"), Variant("0"), Variant("0")}}},
        {"a running SUM",
         "SELECT TO_CHAR(SUM(VALOR) OVER (ORDER BY ID)) FROM PRECO WHERE ID >= 4 ORDER BY ID",
         {{Variant(",1")}, {Variant(",3")}, {Variant("0")}}},
        {"|| and the text of a number",
         "SELECT 'R$ ' || (69.9 - 69), SUBSTR(42.5 - 42, 2) FROM DUAL",
         {{Variant("R$ ,9"), Variant("5")}}},
        {"integers stay integers",
         "SELECT 2 + 3 * 4, 7 - 10, SUM(ID) FROM PRECO",
         {{Variant(14), Variant(-3), Variant(21)}}},
    });
}

// The storage table of the NUMBER type in Oracle's SQL Language Reference: each value written to a
// column of that precision and scale is stored rounded to the scale, or refused (ORA-01438) past
// the precision. The stand-in's columns once took anything: NUMBER(2) 12345, NUMBER(15,3) 1E21.
TEST_F(Semantics, NumberColumnsStoreAsOracleDocumentsThem)
{
    struct Stored {
        const char* type;
        const char* value;
        const char* stored;  // nullptr: refused
    };
    // NUMBER(3) rounds 123.89 to 124. NUMBER(3,2) leaves one integer digit, so 123.89 is refused.
    // NUMBER(6,-2) rounds to hundreds, giving 100. NUMBER(4,5) rounds .000127 to .00013.
    // NUMBER(2,7) keeps .00000123 as .0000012. NUMBER(15,3) has twelve integer digits, so
    // 999999999999.9995 rounds up to thirteen and is refused, while .9994 rounds down and fits.
    const std::vector<Stored> table = {
        {"NUMBER", "123.89", "123,89"},
        {"NUMBER(3)", "123.89", "124"},
        {"NUMBER(3,2)", "123.89", nullptr},
        {"NUMBER(4,2)", "123.89", nullptr},
        {"NUMBER(5,2)", "123.89", "123,89"},
        {"NUMBER(6,1)", "123.89", "123,9"},
        {"NUMBER(6,-2)", "123.89", "100"},
        {"NUMBER(4,5)", ".01234", ",01234"},
        {"NUMBER(4,5)", ".00012", ",00012"},
        {"NUMBER(4,5)", ".000127", ",00013"},
        {"NUMBER(2,7)", ".0000012", ",0000012"},
        {"NUMBER(2,7)", ".00000123", ",0000012"},
        {"NUMBER(2,5)", "1.2e-4", ",00012"},
        {"NUMBER(2,5)", "1.2e-5", ",00001"},
        {"NUMBER(9)", "7456123.89", "7456124"},
        {"NUMBER(*,1)", "7456123.89", "7456123,9"},
        {"NUMBER(6)", "7456123.89", nullptr},
        {"NUMBER(7,-2)", "7456123.89", "7456100"},
        {"NUMBER(2)", "12345", nullptr},
        {"NUMBER(15,3)", "1e21", nullptr},
        {"NUMBER(15,3)", "999999999999.9994", "999999999999,999"},
        {"NUMBER(15,3)", "999999999999.9995", nullptr},
    };
    for (const Stored& c : table) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        // A fresh table C is created for each row and dropped at the end, so each case starts
        // empty and the name can be reused.
        Conn().Execute(std::string("CREATE TABLE C (N ") + c.type + ")");
        const std::string insert = std::string("INSERT INTO C VALUES (") + c.value + ")";
        if (c.stored == nullptr) {
            // A refused value must also leave the table empty.
            ExpectOraError(Conn(), insert, 1438);
            ExpectRows(Conn(), "SELECT COUNT(*) FROM C", {{Variant(0)}});
        } else {
            Conn().Execute(insert);
            ExpectRows(Conn(), "SELECT TO_CHAR(N) FROM C", {{Variant(c.stored)}});
        }
        Conn().Execute("DROP TABLE C");
    }
}

TEST_F(Semantics, TextMeetsNumbersAndDatesUnderNls)
{
    SeedNumbers();
    // '2,5' is read with the session's decimal comma. In 5 BETWEEN '1' AND '9' the texts become
    // numbers, so every row qualifies. UPPER(N) and UPPER(D) turn the number and the date into
    // text before LIKE, the date as DD/MM/YYYY. Day 32 must fail with 1847.
    RunCases({
        {"number column against text", "SELECT ID FROM T WHERE N = '12'", {{Variant(1)}}},
        {"decimal comma", "SELECT ID FROM T WHERE Q = '2,5'", {{Variant(2)}}},
        {"computed column of an inline view",
         "SELECT ID FROM (SELECT ID, NVL(N, 0) A FROM T) WHERE A = '15'",
         {{Variant(2)}}},
        {"between with texts", "SELECT COUNT(*) FROM T WHERE 5 BETWEEN '1' AND '9'", {{Variant(3)}}},
        {"text that is no number", "SELECT ID FROM T WHERE N = 'abc'", {}, 1722},
        {"a point is no decimal under ',.'", "SELECT TO_NUMBER('12.5') FROM DUAL", {}, 1722},
        {"LIKE over a number", "SELECT ID FROM T WHERE UPPER(N) LIKE '%5'", {{Variant(2)}}},
        {"LIKE over a date", "SELECT ID FROM T WHERE UPPER(D) LIKE '15/03%'", {{Variant(1)}}},
        {"number concatenated", "SELECT N || ' a ' || Q FROM T WHERE ID = 2", {{Variant("15 a 2,5")}}},
        {"to_char equals text", "SELECT ID FROM T WHERE TO_CHAR(N) = '12'", {{Variant(1)}}},
        {"date against text", "SELECT ID FROM T WHERE D = '14/03/2024'", {{Variant(2)}}},
        {"bad date text", "SELECT ID FROM T WHERE D = '32/03/2024'", {}, 1847},
    });
    Binds b{{"1", Variant("2,5")}};
    // A bound text converts like the literal.
    ExpectRows(Conn(), "SELECT ID FROM T WHERE Q = :1", b, {{Variant(2)}});
}

TEST_F(Semantics, OrderingComparisonAndCase)
{
    SeedNumbers();
    // Ascending order puts the NULL of row 3 last, and descending order puts it first. ORDER BY 2,
    // X sorts by S, where 'ABC' comes before 'abc', and then by ID, with NULL last. Quoted
    // accented aliases of an inline view can be used in its outer WHERE and ORDER BY.
    RunCases({
        {"NULL last ascending", "SELECT ID FROM T ORDER BY N", {{Variant(1)}, {Variant(2)}, {Variant(3)}}},
        {"NULL first descending", "SELECT ID FROM T ORDER BY N DESC", {{Variant(3)}, {Variant(2)}, {Variant(1)}}},
        {"explicit NULLS FIRST", "SELECT ID FROM T ORDER BY N NULLS FIRST", {{Variant(3)}, {Variant(1)}, {Variant(2)}}},
        {"LIKE tells case apart", "SELECT ID FROM T WHERE S LIKE 'abc'", {{Variant(1)}}},
        {"accented upper and lower",
         "SELECT UPPER('ação é'), LOWER('ÇÃO') FROM DUAL",
         {{Variant("AÇÃO É"), Variant("ção")}}},
        {"order by alias and position",
         "SELECT ID X, S FROM T ORDER BY 2, X",
         {{Variant(2), Variant("ABC")}, {Variant(1), Variant("abc")}, {Variant(3), Variant::Null()}}},
        {"order by quoted name of a wrapped query",
         "SELECT * FROM (SELECT ID \"Código\", S \"Descrição\" FROM T) /* Clausula WHERE */ WHERE Upper(\"Descrição\") "
         "LIKE '%B%' /* Clausula ORDER BY */ ORDER BY \"Código\" DESC",
         {{Variant(2), Variant("ABC")}, {Variant(1), Variant("abc")}}},
    });
}

TEST_F(Semantics, TextFunctions)
{
    // RPAD counts characters, so 'ação' gets two dots, and RPAD('abcdef', 3) cuts. INSTR with -1
    // searches from the end and finds the comma at 4. TRANSLATE drops '.', '-' and '/' because
    // they have no counterpart in '0'. SUBSTR('abc', -2) counts from the end. A simple CASE turns
    // '3' into a number, but NULL WHEN NULL never matches, unlike DECODE.
    RunCases({
        {"pads count characters",
         "SELECT RPAD('ação', 6, '.'), LPAD('7', 3, '0'), RPAD('abcdef', 3) FROM DUAL",
         {{Variant("ação.."), Variant("007"), Variant("abc")}}},
        {"instr",
         "SELECT INSTR('a,b,c', ','), INSTR('a,b,c', ',', 1, 2), INSTR('a,b,c', ',', -1), INSTR('abc', 'x') FROM DUAL",
         {{Variant(2), Variant(4), Variant(4), Variant(0)}}},
        {"trims",
         "SELECT LTRIM('xxa', 'x'), RTRIM('a  '), TRIM(LEADING '0' FROM '007') FROM DUAL",
         {{Variant("a"), Variant("a"), Variant("7")}}},
        {"translate and replace",
         "SELECT TRANSLATE('1.234-5/6', '0.-/', '0'), REPLACE('a|,b|,', '|,', '|') FROM DUAL",
         {{Variant("123456"), Variant("a|b|")}}},
        {"substr and length by characters",
         "SELECT SUBSTR('ação', 2, 2), LENGTH('ação'), SUBSTR('abc', -2) FROM DUAL",
         {{Variant("çã"), Variant(4), Variant("bc")}}},
        {"nvl2 and coalesce",
         "SELECT NVL2(NULL, 1, 2), COALESCE(NULL, NULL, 'z') FROM DUAL",
         {{Variant(2), Variant("z")}}},
        {"case",
         "SELECT CASE WHEN 1 = 2 THEN 'a' WHEN 2 = 2 THEN 'b' ELSE 'c' END, CASE 3 WHEN 3 THEN 'x' END FROM DUAL",
         {{Variant("b"), Variant("x")}}},
        {"simple case converts text to number",
         "SELECT CASE '3' WHEN 3 THEN 'x' ELSE 'y' END, CASE NULL WHEN NULL THEN 1 ELSE 0 END FROM DUAL",
         {{Variant("x"), Variant(0)}}},
        {"unknown function", "SELECT NAO_EXISTE(1) FROM DUAL", {}, 904},
        {"wrong argument count", "SELECT SUBSTR('a') FROM DUAL", {}, 909},
        {"unbalanced quote", "SELECT 'abc FROM DUAL", {}, 1756},
        {"missing parenthesis", "SELECT NVL(1, 2 FROM DUAL", {}, 907},
    });
}

TEST_F(Semantics, Dates)
{
    SeedNumbers();
    // today is the day of the fixture's clock, whose time the TO_CHAR case expects.
    TDateTime now = FixtureNow();
    TDateTime today = EncodeDate(2024, 3, 15);
    // The fixture's day minus the tenth of the same month gives 5 days. ADD_MONTHS from the 31st
    // lands on the last day of the shorter month, the 29th in a leap February. Month 13 must fail
    // with 1843.
    RunCases({
        {"sysdate", "SELECT SYSDATE \"Data\" FROM DUAL", {{Variant::FromDateTime(now)}}},
        {"trunc and arithmetic",
         "SELECT TRUNC(SYSDATE) - 90, SYSDATE - 1 FROM DUAL",
         {{Variant::FromDateTime(today - 90), Variant::FromDateTime(now - 1)}}},
        {"date minus date", "SELECT TRUNC(SYSDATE) - TO_DATE('10/03/2024', 'DD/MM/YYYY') FROM DUAL", {{Variant(5)}}},
        {"to_char of a date",
         "SELECT TO_CHAR(SYSDATE, 'HH24:MI'), TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:mi:ss') FROM DUAL",
         {{Variant("10:20"), Variant("15/03/2024 10:20:30")}}},
        {"implicit date text", "SELECT D || '' FROM T WHERE ID = 2", {{Variant("14/03/2024")}}},
        {"last day and months",
         "SELECT LAST_DAY(TO_DATE('10/02/2024','DD/MM/YYYY')), ADD_MONTHS(TO_DATE('31/01/2024','DD/MM/YYYY'), 1) FROM "
         "DUAL",
         {{Variant::FromDateTime(EncodeDate(2024, 2, 29)), Variant::FromDateTime(EncodeDate(2024, 2, 29))}}},
        {"trunc to month", "SELECT TRUNC(SYSDATE, 'MM') FROM DUAL", {{Variant::FromDateTime(EncodeDate(2024, 3, 1))}}},
        {"not a month", "SELECT TO_DATE('15/13/2024', 'DD/MM/YYYY') FROM DUAL", {}, 1843},
    });
    Binds b{{"D1", Variant::FromDateTime(EncodeDate(2024, 3, 14))},
            {"D2", Variant::FromDateTime(EncodeDate(2024, 3, 15))}};
    // TRUNC(:D1) starts at midnight and :D2 + 1 covers the whole next day, so rows 1 and 2 match
    // and row 3's NULL does not.
    ExpectRows(Conn(), "SELECT ID FROM T WHERE D BETWEEN TRUNC(:D1) AND :D2 + 1 ORDER BY ID", b,
               {{Variant(1)}, {Variant(2)}});
}

// The day of a date column compared with whole days, also through DECODE and CASE, is read as a
// range of the column (for its index): every comparison keeps Oracle's answer, NULLs included.
TEST_F(Semantics, DayOfADateAgainstWholeDays)
{
    // Row 2 is one second before midnight, so TRUNC keeps it on its own day. Row 5 has no D, rows
    // 1 and 6 have no E, and row 6 lies far earlier than the rest.
    Run("CREATE TABLE DIAS (ID NUMBER(10), D DATE, E DATE);\n"
        "CREATE INDEX IX_DIAS_D ON DIAS (D);\n"
        "INSERT INTO DIAS VALUES (1, TO_DATE('14/03/2024', 'DD/MM/YYYY'), NULL);\n"
        "INSERT INTO DIAS VALUES (2, TO_DATE('14/03/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), "
        "TO_DATE('15/03/2024', 'DD/MM/YYYY'));\n"
        "INSERT INTO DIAS VALUES (3, TO_DATE('15/03/2024', 'DD/MM/YYYY'), "
        "TO_DATE('13/03/2024 12:00:00', 'DD/MM/YYYY HH24:MI:SS'));\n"
        "INSERT INTO DIAS VALUES (4, TO_DATE('16/03/2024 08:00:00', 'DD/MM/YYYY HH24:MI:SS'), "
        "TO_DATE('16/03/2024', 'DD/MM/YYYY'));\n"
        "INSERT INTO DIAS VALUES (5, NULL, TO_DATE('14/03/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS'));\n"
        "INSERT INTO DIAS VALUES (6, TO_DATE('29/12/1899 06:00:00', 'DD/MM/YYYY HH24:MI:SS'), NULL);\n");
    // Turns a list of ids into one-column expected rows; an empty list means no rows.
    const auto ids = [](std::initializer_list<int> list) {
        Rows rows;
        for (int id : list) {
            rows.push_back({Variant(id)});
        }
        return rows;
    };
    struct DayCase {
        const char* condition;
        Variant tipo;
        Rows rows;
    };
    // The D1 day covers rows 1 and 2, the D2 day covers row 3, and row 4 lies after both. DECODE
    // with :T 1 or NULL falls to TRUNC(E), which matches row 2 (E on the D2 day) and row 5 (E on
    // the D1 day). Without a default, DECODE answers NULL, and NOT of an unknown comparison keeps
    // no row. CASE WHEN :T = 0 with a NULL :T takes ELSE.
    const DayCase cases[] = {
        {"TRUNC(D) BETWEEN TRUNC(:D1) AND TRUNC(:D2)", Variant(0), ids({1, 2, 3})},
        {"NOT (TRUNC(D) BETWEEN TRUNC(:D1) AND TRUNC(:D2))", Variant(0), ids({4, 6})},
        {"TRUNC(D) = TRUNC(:D1)", Variant(0), ids({1, 2})},
        {"TRUNC(D) > TRUNC(:D1)", Variant(0), ids({3, 4})},
        {"TRUNC(D) >= TRUNC(:D2)", Variant(0), ids({3, 4})},
        {"TRUNC(D) < TRUNC(:D2)", Variant(0), ids({1, 2, 6})},
        {"TRUNC(D) <= TRUNC(:D1)", Variant(0), ids({1, 2, 6})},
        {"TRUNC(:D2) > TRUNC(D)", Variant(0), ids({1, 2, 6})},
        {"TRUNC(D) = DATE '2024-03-16'", Variant(0), ids({4})},
        {"TRUNC(D) = DATE '1899-12-29'", Variant(0), ids({6})},
        {"TRUNC(D) <> TRUNC(:D1)", Variant(0), ids({3, 4, 6})},
        {"TRUNC(D) = TRUNC(E)", Variant(0), ids({4})},
        {"DECODE(:T, 0, TRUNC(D), TRUNC(E)) BETWEEN TRUNC(:D1) AND TRUNC(:D2)", Variant(0), ids({1, 2, 3})},
        {"DECODE(:T, 0, TRUNC(D), TRUNC(E)) BETWEEN TRUNC(:D1) AND TRUNC(:D2)", Variant(1), ids({2, 5})},
        {"DECODE(:T, 0, TRUNC(D), TRUNC(E)) BETWEEN TRUNC(:D1) AND TRUNC(:D2)", Variant::Null(), ids({2, 5})},
        {"NOT (DECODE(:T, 0, TRUNC(D)) BETWEEN TRUNC(:D1) AND TRUNC(:D2))", Variant(1), ids({})},
        {"NOT (DECODE(:T, 0, TRUNC(D)) BETWEEN TRUNC(:D1) AND TRUNC(:D2))", Variant(0), ids({4, 6})},
        {"CASE WHEN :T = 0 THEN TRUNC(D) ELSE TRUNC(E) END = TRUNC(:D1)", Variant(0), ids({1, 2})},
        {"CASE WHEN :T = 0 THEN TRUNC(D) ELSE TRUNC(E) END = TRUNC(:D1)", Variant::Null(), ids({5})},
        {"TRUNC(:D1) = CASE :T WHEN 1 THEN TRUNC(E) END", Variant(1), ids({5})},
        {"NOT (TRUNC(:D1) = CASE :T WHEN 1 THEN TRUNC(E) END)", Variant(0), ids({})},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + " with :T " + (c.tipo.IsNull() ? "NULL" : c.tipo.AsString()));
        // D1 and D2 carry fractions of a day past midnight, so only their TRUNC gives whole days.
        Binds b{{"D1", Variant::FromDateTime(EncodeDate(2024, 3, 14) + 0.4375)},
                {"D2", Variant::FromDateTime(EncodeDate(2024, 3, 15) + 0.75)},
                {"T", c.tipo}};
        ExpectRows(Conn(), std::string("SELECT ID FROM DIAS WHERE ") + c.condition + " ORDER BY ID", b, c.rows);
    }
    // In the select list too, where a NULL answer is not a false one.
    Binds b{{"D1", Variant::FromDateTime(EncodeDate(2024, 3, 14) + 0.4375)}};
    // Row 5's D is NULL, so neither WHEN holds and the CASE answers NULL rather than 'N'.
    ExpectRows(Conn(),
               "SELECT ID, CASE WHEN TRUNC(D) = TRUNC(:D1) THEN 'S' WHEN NOT (TRUNC(D) = TRUNC(:D1)) THEN 'N' END "
               "FROM DIAS WHERE ID IN (1, 4, 5) ORDER BY ID",
               b, {{Variant(1), Variant("S")}, {Variant(4), Variant("N")}, {Variant(5), Variant::Null()}});
}

TEST_F(Semantics, NamesAndResultMetadata)
{
    SeedNumbers();
    // WHERE 1 = 0 returns no rows, but the columns must still be described. The unquoted alias
    // becomes VALOR while the quoted one keeps its case. NVL(q, 0) is named by its text without
    // spaces and keeps Q's scale of 2. 'ab' is typed Char of size 2.
    Result r = Conn().Execute(
        "SELECT id, n Valor, s \"Descrição\", NVL(q, 0), d, SYSDATE, COUNT(*) OVER () qt, 'ab' x FROM t WHERE 1 = 0");
    ASSERT_EQ(r.columns.size(), 8u);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.columns[0].name, "ID");
    EXPECT_EQ(r.columns[0].type, DataType::Number);
    EXPECT_EQ(r.columns[0].precision, 10);
    EXPECT_EQ(r.columns[0].scale, 0);
    EXPECT_EQ(r.columns[1].name, "VALOR");
    EXPECT_EQ(r.columns[2].name, "Descrição");
    EXPECT_EQ(r.columns[2].type, DataType::Varchar2);
    EXPECT_EQ(r.columns[2].size, 20);
    EXPECT_EQ(r.columns[3].name, "NVL(Q,0)");
    EXPECT_EQ(r.columns[3].scale, 2);
    EXPECT_EQ(r.columns[4].type, DataType::Date);
    EXPECT_EQ(r.columns[5].name, "SYSDATE");
    EXPECT_EQ(r.columns[5].type, DataType::Date);
    EXPECT_EQ(r.columns[6].type, DataType::Number);
    EXPECT_EQ(r.columns[7].type, DataType::Char);
    EXPECT_EQ(r.columns[7].size, 2);

    // A blank literal's length is its column size: 2 and 30.
    Result blanks = Conn().Execute("SELECT '  ' TIPO, '                              ' CAMPO FROM DUAL WHERE 1 = 0");
    EXPECT_EQ(blanks.columns[0].size, 2);
    EXPECT_EQ(blanks.columns[1].size, 30);

    // The DELETE expects no result rows, and it removes row 3, as the count of 2 then shows.
    RunCases({
        {"unknown quoted name is no text", "SELECT \"NAO_EXISTE\" FROM T", {}, 904},
        {"unknown column", "SELECT X FROM T", {}, 904},
        {"unknown table", "SELECT * FROM KAVRO.NAO_EXISTE", {}, 942},
        {"ambiguous column", "SELECT ID FROM T A, T B", {}, 918},
        {"schema in any case", "SELECT COUNT(*) FROM kavro.t", {{Variant(3)}}},
        {"schema.table.column", "SELECT KAVRO.T.ID FROM KAVRO.T WHERE KAVRO.T.ID = 1", {{Variant(1)}}},
        {"delete without FROM", "DELETE T WHERE ID = 3", {}},
    });
    ExpectRows(Conn(), "SELECT COUNT(*) FROM T", {{Variant(2)}});
    ExpectColumns(Conn(), "SELECT * FROM DUAL", {"DUMMY"});
    ExpectColumns(Conn(), "SELECT /*PRG#270*/ x.* FROM T x WHERE ROWNUM = 1", {"ID", "N", "Q", "S", "D"});
    ExpectColumns(Conn(), "SELECT * FROM (SELECT ID CODIGO, S FROM T)", {"CODIGO", "S"});
}

TEST_F(Semantics, JoinsWindowsAndRownum)
{
    // NOTA has three rows weighing 100, 50 and 30. COMP has two rows for product 1 (80 'Carne' and
    // 20 with no description) and none for product 2.
    Run("CREATE TABLE NOTA (NOTA NUMBER(10), PROD NUMBER(10), PESO NUMBER(10,3));\n"
        "CREATE TABLE COMP (PROD NUMBER(10), DESCRICAO VARCHAR2(30), PERCENTUAL NUMBER(5,2));\n"
        "INSERT INTO NOTA VALUES (10, 1, 100);\n"
        "INSERT INTO NOTA VALUES (12, 1, 50);\n"
        "INSERT INTO NOTA VALUES (12, 2, 30);\n"
        "INSERT INTO COMP VALUES (1, 'Carne', 80);\n"
        "INSERT INTO COMP VALUES (1, NULL, 20);\n");
    // (+) on COMP keeps product 2 with NULLs. A constant marked (+) filters COMP before the join,
    // so product 1 pairs only with its 80 row. MIN 10 differs from MAX 12, so DECODE builds '10 a
    // 12'. SUM(SUM(PESO)) OVER () is 180. ROWNUM counts after the inline view's order, giving 0,
    // 1, 2. ROWNUM with ORDER BY at one level must fail with 3001. In the union, the PROD = 7
    // branch adds nothing.
    RunCases({
        {"(+) keeps the rows without a match",
         "SELECT N.PROD, C.PERCENTUAL FROM NOTA N, COMP C WHERE C.PROD(+) = N.PROD AND N.NOTA = 12 ORDER BY N.PROD, "
         "C.PERCENTUAL",
         {{Variant(1), Variant(20)}, {Variant(1), Variant(80)}, {Variant(2), Variant::Null()}}},
        {"(+) with a constant on the outer table",
         "SELECT N.PROD, C.DESCRICAO FROM NOTA N, COMP C WHERE N.PROD = C.PROD(+) AND C.PERCENTUAL(+) = 80 AND N.NOTA "
         "= 12 ORDER BY 1",
         {{Variant(1), Variant("Carne")}, {Variant(2), Variant::Null()}}},
        {"aggregate in a window and DECODE with NULL",
         "SELECT DECODE(MIN(NOTA), MAX(NOTA), TO_CHAR(MIN(NOTA)), MIN(NOTA) || ' a ' || MAX(NOTA)) NOTAS, "
         "SUM(SUM(PESO)) OVER () TOTAL FROM NOTA",
         {{Variant("10 a 12"), Variant(180)}}},
        {"count distinct over the whole result",
         "SELECT PROD, COUNT(DISTINCT NOTA) OVER () QN, COUNT(1) OVER (PARTITION BY PROD) QP FROM NOTA ORDER BY PROD, "
         "NOTA",
         {{Variant(1), Variant(2), Variant(2)},
          {Variant(1), Variant(2), Variant(2)},
          {Variant(2), Variant(2), Variant(1)}}},
        {"running total",
         "SELECT NOTA, SUM(PESO) OVER (ORDER BY NOTA, PROD) FROM NOTA ORDER BY NOTA, PROD",
         {{Variant(10), Variant(100)}, {Variant(12), Variant(150)}, {Variant(12), Variant(180)}}},
        {"rownum - 1 over an ordered inline view",
         "SELECT (ROWNUM - 1) POS, PESO FROM (SELECT PESO FROM NOTA ORDER BY PESO)",
         {{Variant(0), Variant(30)}, {Variant(1), Variant(50)}, {Variant(2), Variant(100)}}},
        {"first row", "SELECT PROD FROM NOTA WHERE NOTA = 12 AND ROWNUM = 1", {{Variant(1)}}},
        {"all of an inline view, in its order and with its window",
         "SELECT * FROM (SELECT NOTA, PROD, SUM(PESO) OVER () TOTAL FROM NOTA ORDER BY PESO DESC)",
         {{Variant(10), Variant(1), Variant(180)},
          {Variant(12), Variant(1), Variant(180)},
          {Variant(12), Variant(2), Variant(180)}}},
        {"all of a united inline view by its alias",
         "SELECT X.* FROM (SELECT PROD FROM NOTA WHERE NOTA = 10 UNION ALL SELECT 9 FROM DUAL ORDER BY 1 DESC) X",
         {{Variant(9)}, {Variant(1)}}},
        {"all of a limited inline view as a branch",
         "SELECT * FROM (SELECT PROD FROM NOTA WHERE ROWNUM = 1) UNION ALL SELECT 7 FROM DUAL",
         {{Variant(1)}, {Variant(7)}}},
        {"rownum with order by at the same level is refused",
         "SELECT PROD FROM NOTA WHERE ROWNUM = 1 ORDER BY PROD",
         {},
         3001},
        {"listagg ordered",
         "SELECT LISTAGG(PROD || ':' || PESO, ',') WITHIN GROUP (ORDER BY PESO DESC) FROM NOTA",
         {{Variant("1:100,1:50,2:30")}}},
        // A ROWNUM filter of one branch once became a LIMIT of the whole compound (or a failure).
        {"a ROWNUM filter in the first branch limits that branch",
         "SELECT 1 A FROM DUAL WHERE ROWNUM = 1 UNION ALL SELECT 2 FROM DUAL",
         {{Variant(1)}, {Variant(2)}}},
        {"a ROWNUM filter in the last branch limits that branch",
         "SELECT PROD FROM NOTA WHERE ROWNUM <= 2 UNION ALL SELECT 9 FROM NOTA WHERE ROWNUM = 1",
         {{Variant(1)}, {Variant(1)}, {Variant(9)}}},
        {"every branch stops at its first row",
         "SELECT 1 R FROM DUAL WHERE ROWNUM = 1 UNION ALL SELECT 2 R FROM DUAL WHERE ROWNUM = 1",
         {{Variant(1)}, {Variant(2)}}},
        {"first rows of filtered branches, united without duplicates",
         "SELECT PROD, 1 C FROM NOTA WHERE PROD IS NOT NULL AND ROWNUM = 1 UNION SELECT PROD, 2 C FROM NOTA "
         "WHERE PROD = 2 AND ROWNUM = 1 UNION SELECT PROD, 3 C FROM NOTA WHERE PROD = 7 AND ROWNUM = 1",
         {{Variant(1), Variant(1)}, {Variant(2), Variant(2)}}},
        {"union all and minus",
         "SELECT PROD FROM NOTA UNION SELECT 3 FROM DUAL MINUS SELECT 2 FROM DUAL ORDER BY 1",
         {{Variant(1)}, {Variant(3)}}},
        {"ANSI left join",
         "SELECT N.NOTA, C.DESCRICAO FROM NOTA N LEFT JOIN COMP C ON C.PROD = N.PROD AND C.PERCENTUAL = 80 WHERE "
         "N.PROD = 2",
         {{Variant(12), Variant::Null()}}},
        {"exists correlated on an unaliased table",
         "SELECT COUNT(*) FROM NOTA WHERE EXISTS (SELECT 1 FROM COMP WHERE COMP.PROD = NOTA.PROD)",
         {{Variant(2)}}},
        {"connect by is outside the subset", "SELECT 1 FROM DUAL CONNECT BY LEVEL < 3", {}, 3001},
    });
}

// A cross join reorders freely and "x = :v AND x IN (SELECT ...)" looks :v up in the subquery: both
// keep Oracle's rows, NULLs included.
TEST_F(Semantics, CrossJoinsAndHeldInSubqueriesKeepOraclesRows)
{
    // LISTA key 2 holds 1 and a NULL, and key 3 holds 2.
    Run("CREATE TABLE NOTA (NOTA NUMBER(10), PROD NUMBER(10));\n"
        "CREATE TABLE LISTA (CHAVE NUMBER(10), NUMERO NUMBER);\n"
        "INSERT INTO NOTA VALUES (10, 1);\n"
        "INSERT INTO NOTA VALUES (12, 1);\n"
        "INSERT INTO NOTA VALUES (12, 2);\n"
        "INSERT INTO LISTA VALUES (2, 1);\n"
        "INSERT INTO LISTA VALUES (2, NULL);\n"
        "INSERT INTO LISTA VALUES (3, 2);\n");
    const std::string held =
        "SELECT NOTA FROM NOTA WHERE PROD = :P AND PROD IN (SELECT NUMERO FROM LISTA WHERE CHAVE = 2)"
        " ORDER BY NOTA";
    struct Held {
        Variant p;
        Rows rows;
    };
    // P 1 finds the notas 10 and 12, and the text '1' must find the same. P 2 is not in {1, NULL},
    // and a NULL P never equals PROD, so both give no rows.
    for (const Held& h : {Held{Variant(1), {{Variant(10)}, {Variant(12)}}}, Held{Variant(2), {}},
                          Held{Variant("1"), {{Variant(10)}, {Variant(12)}}}, Held{Variant::Null(), {}}}) {
        SCOPED_TRACE(VarToStr(h.p));
        Binds b{{"P", h.p}};
        ExpectRows(Conn(), held, b, h.rows);
    }
    // The cross join gives 3 × 3 = 9. In the mixed join, one LISTA row has NUMERO 2 and M is the
    // nota-12, product-2 row, so each of the two nota-12 rows of N appears once. NOT IN against a
    // list with a NULL is unknown, so the count is 0. Under OR, PROD 2 is in key 3's list, so one
    // row counts.
    RunCases({
        {"a cross join is the whole product", "SELECT COUNT(*) FROM NOTA N CROSS JOIN LISTA L", {{Variant(9)}}},
        {"a cross join between inner joins",
         "SELECT N.NOTA FROM NOTA N CROSS JOIN LISTA L JOIN NOTA M ON M.NOTA = N.NOTA AND M.PROD = 2 WHERE L.NUMERO = "
         "2",
         {{Variant(12)}, {Variant(12)}}},
        {"a held literal",
         "SELECT COUNT(*) FROM NOTA WHERE NOTA = 12 AND NOTA IN (SELECT 12 FROM DUAL)",
         {{Variant(2)}}},
        {"NOT IN meets the NULL of the list",
         "SELECT COUNT(*) FROM NOTA WHERE PROD = 2 AND PROD NOT IN (SELECT NUMERO FROM LISTA WHERE CHAVE = 2)",
         {{Variant(0)}}},
        {"an IN under OR",
         "SELECT COUNT(*) FROM NOTA WHERE PROD = 2 AND (NOTA = 10 OR PROD IN (SELECT NUMERO FROM LISTA WHERE CHAVE = "
         "3))",
         {{Variant(1)}}},
    });
}

// A temporary table's indexes hold in every session's copy of it: a unique one refuses a second row.
TEST_F(Semantics, ATemporaryTablesIndexesHoldInEachSession)
{
    Run("CREATE GLOBAL TEMPORARY TABLE CHAVES (CHAVE NUMBER, NUMERO NUMBER) ON COMMIT PRESERVE ROWS;\n"
        "CREATE UNIQUE INDEX IX_CHAVES ON CHAVES (CHAVE, NUMERO);\n");
    // The first (2, 1) is stored, so repeating it must fail with code 1, while (2, 2) differs in
    // NUMERO and is accepted.
    Conn().Execute("INSERT INTO CHAVES VALUES (2, 1)");
    ExpectOraError(Conn(), "INSERT INTO CHAVES VALUES (2, 1)", 1);
    Conn().Execute("INSERT INTO CHAVES VALUES (2, 2)");
    ExpectRows(Conn(), "SELECT COUNT(*) FROM CHAVES", {{Variant(2)}});
}

// Every cut of a statement is bad input somewhere: each must fail with an ORA error or run, never
// end in another exception or a crash.
TEST_F(Semantics, TruncatedStatementsGiveOracleErrorsOnly)
{
    SeedNumbers();
    const std::vector<std::string> statements = {
        "SELECT /*c*/ NVL(T.S, 'a''b') || TO_CHAR(T.D, 'DD/MM/YYYY') X, DECODE(T.N, NULL, 1, 2) Y, "
        "CASE WHEN T.N > :P THEN 'z' END Z, COUNT(*) OVER (PARTITION BY T.ID ORDER BY T.N DESC) W, \"Q\" "
        "FROM T, (SELECT ID, 1 Q FROM T) U WHERE U.ID(+) = T.ID AND T.S LIKE 'a%' AND T.ID IN (1, 2) AND ROWNUM <= 3",
        "CREATE TABLE Z (A NUMBER(10,2) DEFAULT 0 NOT NULL, B VARCHAR2(10), CONSTRAINT PK_Z PRIMARY KEY (A))",
        "INSERT INTO T (ID, S, D) VALUES (:P, 'x', TO_DATE('01/02/2024', 'DD/MM/YYYY'))",
        "UPDATE T SET S = SUBSTR(S, 1, 2) WHERE ID BETWEEN :P AND 3",
    };
    for (const std::string& sql : statements) {
        // Runs every prefix, from one character up to the whole statement, with :P bound to 1.
        // Prefixes that form complete statements do run, so the data in T can change along the
        // way.
        for (std::size_t n = 1; n <= sql.size(); ++n) {
            std::string cut = sql.substr(0, n);
            Binds b{{"P", Variant(1)}};
            try {
                (void)Conn().Execute(cut, b);
            } catch (const EDBEngineError& e) {
                // rfind from position 0 tests that the message starts with "ORA-".
                EXPECT_EQ(e.Message().rfind("ORA-", 0), 0u) << e.Message();
            } catch (const std::exception& e) {
                // Any other standard exception counts as a failure for that cut.
                ADD_FAILURE() << "not an Oracle error for \"" << cut << "\": " << e.what();
            }
        }
    }
}

TEST_F(Semantics, MergeInsertsOnlyMissingRows)
{
    Run("CREATE TABLE A (K NUMBER(10), V VARCHAR2(10));\n"
        "CREATE TABLE B (K NUMBER(10), V VARCHAR2(10));\n"
        "INSERT INTO A VALUES (1, 'a');\n"
        "INSERT INTO B VALUES (1, 'x');\n"
        "INSERT INTO B VALUES (2, 'y');\n");
    Result r = Conn().Execute(
        "MERGE INTO A USING (SELECT K, V FROM B) S ON (A.K = S.K) WHEN NOT MATCHED THEN INSERT (K, V) VALUES (S.K, "
        "S.V)");
    // Only B's key 2 has no match in A. It is inserted with 'y', and A's own row keeps 'a' because
    // there is no WHEN MATCHED branch.
    EXPECT_EQ(r.rowsAffected, 1);
    ExpectRows(Conn(), "SELECT K, V FROM A ORDER BY K", {{Variant(1), Variant("a")}, {Variant(2), Variant("y")}});
}

}  // namespace
}  // namespace oracle::test
