/*
 * Checks the drawing path from the bottom up: shapes are functions from a point to a signed
 * distance, negative inside, and a canvas turns those distances into edge coverage and blends
 * paint into premultiplied pixels. Expected distances are worked out by hand from simple geometry.
 * The canvas tests then read single pixels back, so they depend on pixel centres lying at half
 * coordinates. The packer test stands apart and is one running sequence, where the position of an
 * image follows from the inserts before it.
 */
#include "platform/art/SdfCanvas.h"

#include "platform/art/ShelfPacker.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace wf {
namespace {

using namespace shape;

TEST(ShapeTest, DistancesOfPrimitivesAndCombinators) {
    struct Case {
        const char* What;
        Shape S;
        glm::vec2 P;
        float Expected;
    };
    // The second argument is a half size, so this box spans -10..10 by -5..5. Point (13, 9) is 3
    // and 4 past the corner, giving 5.
    const Shape box = RoundedBox({0.0f, 0.0f}, {10.0f, 5.0f});
    // In the concave polygon, (5, 8) lies in the notch above vertex (5, 2), at 30 / sqrt(89),
    // about 3.18, from either slanted edge. The arc's angle 0 points to negative y, so its ends
    // are (10, 0) and (-10, 0), both sqrt(200) from (0, 10).
    const std::vector<Case> cases{
        {"circle centre", Circle({0, 0}, 3.0f), {0, 0}, -3.0f},
        {"circle outside", Circle({0, 0}, 3.0f), {5, 0}, 2.0f},
        {"box side", box, {0, 8}, 3.0f},
        {"box corner", box, {13, 9}, 5.0f},
        {"box inside", box, {0, 0}, -5.0f},
        {"rounded corner", RoundedBox({0, 0}, {10, 10}, 4.0f), {10, 10}, std::sqrt(32.0f) - 4.0f},
        {"concave polygon notch is outside",
         Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}}),
         {5, 8},
         30.0f / std::sqrt(89.0f)},
        {"polygon inside", Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), {5, 4}, -4.0f},
        {"reversed winding same sign", Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), {5, 4}, -4.0f},
        {"segment side", Segment({0, 0}, {10, 0}, 1.0f), {5, 3}, 2.0f},
        {"segment cap", Segment({0, 0}, {10, 0}, 1.0f), {13, 4}, 4.0f},
        {"ring hole", Ring({0, 0}, 10.0f, 1.0f), {0, 0}, 9.0f},
        {"arc open side",
         Arc({0, 0}, 10.0f, 1.0f, -1.5707963f, 1.5707963f),
         {0, 10},
         std::sqrt(200.0f) - 1.0f},
        {"arc closed side", Arc({0, 0}, 10.0f, 1.0f, -1.5707963f, 1.5707963f), {0, -10}, -1.0f},
        {"subtract hole", Subtract(Circle({0, 0}, 10), Circle({0, 0}, 4)), {0, 0}, 4.0f},
        {"union nearest", Union({Circle({0, 0}, 1), Circle({10, 0}, 1)}), {8, 0}, 1.0f},
        {"intersect", Intersect(Circle({0, 0}, 5), Circle({6, 0}, 5)), {3, 0}, -2.0f},
        {"offset", Offset(box, 2.0f), {0, 8}, 1.0f},
        {"outline inside", Outline(Circle({0, 0}, 10), 1.0f), {0, 0}, 9.0f},
        {"translate", Translate(Circle({0, 0}, 1), {5, 5}), {5, 5}, -1.0f},
        {"rotate quarter turn", Rotate(box, {0, 0}, 1.5707963f), {0, 8}, -2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.S(c.P), c.Expected, 1e-3f) << c.What;
    }
    // Two points enclose no area, so they are refused when the shape is built, not when it is
    // sampled.
    EXPECT_THROW(Polygon({{0, 0}, {1, 1}}), std::invalid_argument);
}

