/*
 * Checks the mesh that a polyline stroke appends to a vertex list and an index list, and the
 * packed colours its vertices carry. Each point that differs from the one before gives a pair of
 * vertices, one on either side of the line, and each segment gives two triangles. The tests cover
 * the counts, the corner geometry, the gradient along the length and the colour packing.
 */
#include "platform/render/PolylineStroke.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace wf {
namespace {

struct StrokeCase {
    const char* Name;
    std::vector<glm::vec3> Points;
    bool Closed;
    std::size_t Vertices;
    std::size_t Indices;
};

TEST(PolylineStrokeTest, StripShapeForOpenClosedAndRepeatedPoints) {
    // An open line of n distinct points gives 2n vertices and 6(n - 1) indices; a closed one gives
    // 6n indices, so the square has 8 and 24. Repeats are dropped first: the closed line that ends
    // on its first point counts as three points, giving 6 and 18. With fewer than two distinct
    // points nothing is added.
    const std::vector<StrokeCase> cases = {
        {"segment", {{0, 0, 0}, {4, 0, 0}}, false, 4, 6},
        {"open three", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, false, 6, 12},
        {"closed square", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true, 8, 24},
        {"closed with first point repeated", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}}, true, 6, 18},
        {"standing point", {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}}, false, 4, 6},
        {"one point", {{1, 1, 0}}, false, 0, 0},
        {"all the same", {{1, 1, 0}, {1, 1, 0}}, false, 0, 0},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Vertex> v;
        std::vector<std::uint32_t> i;
        EXPECT_EQ(PolylineStroke::Append(c.Points, 1.0f, c.Closed, Gradient::Solid({1, 1, 1, 1}), v, i),
                  c.Vertices);
        EXPECT_EQ(v.size(), c.Vertices);
        EXPECT_EQ(i.size(), c.Indices);
        for (std::uint32_t k : i)
            EXPECT_LT(k, v.size());
    }
}

TEST(PolylineStrokeTest, WidthAndMitreKeepTheEdgesParallel) {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> i;
    const std::vector<glm::vec3> corner = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    PolylineStroke::Append(corner, 0.5f, false, Gradient::Solid({1, 1, 1, 1}), v, i);
    ASSERT_EQ(v.size(), 6u);
    // Ends are offset straight out by half the width.
    EXPECT_FLOAT_EQ(glm::distance(v[0].Position, v[1].Position), 0.5f);
    // The mitred corner of a right angle sits at (4 -/+ 0.25, 0 +/- 0.25).
    EXPECT_NEAR(v[2].Position.x, 3.75f, 1e-5f);
    // The line runs right and then up, so vertex 2 is on its left, inside the turn, and vertex 3
    // is outside. Moving 0.25 along both axes keeps each arm 0.5 wide.
    EXPECT_NEAR(v[2].Position.y, 0.25f, 1e-5f);
    EXPECT_NEAR(v[3].Position.x, 4.25f, 1e-5f);
    EXPECT_NEAR(v[3].Position.y, -0.25f, 1e-5f);
}

TEST(PolylineStrokeTest, SharpTurnsAreClampedAndTheGradientRunsByLength) {
    std::vector<Vertex> v;
    std::vector<std::uint32_t> i;
    // Nearly doubling back: an unclamped mitre would reach far past the line.
    const std::vector<glm::vec3> hairpin = {{0, 0, 0}, {10, 0, 0}, {0, 0.1f, 0}};
    PolylineStroke::Append(hairpin, 1.0f, false, Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1}), v, i);
    ASSERT_EQ(v.size(), 6u);
    // Half the width times the limit is the furthest a corner vertex may lie from its point.
    EXPECT_LE(glm::distance(v[2].Position, glm::vec3(10, 0, 0)), 0.5f * PolylineStroke::MitreLimit + 1e-4f);
    EXPECT_EQ(v[0].Color, PackColor({1, 0, 0, 1}));
    EXPECT_EQ(v[5].Color, PackColor({0, 0, 1, 1}));
    // The corner is halfway along the length: the colour there is halfway too.
    glm::vec4 mid = UnpackColor(v[2].Color);
    // The corner comes after 10 of about 20.0005 units, so red has fallen to roughly 0.5. The
    // tolerance is one step of an 8-bit channel.
    float expectedRed = 1.0f - 10.0f / (10.0f + glm::length(glm::vec2(10, -0.1f)));
    EXPECT_NEAR(mid.r, expectedRed, 1.0f / 255.0f);
}

TEST(PolylineStrokeTest, ColourPackingPremultiplies) {
    EXPECT_EQ(PackColor({1, 1, 1, 1}), 0xffffffffu);
    // Alpha is in the top byte, then blue, green and red. Red becomes 1 * 0.5, stored as 0x80, and
    // green 0.5 * 0.5, stored as 0x40.
    EXPECT_EQ(PackColor({1, 0.5f, 0, 0.5f}), 0x80004080u);
    EXPECT_EQ(PackColor({2, -1, 0, 1}), 0xff0000ffu); // clamped
    // The tint is premultiplied too: its red of 1 is scaled by its alpha of 0.5, giving 0x80
    // instead of 0xff.
    EXPECT_EQ(TintPacked(0xffffffffu, {1, 0, 0, 0.5f}), 0x80000080u);
}

} // namespace
} // namespace wf
