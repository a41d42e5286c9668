#include "platform/core/Assert.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

// Every test and sanitizer build checks its asserts; a tree configured without them has nothing to test.
class AssertTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WAYFARE_ASSERTS) {
            GTEST_SKIP() << "configured with WAYFARE_ASSERTS=OFF";
        }
    }
};

int Twice(int value) {
    return value * 2;
}

TEST_F(AssertTest, BrokenInvariantAbortsNamingPlaceConditionAndMessage) {
    EXPECT_DEATH(WF_ASSERT(Twice(2) == 5, "doubling is broken"),
                 "AssertTest\\.cpp:[0-9]+: assertion failed: Twice\\(2\\) == 5 \\(doubling is broken\\)");
}

TEST_F(AssertTest, HoldingInvariantEvaluatesTheConditionOnce) {
    int evaluations = 0;
    WF_ASSERT(++evaluations == 1, "the condition runs exactly once");
    EXPECT_EQ(evaluations, 1);
}

} // namespace
} // namespace wf
