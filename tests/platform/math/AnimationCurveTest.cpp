#include "platform/math/AnimationCurve.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

constexpr float Tolerance = 1e-5f;

struct Sample {
    float Time;
    float Expected;
};

void ExpectSamples(const AnimationCurve& curve, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        EXPECT_NEAR(curve.Evaluate(s.Time), s.Expected, Tolerance) << "at t = " << s.Time;
    }
}

float Smoothstep(float s) {
    return s * s * (3.0f - 2.0f * s);
}

TEST(AnimationCurve, EmptyCurveIsZeroAndOneKeyIsFlat) {
    ExpectSamples(AnimationCurve(), {{-1.0f, 0.0f}, {0.5f, 0.0f}});
    ExpectSamples(AnimationCurve({{0.3f, 4.0f, 10.0f, -10.0f}}), {{-5.0f, 4.0f}, {0.3f, 4.0f}, {9.0f, 4.0f}});
}

TEST(AnimationCurve, LinearIsAStraightLineClampedOutsideItsKeys) {
    ExpectSamples(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f),
                  {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.04f, 1.0f}});
    // Off the unit square: the slopes must be scaled by the key spacing.
    ExpectSamples(AnimationCurve::Linear(2.0f, 10.0f, 6.0f, -2.0f),
                  {{1.0f, 10.0f}, {3.0f, 7.0f}, {5.0f, 1.0f}, {7.0f, -2.0f}});
}

TEST(AnimationCurve, FlatTangentsGiveTheEaseInOutShape) {
    ExpectSamples(
        AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f),
        {{0.0f, 0.0f}, {0.25f, Smoothstep(0.25f)}, {0.5f, 0.5f}, {0.75f, Smoothstep(0.75f)}, {1.0f, 1.0f}});
    ExpectSamples(AnimationCurve::EaseInOut(1.0f, 2.0f, 3.0f, 6.0f),
                  {{0.0f, 2.0f}, {1.5f, 2.0f + 4.0f * Smoothstep(0.25f)}, {2.0f, 4.0f}, {4.0f, 6.0f}});

    // Flat ends: the slope at either end is zero, at the middle 1.5 x the average.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    const float h = 1e-3f;
    EXPECT_NEAR((ease.Evaluate(h) - ease.Evaluate(0.0f)) / h, 0.0f, 1e-2f);
    EXPECT_NEAR((ease.Evaluate(0.5f + h) - ease.Evaluate(0.5f - h)) / (2 * h), 1.5f, 1e-2f);
}

TEST(AnimationCurve, ConstantHoldsItsValue) {
    ExpectSamples(AnimationCurve::Constant(0.0f, 1.0f, 0.75f),
                  {{-1.0f, 0.75f}, {0.4f, 0.75f}, {2.0f, 0.75f}});
}

TEST(AnimationCurve, HermiteSegmentsUseOutThenInTangent) {
    // One bump that overshoots 1, as a pop-in scale curve does: 0 -> 1.2 at 0.6 -> 1 at 1.
    const AnimationCurve pop({{0.0f, 0.0f, 0.0f, 4.0f}, {0.6f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // Hand-worked: first segment at s = 0.5, span 0.6: h00 0.5, h10 0.125, h01 0.5, h11 -0.125.
    const float first = 0.125f * 0.6f * 4.0f + 0.5f * 1.2f;
    ExpectSamples(pop, {{0.3f, first}, {0.6f, 1.2f}, {0.8f, 1.1f}, {1.0f, 1.0f}});

    // Only the left key's out-tangent and the right key's in-tangent shape a segment.
    const AnimationCurve other(
        {{0.0f, 0.0f, 99.0f, 4.0f}, {0.6f, 1.2f, 0.0f, -99.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(other.Evaluate(0.3f), first, Tolerance);
}

TEST(AnimationCurve, KeysAreSortedAndAnInfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve stepped(
        {{1.0f, 5.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, inf}, {0.5f, 3.0f, inf, 0.0f}});
    ASSERT_EQ(stepped.Keys().size(), 3u);
    EXPECT_EQ(stepped.Keys()[0].Time, 0.0f);
    EXPECT_EQ(stepped.Keys()[2].Time, 1.0f);
    // Segment 0..0.5 is stepped by both tangents; 0.5..1 (finite tangents) is smooth.
    ExpectSamples(stepped, {{0.25f, 1.0f}, {0.4999f, 1.0f}, {0.5f, 3.0f}, {0.75f, 4.0f}});

    // Two keys at one time: a jump, the later key wins from that time on.
    const AnimationCurve jump(
        {{0.0f, 0.0f, 0, 0}, {0.5f, 0.0f, 0, 0}, {0.5f, 1.0f, 0, 0}, {1.0f, 1.0f, 0, 0}});
    ExpectSamples(jump, {{0.25f, 0.0f}, {0.5f, 1.0f}, {0.75f, 1.0f}});
}

TEST(AnimationCurve, NanTimeReadsAsTheStart) {
    EXPECT_EQ(AnimationCurve::Linear(0, 2, 1, 3).Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

TEST(AnimationCurve, RejectsBadKeysAndRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Keyframe>> badKeys{
        {{0, 0, 0, 0}, {nan, 1, 0, 0}},
        {{inf, 1, 0, 0}},
        {{0, inf, 0, 0}},
        {{0, 0, nan, 0}},
    };
    for (const auto& keys : badKeys) {
        EXPECT_THROW(AnimationCurve{keys}, std::invalid_argument);
    }
    EXPECT_THROW(AnimationCurve::Linear(1, 0, 1, 1), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::EaseInOut(1, 0, 0, 1), std::invalid_argument);
    EXPECT_THROW(AnimationCurve::Constant(1, 0, 1), std::invalid_argument);
    EXPECT_NO_THROW(AnimationCurve::Constant(1, 1, 1));
    try {
        AnimationCurve({{0, 0, 0, 0}, {nan, 1, 0, 0}});
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("keys: key 1"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace wf
