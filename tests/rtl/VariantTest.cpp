// Variant kinds, conversions under the format settings, and the loose comparison rules.
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace {

class VariantTest : public ::testing::Test {
protected:
    // Each test starts from the default format settings, which the expected texts show use a comma
    // as the decimal separator and day/month/year dates.
    void SetUp() override { ResetFormatSettings(); }
};

TEST_F(VariantTest, KindsAndTextForms)
{
    struct Row {
        const char* name;
        Variant value;
        TVarType type;
        std::string text;
    };
    // Each row pairs a value with its reported type and its VarToStr text. Currency rounds to four
    // places, so 10.123456 gives "10,1235", and a boolean reads "True".
    const Row rows[] = {
        {"empty", Variant(), varEmpty, ""},
        {"null", Null, varNull, ""},
        {"integer", Variant(42), varInteger, "42"},
        {"int64", Variant(9'000'000'000LL), varInt64, "9000000000"},
        {"long word", Variant(7u), varLongWord, "7"},
        {"small integer", Variant::OfType(varSmallint, -5), varSmallint, "-5"},
        {"double", Variant(1234.5), varDouble, "1234,5"},
        {"currency", Variant::FromCurrency(10.123456), varCurrency, "10,1235"},
        {"date", Variant::FromDateTime(EncodeDate(2024, 3, 5)), varDate, "05/03/2024"},
        {"date and time", Variant::FromDateTime(EncodeDateTime(2024, 3, 5, 8, 0, 0, 0)), varDate,
         "05/03/2024 08:00:00"},
        {"text", Variant("ação"), varString, "ação"},
        {"boolean", Variant(true), varBoolean, "True"},
        {"blob", Variant::FromBlob(std::string("\x01\x02", 2)), varBlob, std::string("\x01\x02", 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VarType(row.value), row.type);
        EXPECT_EQ(VarToStr(row.value), row.text);
    }
    EXPECT_TRUE(VarIsNull(Null));
    // Null and Unassigned are different values: only the first is null, and only the second is
    // empty.
    EXPECT_FALSE(VarIsNull(Unassigned));
    EXPECT_TRUE(VarIsEmpty(Unassigned));
    EXPECT_TRUE(VarIsClear(Variant()));
    EXPECT_EQ(VarToStrDef(Null, "-"), "-");
    // VarToStrDef uses its default only for null; zero still prints "0".
    EXPECT_EQ(VarToStrDef(Variant(0), "-"), "0");
    EXPECT_TRUE(Variant(1.5).IsNumeric());
    EXPECT_FALSE(Variant("1").IsNumeric());
    EXPECT_TRUE(Variant("1").IsText());
}

TEST_F(VariantTest, Conversions)
{
    EXPECT_DOUBLE_EQ(Variant("1234,5").AsFloat(), 1234.5);
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // halves to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    // Text is read as a float first and then rounded in the same way, so "2,5" gives 2.
    EXPECT_EQ(Variant("2,5").AsInteger(), 2);
    // True converts to -1.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_TRUE(Variant("True").AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    EXPECT_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
    // An integer converts to a date as a serial day number. A date variant's AsFloat gives that
    // serial back with its fractional part kept.
    EXPECT_EQ(Variant(45356).AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_EQ(Variant::FromDateTime(45356.5).AsFloat(), 45356.5);
    EXPECT_EQ(Variant::FromBlob("ab").BlobBytes(), "ab");
}

TEST_F(VariantTest, FailedConversionsNameBothKinds)
{
    struct Row {
        const char* name;
        std::function<void()> convert;
        std::string message;
        bool variantError;
    };
    // Text that cannot convert raises EConvertError, while a null or empty source raises
    // EVariantError. The variantError flag says which catch each row must reach. Integer targets
    // are named Int64 in the message.
    const Row rows[] = {
        {"text to float", [] { (void)Variant("abc").AsFloat(); },
         "Could not convert variant of type (String) into type (Double)", false},
        {"text to integer", [] { (void)Variant("1.5").AsInteger(); },
         "Could not convert variant of type (String) into type (Int64)", false},
        {"text to date", [] { (void)Variant("32/13/2024").AsDateTime(); },
         "Could not convert variant of type (String) into type (Date)", false},
        {"text to boolean", [] { (void)Variant("talvez").AsBoolean(); },
         "Could not convert variant of type (String) into type (Boolean)", false},
        {"null to float", [] { (void)Null.AsFloat(); }, "Could not convert variant of type (Null) into type (Double)",
         true},
        {"empty to integer", [] { (void)Unassigned.AsInteger(); },
         "Could not convert variant of type (Empty) into type (Int64)", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.convert();
            ADD_FAILURE() << "no exception";
        } catch (const EVariantError& e) {
            EXPECT_TRUE(row.variantError);
            EXPECT_EQ(e.Message(), row.message);
        } catch (const EConvertError& e) {
            EXPECT_FALSE(row.variantError);
            EXPECT_EQ(e.Message(), row.message);
        }
    }
}

TEST_F(VariantTest, Comparisons)
{
    // Null equals only Null, while Unassigned equals zero and empty text.
    EXPECT_TRUE(Null == Null);
    EXPECT_FALSE(Null == Variant(0));
    EXPECT_FALSE(Null == Unassigned);
    EXPECT_TRUE(Unassigned == Variant(0));
    EXPECT_TRUE(Unassigned == Variant(""));
    // Numbers compare equal across integer and float kinds. Text compares as a number or a date
    // when it parses as one.
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant(2) == Variant(static_cast<long long>(2)));
    EXPECT_TRUE(Variant("1,5") == Variant(1.5));
    EXPECT_FALSE(Variant("abc") == Variant(1.5));
    // Comparing text with text is case-sensitive.
    EXPECT_TRUE(Variant("a") != Variant("A"));
    EXPECT_TRUE(Variant::FromDateTime(EncodeDate(2024, 3, 5)) == Variant("05/03/2024"));
    // Null orders below every other value, Unassigned included.
    EXPECT_TRUE(Null < Variant(-5));
    EXPECT_TRUE(Null < Unassigned);
    EXPECT_FALSE(Variant(-5) < Null);
    EXPECT_TRUE(Variant(2) < Variant(10.5));
    // "10" against 11 compares as numbers; two texts compare as text.
    EXPECT_TRUE(Variant("10") < Variant(11));
    EXPECT_TRUE(Variant("abc") < Variant("abd"));
}

}  // namespace
