/*
 * Compares easing functions with hand-worked values at five points, and checks that names convert
 * to kinds and back. It also fixes what happens to input outside 0 to 1 and to unknown names.
 */
#include "platform/math/Easing.h"

#include <gtest/gtest.h>
#include <vector>

namespace wf {
namespace {

struct EaseCase {
    Ease Kind;
    float AtQuarter;
    float AtHalf;
    float AtThreeQuarters;
};

// Values worked by hand from each formula; every function must start at 0 and end at 1.
TEST(Easing, EachFunctionAtItsEndsAndInside) {
    const std::vector<EaseCase> cases{
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        // 1 + 2.70158 u^3 + 1.70158 u^2 with u = t - 1.
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.Kind)));
        EXPECT_NEAR(Easing::Evaluate(c.Kind, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.Kind, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.Kind, 0.25f), c.AtQuarter, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.Kind, 0.5f), c.AtHalf, 1e-5f);
        EXPECT_NEAR(Easing::Evaluate(c.Kind, 0.75f), c.AtThreeQuarters, 1e-5f);
        // Round trip: the name given for a kind must lead back to that same kind.
        EXPECT_EQ(Easing::FromName(Easing::Name(c.Kind)), c.Kind);
    }
}

TEST(Easing, InputsOutsideTheUnitRangeAreNotClamped) {
    // An overshooting time passes straight through, so a caller that wants the end value held must
    // clamp first.
    EXPECT_NEAR(Easing::Linear(1.04f), 1.04f, 1e-6f);
    EXPECT_NEAR(Easing::InQuad(-0.5f), 0.25f, 1e-6f);
    // OutQuad turns back after its peak at 1: at 1.5 it gives 1 - 0.5 x 0.5 = 0.75.
    EXPECT_LT(Easing::OutQuad(1.5f), 1.0f);
}

TEST(Easing, UnknownNamesGiveNothing) {
    // Matching is exact, so a different case or a trailing space fails.
    for (const char* name : {"", "outBack", "InOutSine", "Linear "}) {
        EXPECT_FALSE(Easing::FromName(name).has_value()) << name;
    }
}

} // namespace
} // namespace wf
