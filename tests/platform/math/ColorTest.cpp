/*
 * Checks the conversion between colours and hex text in both directions, and the two ways of
 * blending colours. Parsing is tried through the throwing and the optional-returning function,
 * which must reject the same texts.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

struct HexCase {
    const char* Text;
    Color Expected;
    const char* Written; // what ToHex gives back
};

TEST(Color, FromHexReadsBothFormsAndWritesBack) {
    const std::vector<HexCase> cases{
        {"#FF0000", {1, 0, 0, 1}, "#FF0000FF"},
        {"#00ff0080", {0, 1, 0, 128.0f / 255.0f}, "#00FF0080"},
        {"#1A2b3C", {26.0f / 255, 43.0f / 255, 60.0f / 255, 1}, "#1A2B3CFF"},
        {"#00000000", {0, 0, 0, 0}, "#00000000"},
    };
    for (const HexCase& c : cases) {
        const Color color = Colors::FromHex(c.Text);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(color[i], c.Expected[i]) << c.Text << " channel " << i;
        }
        EXPECT_EQ(Colors::ToHex(color), c.Written);
    }
}

TEST(Color, FromHexRejectsOtherTexts) {
    // Covers empty text, a missing hash, wrong lengths, non-hex digits and stray spaces, so
    // nothing is trimmed or padded.
    for (const char* text :
         {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FF00", " #FF0000", "#FF 000"}) {
        EXPECT_FALSE(Colors::TryFromHex(text).has_value()) << '"' << text << '"';
        try {
            Colors::FromHex(text);
            ADD_FAILURE() << "no throw for \"" << text << '"';
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("hex"), std::string::npos) << e.what();
        }
    }
}

TEST(Color, ToHexClampsAndRounds) {
    EXPECT_EQ(Colors::ToHex({1.5f, -0.2f, 0.5f, 0.999f}), "#FF0080FF");
    // Rounds to the nearest step: 0.002 x 255 = 0.51 gives 01, 0.0019 x 255 = 0.48 gives 00, and
    // 0.5 x 255 = 127.5 goes up to 80.
    EXPECT_EQ(Colors::ToHex({0.002f, 0.0019f, 1.0f / 255, 0.5f}), "#01000180");
}

TEST(Color, LerpClampsAndLerpUnclampedOvershoots) {
    const Color a{0, 0, 0, 0};
    const Color b{1, 0.5f, 0.25f, 1};
    EXPECT_EQ(Colors::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(Colors::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Colors::Lerp(a, b, -1.0f), a);
    // Alpha is extrapolated like the other channels, here to 2.
    EXPECT_EQ(Colors::LerpUnclamped(a, b, 2.0f), Color(2, 1, 0.5f, 2));
}

} // namespace
} // namespace wf