TEST(SdfCanvasTest, EdgesAreAntiAliasedAndCompositingStaysPremultiplied) {
    SdfCanvas canvas(20, 20, 1.0f);
    // A half-plane edge through pixel column 10's centre: that column is half covered.
    canvas.Fill(RoundedBox({0.0f, 10.0f}, {10.5f, 100.0f}), Paint::Solid({1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(canvas.PixelAt(5, 5).a, 1.0f);
    EXPECT_NEAR(canvas.PixelAt(10, 5).a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(canvas.PixelAt(15, 5).a, 0.0f);

    // Half-transparent blue over it: source over, in premultiplied space.
    canvas.Fill(RoundedBox({10.0f, 10.0f}, {100.0f, 100.0f}), Paint::Solid({0.0f, 0.0f, 1.0f, 0.5f}));
    // Premultiplied blue is (0, 0, 0.5, 0.5). Over opaque red, half the red remains: r = 1 * (1 -
    // 0.5), and alpha is 0.5 + 0.5 = 1.
    const glm::vec4 over = canvas.PixelAt(5, 5);
    EXPECT_NEAR(over.r, 0.5f, 1e-5f);
    EXPECT_NEAR(over.b, 0.5f, 1e-5f);
    EXPECT_NEAR(over.a, 1.0f, 1e-5f);
    // Column 15 was empty, so the stored blue is 0.5, already multiplied by its alpha, and not 1.
    const glm::vec4 alone = canvas.PixelAt(15, 5);
    EXPECT_NEAR(alone.b, 0.5f, 1e-5f);
    EXPECT_NEAR(alone.a, 0.5f, 1e-5f);

    const auto bytes = canvas.ToRgba8();
    // A premultiplied colour channel cannot exceed its alpha, and rounding to bytes must keep
    // that.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        ASSERT_LE(std::max({bytes[i], bytes[i + 1], bytes[i + 2]}), bytes[i + 3]);
    }
}

TEST(SdfCanvasTest, ScaleMapsDesignUnitsToPixelsAndOutlinesStayInside) {
    // A circle of radius 10 units at 2 px per unit covers pixels up to 20 px from its centre.
    SdfCanvas canvas(64, 64, 2.0f);
    // Centre, radius and outline width are all in design units: pixel (32, 32), 20 px and 4 px.
    canvas.FillOutlined(Circle({16.0f, 16.0f}, 10.0f), Paint::Solid({1, 1, 1, 1}), {0, 0, 0, 1}, 2.0f);
    EXPECT_FLOAT_EQ(canvas.PixelAt(32, 32).r, 1.0f);      // fill in the middle
    EXPECT_FLOAT_EQ(canvas.PixelAt(32 + 18, 32).r, 0.0f); // outline ring, 16..20 px out
    EXPECT_FLOAT_EQ(canvas.PixelAt(32 + 18, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(canvas.PixelAt(32 + 22, 32).a, 0.0f); // the outline does not grow the shape

    // A vertical blend reaches its end colours at FromY and ToY.
    SdfCanvas blend(4, 40, 1.0f);
    // The box covers the whole canvas. Row 19 has its centre at 19.5, so the blend is at 14.5 / 30
    // = 0.483 and red is about 0.517, inside the tolerance.
    blend.Fill(RoundedBox({2, 20}, {10, 30}), Paint::Vertical({1, 0, 0, 1}, {0, 0, 1, 1}, 5.0f, 35.0f));
    EXPECT_FLOAT_EQ(blend.PixelAt(1, 0).r, 1.0f);
    EXPECT_FLOAT_EQ(blend.PixelAt(1, 39).b, 1.0f);
    EXPECT_NEAR(blend.PixelAt(1, 19).r, 0.5f, 0.03f);

    EXPECT_THROW(SdfCanvas(0, 4, 1.0f), std::invalid_argument);
    EXPECT_THROW(SdfCanvas(4, 4, 0.0f), std::invalid_argument);
    EXPECT_THROW((void)canvas.PixelAt(64, 0), std::invalid_argument);
}

TEST(ShelfPackerTest, FillsShelvesLeftToRightThenOpensANewShelf) {
    // Padding of 1 surrounds an image, so 40x20 takes 42x22 and its own corner lands at (1, 1).
    // The next slot starts at x = 42, hence 43.
    ShelfPacker packer(100, 60, 1);
    EXPECT_EQ(packer.Insert({40, 20}), glm::ivec2(1, 1));
    EXPECT_EQ(packer.Insert({40, 10}), glm::ivec2(43, 1));
    // 84 + 22 > 100: next shelf, below the tallest of the first (20 + 2 padding).
    EXPECT_EQ(packer.Insert({20, 10}), glm::ivec2(1, 23));
    // The shelves take 22 and 12 rows.
    EXPECT_EQ(packer.UsedHeight(), 34);
    EXPECT_FALSE(packer.Insert({99, 5}).has_value());  // wider than the image with its padding
    EXPECT_FALSE(packer.Insert({10, 40}).has_value()); // would pass the bottom
    packer.SetMaxHeight(200);
    EXPECT_TRUE(packer.Insert({10, 40}).has_value());
    EXPECT_THROW(packer.Insert({0, 5}), std::invalid_argument);
    // 10 is below the 34 rows that were in use even before the last insert.
    EXPECT_THROW(packer.SetMaxHeight(10), std::invalid_argument);
}

} // namespace
} // namespace wf
