// The critical section keeps other threads out while held and lets its holder re-enter.
#include <gtest/gtest.h>

#include <thread>

#include "rtl/SyncObjs.h"

namespace {

TEST(CriticalSection, OtherThreadsWaitHolderReenters)
{
    TCriticalSection section;
    section.Enter();
    EXPECT_TRUE(section.TryEnter());
    section.Leave();
    bool otherGotIn = true;
    std::thread([&] { otherGotIn = section.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn);
    section.Leave();
    std::thread([&] {
        otherGotIn = section.TryEnter();
        if (otherGotIn) {
            section.Leave();
        }
    }).join();
    EXPECT_TRUE(otherGotIn);
}

}  // namespace
