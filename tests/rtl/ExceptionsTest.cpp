/*
 * Checks that Abort throws an EAbort with a fixed message, that an EDBEngineError caught as
 * EDatabaseError keeps its code and text, and that ClassName gives a derived class's bare name
 * through a base reference.
 */
#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/Object.h"

namespace {

class TSpeedButton : public TObject {};

TEST(Exceptions, AbortIsSilentAbortWithItsMessage)
{
    try {
        Abort();
        FAIL() << "Abort returned";
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), "Operation aborted");
    }
}

TEST(Exceptions, EngineErrorKeepsCodeAndText)
{
    try {
        throw EDBEngineError(1403, "ORA-01403: no data found");
    } catch (const EDatabaseError& e) {
        // The cast shows the caught base reference still refers to the derived object.
        const auto* engine = dynamic_cast<const EDBEngineError*>(&e);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->ErrorCode(), 1403);
        EXPECT_STREQ(e.what(), "ORA-01403: no data found");
    }
}

TEST(Object, ClassNameIsTheExactNameWithoutNamespaces)
{
    TSpeedButton button;
    const TObject& asObject = button;
    // The class sits in an anonymous namespace, so an exact match shows that no namespace prefix
    // reaches the name.
    EXPECT_EQ(asObject.ClassName(), "TSpeedButton");
}

}  // namespace
