/*
 * Checks that a Gradient turns a time into the right RGBA colour and that it refuses keys it
 * cannot use. Sampling cases build a gradient, list times with the colours expected there, and
 * pass both to ExpectColors. Colour and alpha are keyed independently, so the alpha of a sample is
 * worked out apart from its RGB. The other cases look at the keys themselves: the throw on bad
 * ones and the order in which they are handed back.
 */
#include "platform/math/Gradient.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

struct ColorSample {
    float Time;
    Color Expected;
};

void ExpectColors(const Gradient& gradient, const std::vector<ColorSample>& samples) {
    for (const ColorSample& s : samples) {
        const Color got = gradient.Evaluate(s.Time);
        for (int i = 0; i < 4; ++i) {
            // The tolerance absorbs float rounding in blended channels. The message names channel
            // and time because all samples fail on this one line.
            EXPECT_NEAR(got[i], s.Expected[i], 1e-5f) << "channel " << i << " at t = " << s.Time;
        }
    }
}

const glm::vec3 Red{1, 0, 0};
const glm::vec3 Green{0, 1, 0};
const glm::vec3 Blue{0, 0, 1};

TEST(Gradient, WithoutKeysIsOpaqueWhite) {
    ExpectColors(Gradient(), {{0.0f, Colors::White}, {0.5f, Colors::White}});
    // Colour keys only: alpha stays 1; alpha keys only: colour stays white.
    ExpectColors(Gradient(GradientKeys{{{0.0f, Red}}, {}, GradientMode::Blend}), {{0.7f, {1, 0, 0, 1}}});
    // With alpha running from 0 at time 0 to 1 at time 1, t = 0.25 gives 0.25.
    ExpectColors(Gradient(GradientKeys{{}, {{0.0f, 0.0f}, {1.0f, 1.0f}}, GradientMode::Blend}),
                 {{0.25f, {1, 1, 1, 0.25f}}});
}

TEST(Gradient, BlendIsLinearBetweenKeysAndHoldsTheEnds) {
    // Keys given out of order, colour and alpha keyed at different times.
    const Gradient gradient(GradientKeys{
        {{1.0f, Blue}, {0.2f, Red}, {0.6f, Green}}, {{0.0f, 1.0f}, {1.0f, 0.0f}}, GradientMode::Blend});
    // At t = 0.4, halfway from Red at 0.2 to Green at 0.6, the colour is {0.5, 0.5, 0}; t = 0.9 is
    // 0.3 / 0.4 = 0.75 of the way to Blue. Alpha is 1 - t between its keys.
    ExpectColors(gradient, {
                               {-1.0f, {1, 0, 0, 1}},
                               {0.0f, {1, 0, 0, 1}},
                               {0.2f, {1, 0, 0, 0.8f}},
                               {0.4f, {0.5f, 0.5f, 0, 0.6f}},
                               {0.6f, {0, 1, 0, 0.4f}},
                               {0.9f, {0, 0.25f, 0.75f, 0.1f}},
                               {1.0f, {0, 0, 1, 0}},
                               {2.0f, {0, 0, 1, 0}},
                           });
}

TEST(Gradient, FixedModeHoldsEachKeyUpToItsTime) {
    const Gradient gradient(
        GradientKeys{{{0.5f, Red}, {1.0f, Blue}}, {{0.3f, 0.2f}, {1.0f, 1.0f}}, GradientMode::Fixed});
    // A key still applies at exactly its own time and the next one takes over just after, so alpha
    // is 0.2 at 0.3 but 1 at 0.31.
    ExpectColors(gradient, {
                               {0.0f, {1, 0, 0, 0.2f}},
                               {0.3f, {1, 0, 0, 0.2f}},
                               {0.31f, {1, 0, 0, 1}},
                               {0.5f, {1, 0, 0, 1}},
                               {0.51f, {0, 0, 1, 1}},
                               {1.0f, {0, 0, 1, 1}},
                               {1.5f, {0, 0, 1, 1}},
                           });
}

TEST(Gradient, SolidAndBetween) {
    const Color teal{0, 0.5f, 0.5f, 0.8f};
    ExpectColors(Gradient::Solid(teal), {{0.0f, teal}, {0.9f, teal}});
    ExpectColors(Gradient::Between(Colors::Black, Colors::Clear),
                 {{0.0f, Colors::Black}, {0.5f, {0, 0, 0, 0.5f}}, {1.0f, Colors::Clear}});
}

TEST(Gradient, RejectsKeysOutsideTheUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs its own entries: it compares false with everything, so a plain "below 0 or above
    // 1" test would let it pass.
    const std::vector<GradientKeys> bad{
        {{{-0.1f, Red}}, {}, GradientMode::Blend},
        {{{0.0f, Red}, {1.5f, Red}}, {}, GradientMode::Blend},
        {{}, {{nan, 1.0f}}, GradientMode::Blend},
        {{{0.5f, {nan, 0, 0}}}, {}, GradientMode::Blend},
        {{}, {{0.5f, std::numeric_limits<float>::infinity()}}, GradientMode::Fixed},
    };
    for (const GradientKeys& keys : bad) {
        EXPECT_THROW(Gradient{keys}, std::invalid_argument);
    }
}

TEST(Gradient, KeysComeBackSortedForSaving) {
    // Blue at 1.0 comes first here, so keys returned in the given order would not match.
    const GradientKeys keys{{{1.0f, Blue}, {0.0f, Red}}, {{0.5f, 0.5f}}, GradientMode::Fixed};
    const Gradient gradient(keys);
    const GradientKeys expected{{{0.0f, Red}, {1.0f, Blue}}, {{0.5f, 0.5f}}, GradientMode::Fixed};
    EXPECT_EQ(gradient.Keys(), expected);
}

} // namespace
} // namespace wf
