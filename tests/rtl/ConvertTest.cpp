// Numbers and dates to and from text under the Brazilian settings.
#include <gtest/gtest.h>

#include <cmath>

#include "rtl/SysUtils.h"

namespace {

// SetUp restores the default format settings and pins the clock to 15/03/2026 10:30, so parsing a
// date without a year is repeatable. TearDown restores both so that later tests are not affected.
class Convert : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFormatSettings();
        SetLocalClock([] { return EncodeDateTime(2026, 3, 15, 10, 30, 0, 0); });
    }
    void TearDown() override
    {
        ResetFormatSettings();
        ResetLocalClock();
    }
};

// Passes only when f throws EConvertError with exactly this message. If nothing is thrown, it
// records a non-fatal failure and the calling test goes on. Any other exception type passes
// through.
template <class F>
void ExpectConvertError(F f, const std::string& message)
{
    try {
        f();
        ADD_FAILURE() << "no EConvertError, expected: " << message;
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

TEST_F(Convert, Integers)
{
    EXPECT_EQ(IntToStr(-1234567), "-1234567");
    EXPECT_EQ(StrToInt("42"), 42);
    // Leading blanks are accepted but trailing ones are not. A '$' prefix reads hex, so $1F gives
    // 31.
    EXPECT_EQ(StrToInt(" -7"), -7);
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToIntDef("abc", 1), 1);
    EXPECT_EQ(StrToIntDef("", 1), 1);
    EXPECT_EQ(StrToIntDef("2", 1), 2);
    int v = 0;
    // TryStrToInt is bound to 32 bits: 2147483648 is one past the maximum and fails, while the
    // minimum is accepted.
    EXPECT_FALSE(TryStrToInt("2147483648", v));
    EXPECT_TRUE(TryStrToInt("-2147483648", v));
    EXPECT_EQ(v, INT32_MIN);
    ExpectConvertError([] { (void)StrToInt("abc"); }, "'abc' is not a valid integer value");
    ExpectConvertError([] { (void)StrToInt("12 "); }, "'12 ' is not a valid integer value");
    // A grouping point is not accepted in integer text.
    ExpectConvertError([] { (void)StrToInt("1.000"); }, "'1.000' is not a valid integer value");
    // Overflowing 64 bits gives the same invalid-integer message.
    ExpectConvertError([] { (void)StrToInt64("99999999999999999999"); },
                       "'99999999999999999999' is not a valid integer value");
}

TEST_F(Convert, StrToFloatTakesTheDecimalCommaOnly)
{
    struct Row {
        const char* name;
        std::string text;
        bool ok;
        double value;
    };
    // Only the comma separates decimals. A point fails, even as a thousands group. Surrounding
    // blanks are allowed, and so is a leading comma followed by digits. A lone comma, or an
    // exponent without digits, fails.
    const Row rows[] = {
        {"decimal comma", "1234,5", true, 1234.5},
        {"negative", "-0,25", true, -0.25},
        {"blanks around", "  12,5  ", true, 12.5},
        {"leading comma", ",5", true, 0.5},
        {"exponent", "1,5E3", true, 1500},
        {"integer", "7", true, 7},
        {"point is not the separator", "1.5", false, 0},
        {"thousands separator refused", "1.234,50", false, 0},
        {"text", "abc", false, 0},
        {"empty", "", false, 0},
        {"lone comma", ",", false, 0},
        {"exponent without digits", "1E", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double v = -1;
        EXPECT_EQ(TryStrToFloat(row.text, v), row.ok);
        if (row.ok) {
            EXPECT_DOUBLE_EQ(v, row.value);
        }
        // The default -99 comes back exactly where TryStrToFloat fails.
        EXPECT_DOUBLE_EQ(StrToFloatDef(row.text, -99), row.ok ? row.value : -99);
    }
    ExpectConvertError([] { (void)StrToFloat("abc"); }, "'abc' is not a valid floating point value");
}

TEST_F(Convert, FloatToStrGivesTheShortestFormUpTo15Digits)
{
    struct Row {
        const char* name;
        double value;
        std::string text;
    };
    // Up to 15 significant digits are shown in fixed form, rounded at the fifteenth. That turns
    // 0.1+0.2 into 0,3 and makes 2/3 end in 7. 1e15 needs 16 digits and goes to exponent form.
    // 0.0001 stays fixed but 0.00001 becomes 1E-5. Negative zero prints without a sign.
    const Row rows[] = {
        {"integer", 1001, "1001"},
        {"decimal comma", 1234.5, "1234,5"},
        {"binary noise dropped", 0.1 + 0.2, "0,3"},
        {"negative", -2.75, "-2,75"},
        {"zero", 0, "0"},
        {"negative zero", -0.0, "0"},
        {"fifteen digits", 123456789012345.0, "123456789012345"},
        {"past fifteen digits", 1e15, "1E15"},
        {"small fixed", 0.0001, "0,0001"},
        {"small exponent", 0.00001, "1E-5"},
        {"rounded at fifteen", 2.0 / 3.0, "0,666666666666667"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FloatToStr(row.value), row.text);
    }
}

TEST_F(Convert, FormatFloat)
{
    struct Row {
        const char* name;
        std::string format;
        double value;
        std::string text;
    };
    // A ',' before the point turns on thousands grouping. '0' forces a digit and '#' shows one
    // only when needed. Halves round away from zero at the last shown digit, so 2.675 gives 2,68.
    // Sections split by ';' cover positive, negative and zero values. The zero section applies
    // when the value rounds to zero at the format's decimals, as -0.001 does at two decimals, and
    // without one no minus sign shows. Quoted or leading text is copied as written. An empty
    // format gives the FloatToStr form.
    const Row rows[] = {
        {"grouped two decimals", ",0.00", 1234567.891, "1.234.567,89"},
        {"grouped three decimals", ",0.000", 1234.5, "1.234,500"},
        {"small value", ",0.000", 0.5, "0,500"},
        {"long mask", "###,###,##0.000", 1234.5678, "1.234,568"},
        {"long mask small", "###,###,##0.000", 0.001, "0,001"},
        {"hash mask", "#,###,###,##0.00", 9876543.2, "9.876.543,20"},
        {"two digits", "00", 7, "07"},
        {"two digits wide", "00", 123, "123"},
        {"literal prefix", "Total:,0", 12345, "Total:12.345"},
        {"negative section", ",0.00;(,0.00)", -1234.5, "(1.234,50)"},
        {"negative section positive", ",0.00;(,0.00)", 1234.5, "1.234,50"},
        {"negative without section", ",0.00", -1234.5, "-1.234,50"},
        {"zero section", "0.00;(0.00);zero", 0, "zero"},
        {"rounds to zero uses zero section", "0.00;-0.00;nada", -0.001, "nada"},
        {"rounds to zero no minus", "0.00", -0.001, "0,00"},
        {"half away from zero", "0.00", 2.675, "2,68"},
        {"negative half away from zero", "0.00", -2.675, "-2,68"},
        {"half on integer", "0", 2.5, "3"},
        {"half exact binary", "0.00", 0.125, "0,13"},
        {"carry through nines", ",0.00", 999.995, "1.000,00"},
        {"optional decimals", ",0.00#", 1.5, "1,50"},
        {"optional decimals used", ",0.00#", 1.2345, "1,235"},
        {"no decimals shown", "0.##", 3, "3"},
        {"quoted literal", "0.0 \"kg\"", 12.34, "12,3 kg"},
        {"single-quoted literal", "'R$ ',0.00", 5, "R$ 5,00"},
        {"hash only", "#", 0, ""},
        {"hash grouped zero", "#,0.00;(#,0.00)", 0, "0,00"},
        {"scientific", "0.00E+00", 1234.5, "1,23E+03"},
        {"empty format", "", 1234.5, "1234,5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatFloat(row.format, row.value), row.text);
    }
}

TEST_F(Convert, FormatFloatFollowsTheSeparatorSettings)
{
    // The separators are read at each call, and StrToFloat follows them as well.
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    EXPECT_EQ(FormatFloat(",0.00", 1234.5), "1,234.50");
    EXPECT_EQ(FloatToStr(1.5), "1.5");
    EXPECT_DOUBLE_EQ(StrToFloat("1.5"), 1.5);
}

TEST_F(Convert, FloatToStrF)
{
    struct Row {
        const char* name;
        double value;
        TFloatFormat format;
        int precision, digits;
        std::string text;
    };
    // digits sets the decimals for fixed, number and currency, and the minimum exponent digits for
    // ffExponent: 1234.5 at precision 4 and digits 2 gives 1,235E+03. ffGeneral switches to an
    // exponent when the integer part needs more than precision digits. Currency puts "R$ " before
    // the digits and the minus sign before that.
    const Row rows[] = {
        {"fixed", 1234.5678, ffFixed, 15, 2, "1234,57"},
        {"fixed precision 20", 0.1, ffFixed, 20, 4, "0,1000"},
        {"fixed zero digits", 2.5, ffFixed, 15, 0, "3"},
        {"number groups", 1234567.891, ffNumber, 15, 2, "1.234.567,89"},
        {"number negative", -1234.5, ffNumber, 20, 3, "-1.234,500"},
        {"general", 1234.5, ffGeneral, 15, 0, "1234,5"},
        {"general rounds", 1234.5678, ffGeneral, 6, 0, "1234,57"},
        {"general switches to exponent", 1234567.0, ffGeneral, 4, 0, "1,235E6"},
        {"exponent", 1234.5, ffExponent, 4, 2, "1,235E+03"},
        {"currency", 1234.5, ffCurrency, 15, 2, "R$ 1.234,50"},
        {"currency negative", -2, ffCurrency, 15, 2, "-R$ 2,00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FloatToStrF(row.value, row.format, row.precision, row.digits), row.text);
    }
}

TEST_F(Convert, RoundToHalvesToEven)
{
    struct Row {
        const char* name;
        double value;
        int digit;
        double result;
    };
    // RoundTo rounds halves to even at 10^digit. 2.5 gives 2, 3.5 gives 4 and 0.125 at -2 gives
    // 0.12, unlike FormatFloat above. A positive digit rounds left of the point, so 1234.5 at 1
    // gives 1230.
    const Row rows[] = {
        {"half to even down", 2.5, 0, 2},
        {"half to even up", 3.5, 0, 4},
        {"exact binary half at two decimals", 0.125, -2, 0.12},
        {"exact binary half rounds to even up", 0.375, -2, 0.38},
        {"four decimals", 1.23456789, -4, 1.2346},
        {"negative", -1.23456789, -4, -1.2346},
        {"tens", 1234.5, 1, 1230},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(RoundTo(row.value, row.digit), row.result);
    }
}

TEST_F(Convert, CurrencyKeepsFourDecimalsExactly)
{
    // Currency stores whole ten-thousandths: 2.49995 becomes 25000 units, that is 2.5000. Ten
    // additions of 0.1 come to exactly 10000 units.
    const Currency a = Currency::FromDouble(2.49995);
    EXPECT_EQ(a.Units(), 25000);  // halves away from zero at the fourth decimal
    EXPECT_EQ(Currency::FromDouble(-2.5).Units(), -25000);
    Currency sum;
    for (int i = 0; i < 10; ++i) {
        sum += Currency::FromDouble(0.1);
    }
    EXPECT_EQ(sum, Currency::FromUnits(10000));
    EXPECT_EQ(Currency::FromDouble(1234.5).ToString(), "1234,5");
    EXPECT_EQ(Variant::FromCurrency(Currency::FromUnits(12345)).AsString(), "1,2345");
    // Reading "1,23456" rounds the fifth decimal, giving 12346 units.
    EXPECT_EQ(Variant("1,23456").AsCurrency().Units(), 12346);
    EXPECT_LT(Currency::FromDouble(-1), Currency());
}

TEST_F(Convert, Format)
{
    // Floats take the decimal comma, %f defaults to two decimals and %n groups thousands.
    EXPECT_EQ(Format("%d itens", {3}), "3 itens");
    EXPECT_EQ(Format("%.4f", {1.23456}), "1,2346");
    EXPECT_EQ(Format("%.2n", {1234567.891}), "1.234.567,89");
    EXPECT_EQ(Format("%f", {2.0}), "2,00");
    EXPECT_EQ(Format("[%5.1f]", {3.14159}), "[  3,1]");
    // Width counts characters, not bytes: "ação" counts as 4, so width 10 adds 6 spaces.
    EXPECT_EQ(Format("[%-10s]", {"ação"}), "[ação      ]");
    EXPECT_EQ(Format("[%6s]", {"ação"}), "[  ação]");
    EXPECT_EQ(Format("%s: %d%%", {"Desconto", 15}), "Desconto: 15%");
    EXPECT_EQ(Format("%.3d", {7}), "007");
    EXPECT_EQ(Format("%x", {255}), "FF");
    // "%1:s" picks an argument by index, '*' takes the width from the next argument, and %m
    // formats as currency.
    EXPECT_EQ(Format("%1:s %0:s", {"b", "a"}), "a b");
    EXPECT_EQ(Format("%.3s", {"abcdef"}), "abc");
    EXPECT_EQ(Format("[%*d|%-*s]", {5, 42, 4, "ab"}), "[   42|ab  ]");
    EXPECT_EQ(Format("%m", {-10.0}), "-R$ 10,00");
    // A type mismatch or too few arguments throws, and the message quotes the whole format.
    ExpectConvertError([] { (void)Format("%d", {"abc"}); }, "Format '%d' invalid or incompatible with argument");
    ExpectConvertError([] { (void)Format("%d", {1.5}); }, "Format '%d' invalid or incompatible with argument");
    ExpectConvertError([] { (void)Format("%.2f", {1}); }, "Format '%.2f' invalid or incompatible with argument");
    ExpectConvertError([] { (void)Format("%s", {1}); }, "Format '%s' invalid or incompatible with argument");
    ExpectConvertError([] { (void)Format("%s %s", {"a"}); }, "Format '%s %s' invalid or incompatible with argument");
}

TEST_F(Convert, Booleans)
{
    // By default true and false give -1 and 0. Passing true as the second argument gives the names
    // instead. StrToBool accepts either form, with names in any case.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBool("FALSE"));
    EXPECT_TRUE(StrToBool("-1"));
    EXPECT_FALSE(StrToBool("0"));
    ExpectConvertError([] { (void)StrToBool("sim"); }, "'sim' is not a valid boolean value");
}

TEST_F(Convert, FormatDateTime)
{
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    struct Row {
        const char* name;
        std::string format;
        std::string text;
    };
    // "mm" straight after "hh" means minutes, while "nn" always does. Single letters drop the
    // padding. "mmmm", "mmm" and "dddd" use the Portuguese names from the settings. "ddddd" and
    // "tt" expand to the short date and long time formats. "am/pm" switches to the 12-hour clock.
    // Quoted text is copied as written.
    const Row rows[] = {
        {"short date", "dd/mm/yyyy", "05/03/2024"},
        {"date and time", "dd/mm/yyyy hh:mm", "05/03/2024 14:07"},
        {"long time", "hh:mm:ss", "14:07:09"},
        {"year", "yyyy", "2024"},
        {"month alone", "mm", "03"},
        {"day alone", "dd", "05"},
        {"hours and minutes", "hh:nn", "14:07"},
        {"short forms", "d/m/yy", "5/3/24"},
        {"milliseconds", "hh:nn:ss.zzz", "14:07:09.045"},
        {"month names", "d 'de' mmmm 'de' yyyy", "5 de março de 2024"},
        {"short month", "mmm", "mar"},
        {"day name", "dddd", "terça-feira"},
        {"twelve hours", "h:nn am/pm", "2:07 pm"},
        {"settings formats", "ddddd tt", "05/03/2024 14:07:09"},
        {"quoted text keeps letters", "\"Data:\" dd", "Data: 05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatDateTime(row.format, dt), row.text);
    }
    EXPECT_EQ(DateToStr(dt), "05/03/2024");
    EXPECT_EQ(TimeToStr(dt), "14:07:09");
    EXPECT_EQ(DateTimeToStr(dt), "05/03/2024 14:07:09");
    // A value with no time part prints the date alone.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), "05/03/2024");
}

TEST_F(Convert, StrToDate)
{
    struct Row {
        const char* name;
        std::string text;
        bool ok;
        int y, m, d;
    };
    // Only '/' separates the parts of a day/month/year date. With the clock pinned to 2026, 77
    // reads as 1977 but 75 as 2075, and a missing year takes 2026. Day and month are checked
    // against the real calendar.
    const Row rows[] = {
        {"four-digit year", "05/03/2024", true, 2024, 3, 5},
        {"single digits", "5/3/2024", true, 2024, 3, 5},
        {"leap day", "29/02/2024", true, 2024, 2, 29},
        {"blanks around", " 01/01/2000 ", true, 2000, 1, 1},
        {"two-digit year after the window start", "01/01/77", true, 1977, 1, 1},
        {"two-digit year before the window start", "01/01/75", true, 2075, 1, 1},
        {"two-digit recent year", "10/10/25", true, 2025, 10, 10},
        {"day and month only", "10/10", true, 2026, 10, 10},
        {"no leap day", "29/02/2023", false, 0, 0, 0},
        {"month 13", "32/13/2024", false, 0, 0, 0},
        {"day 31 in April", "31/04/2024", false, 0, 0, 0},
        {"dashes", "05-03-2024", false, 0, 0, 0},
        {"trailing text", "05/03/2024x", false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TDateTime v = -1;
        EXPECT_EQ(TryStrToDate(row.text, v), row.ok);
        if (row.ok) {
            EXPECT_EQ(v, EncodeDate(static_cast<Word>(row.y), static_cast<Word>(row.m), static_cast<Word>(row.d)));
        }
    }
    ExpectConvertError([] { (void)StrToDate("32/13/2024"); }, "'32/13/2024' is not a valid date");
    // The default 7 comes back when parsing fails.
    EXPECT_EQ(StrToDateDef("x", 7), 7);
}

TEST_F(Convert, StrToTimeAndDateTime)
{
    EXPECT_EQ(StrToTime("14:07"), EncodeTime(14, 7, 0, 0));
    EXPECT_EQ(StrToTime("14:07:09"), EncodeTime(14, 7, 9, 0));
    // "2:07 PM" means 14:07 and "12:00 am" means midnight. Hour 25, or an hour with no minutes,
    // fails.
    EXPECT_EQ(StrToTime("2:07 PM"), EncodeTime(14, 7, 0, 0));
    EXPECT_EQ(StrToTime("12:00 am"), EncodeTime(0, 0, 0, 0));
    TDateTime v = 0;
    EXPECT_FALSE(TryStrToTime("25:00", v));
    EXPECT_FALSE(TryStrToTime("14", v));
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07:09"), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    // A date alone, a time alone (on day 0) or both separated by a space are accepted. A bad time
    // part fails the whole value.
    EXPECT_EQ(StrToDateTime("05/03/2024"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDateTime("14:07"), EncodeTime(14, 7, 0, 0));
    EXPECT_FALSE(TryStrToDateTime("05/03/2024 99:00", v));
    ExpectConvertError([] { (void)StrToDateTime("amanhã"); }, "'amanhã' is not a valid date and time");
}

TEST_F(Convert, DateRoundTripBeforeTheBaseDate)
{
    // -1.25 is 29/12/1899 at 06:00, and it survives formatting and parsing back.
    const TDateTime dt = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    EXPECT_DOUBLE_EQ(dt, -1.25);
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", dt), "29/12/1899 06:00");
    EXPECT_EQ(StrToDateTime("29/12/1899 06:00"), dt);
}

}  // namespace
