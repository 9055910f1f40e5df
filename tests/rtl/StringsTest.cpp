// Text functions: counting and cutting by characters on accented UTF-8, case folding, replace.
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"

namespace {

TEST(Strings, CountsAndCutsCharactersNotBytes)
{
    // Length counts code points, so "ação" with two two-byte letters is 4 and not its 6 bytes.
    EXPECT_EQ(Length("ação"), 4);
    EXPECT_EQ(Length("Março"), 5);
    EXPECT_EQ(Length(""), 0);
    // Copy takes a 1-based start in characters. A start of 0 acts as 1, a count past the end stops
    // at the end, and a start past the end or a negative count gives empty.
    EXPECT_EQ(Copy("Março de 2024", 1, 5), "Março");
    EXPECT_EQ(Copy("ação", 2, 2), "çã");
    EXPECT_EQ(Copy("ação", 0, 2), "aç");
    EXPECT_EQ(Copy("ação", 3, 100), "ão");
    EXPECT_EQ(Copy("ação", 5, 1), "");
    EXPECT_EQ(Copy("ação", 2, -1), "");
    EXPECT_EQ(Pos("ã", "ação"), 3);
    EXPECT_EQ(Pos("o", "ação"), 4);
    // Pos returns 1-based character positions, and 0 both when the pattern is absent and when it
    // is empty. PosEx with an offset of 0 also returns 0.
    EXPECT_EQ(Pos("", "ação"), 0);
    EXPECT_EQ(Pos("x", "ação"), 0);
    EXPECT_EQ(PosEx("a", "ação a", 2), 6);
    EXPECT_EQ(PosEx("a", "ação", 0), 0);
    EXPECT_EQ(LeftStr("Março", 4), "Març");
    EXPECT_EQ(RightStr("Março", 2), "ço");
    EXPECT_EQ(RightStr("Março", 9), "Março");
    EXPECT_EQ(StringOfChar("ç", 3), "ççç");
    EXPECT_EQ(StringOfChar("-", 0), "");
}

TEST(Strings, InsertAndDeleteAtCharacterPositions)
{
    std::string s = "ação";
    // Inserting at position 3 puts the text before the third character; a position past the end
    // appends.
    Insert("X", s, 3);
    EXPECT_EQ(s, "açXão");
    Insert("!", s, 99);
    EXPECT_EQ(s, "açXão!");
    // Delete(s, 2, 2) removes "çX". A start of 0 or past the end changes nothing, and a count past
    // the end cuts to the end.
    Delete(s, 2, 2);
    EXPECT_EQ(s, "aão!");
    Delete(s, 9, 2);
    EXPECT_EQ(s, "aão!");
    Delete(s, 0, 2);
    EXPECT_EQ(s, "aão!");
    Delete(s, 3, 100);
    EXPECT_EQ(s, "aã");
}

TEST(Strings, AccentedObservationCutAt120KeepsAllCharacters)
{
    std::string text;
    for (int i = 0; i < 50; ++i) {
        text += "ção ";
    }
    // Fifty four-character pieces make 200 characters. Cutting at 120 ends right after the 30th
    // "ção ", and its last six bytes are checked so that no two-byte letter is split.
    const std::string cut = Copy(text, 1, 120);
    EXPECT_EQ(Length(cut), 120);
    EXPECT_EQ(cut.substr(cut.size() - 6), "ção ");
}

TEST(Strings, InvalidBytesCountAsOneCharacterEach)
{
    const std::string bad = "a\xFF\xC3z";
    // Each byte that does not form a valid sequence counts as one character and converts to
    // U+FFFD.
    EXPECT_EQ(Length(bad), 4);
    EXPECT_EQ(ToUtf32(bad), std::u32string({U'a', 0xFFFD, 0xFFFD, U'z'}));
    EXPECT_EQ(FromUtf32(U"Março"), "Março");
    EXPECT_EQ(ToUtf32("ç€😀"), std::u32string({0xE7, 0x20AC, 0x1F600}));
}

TEST(Strings, TrimRemovesBlanksAndControlCharacters)
{
    // Trim removes control characters such as \x01 as well as blanks.
    EXPECT_EQ(Trim(" \t\r\n ação \x01"), "ação");
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(TrimRight("  a b \n"), "  a b");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, CaseFolding)
{
    struct Row {
        const char* name;
        std::string in, upper, ansiUpper, ansiLower;
    };
    const Row rows[] = {
        {"ASCII", "Abc xyz", "ABC XYZ", "ABC XYZ", "abc xyz"},
        {"Portuguese accents", "ação Março", "AçãO MARçO", "AÇÃO MARÇO", "ação março"},
        {"Latin-1 supplement", "àéîõüÿ", "àéîõüÿ", "ÀÉÎÕÜŸ", "àéîõüÿ"},
        {"Latin Extended-A", "łńšžő", "łńšžő", "ŁŃŠŽŐ", "łńšžő"},
        {"no case letters", "ß 1-2 ×", "ß 1-2 ×", "ß 1-2 ×", "ß 1-2 ×"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // UpperCase and LowerCase change only ASCII letters and leave accented ones as they are,
        // while the Ansi versions fold letters beyond ASCII too. ß and × have no case pair and
        // stay unchanged.
        EXPECT_EQ(UpperCase(row.in), row.upper);
        EXPECT_EQ(AnsiUpperCase(row.in), row.ansiUpper);
        EXPECT_EQ(AnsiLowerCase(row.ansiUpper), row.ansiLower);
    }
    EXPECT_EQ(LowerCase("AÇÃO"), "aÇÃo");
}

TEST(Strings, ComparisonsWithoutCase)
{
    EXPECT_TRUE(SameText("Pedido", "PEDIDO"));
    // SameText folds ASCII only, so accented pairs differ; AnsiSameText folds them.
    EXPECT_FALSE(SameText("ação", "AÇÃO"));
    EXPECT_TRUE(AnsiSameText("ação", "AÇÃO"));
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_LT(CompareText("abc", "abd"), 0);
    // When one string is a prefix of the other, the longer one compares greater.
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
}

TEST(Strings, QuotedStrDoublesQuotes)
{
    // Each single quote inside is doubled and the result is wrapped in quotes, so an empty input
    // gives two quotes.
    EXPECT_EQ(QuotedStr("d'água"), "'d''água'");
    EXPECT_EQ(QuotedStr(""), "''");
}

TEST(Strings, StringReplaceFlags)
{
    struct Row {
        const char* name;
        std::string in, from, to;
        TReplaceFlags flags;
        std::string out;
    };
    // Without rfReplaceAll only the first match changes, and rfIgnoreCase folds accented letters
    // too. Inserted text is not searched again, so "aa" becomes "aaaa" and the loop ends. An empty
    // pattern leaves the input as it is.
    const Row rows[] = {
        {"first only", "a-b-c", "-", "+", {}, "a+b-c"},
        {"all", "a-b-c", "-", "+", {rfReplaceAll}, "a+b+c"},
        {"case kept without flag", "Ação ação", "ação", "x", {rfReplaceAll}, "Ação x"},
        {"ignore case folds accents", "AÇÃO e ação", "ação", "x", {rfReplaceAll, rfIgnoreCase}, "x e x"},
        {"ignore case first only", "ABab", "ab", "-", {rfIgnoreCase}, "-ab"},
        {"replacement not rescanned", "aa", "a", "aa", {rfReplaceAll}, "aaaa"},
        {"empty pattern", "abc", "", "x", {rfReplaceAll}, "abc"},
        {"absent", "abc", "z", "x", {rfReplaceAll}, "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StringReplace(row.in, row.from, row.to, row.flags), row.out);
    }
}

}  // namespace
