#include "platform/render/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wf {
namespace {

struct PolygonCase {
    std::string Name;
    std::vector<glm::vec2> Points;
};

float TriangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

std::vector<glm::vec2> Reversed(std::vector<glm::vec2> p) {
    return {p.rbegin(), p.rend()};
}

const std::vector<glm::vec2> LShape = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
const std::vector<glm::vec2> Star = {{0, 3},     {1, 1},   {3, 1},         {1.5f, -0.5f}, {2, -3},
                                     {0, -1.5f}, {-2, -3}, {-1.5f, -0.5f}, {-3, 1},       {-1, 1}};
// A comb: deep notches make most corners reflex, the case where a naive clipper cuts across.
const std::vector<glm::vec2> Comb = {{0, 0}, {7, 0}, {7, 3}, {6, 3}, {6, 1}, {5, 1}, {5, 3}, {4, 3},
                                     {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
// Collinear points along the bottom edge must not become zero-area ears.
const std::vector<glm::vec2> CollinearEdge = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {1.5f, 0.5f}, {0, 2}};

// A coast of many points: a star of 97 spikes round a centre, so half the corners are reflex and
// the ears are tried against corners all round them.
std::vector<glm::vec2> SpikyCoast(int points) {
    std::vector<glm::vec2> coast;
    for (int i = 0; i < points; ++i) {
        const float angle = 6.2831853f * float(i) / float(points);
        const float radius = 10.0f + 4.0f * std::sin(97.0f * angle) + 0.5f * std::sin(13.0f * angle);
        coast.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return coast;
}

// A comb of many teeth, each a notch of reflex corners.
std::vector<glm::vec2> LongComb(int teeth) {
    std::vector<glm::vec2> comb = {{0, 0}, {float(2 * teeth + 1), 0}};
    for (int t = teeth; t > 0; --t) {
        const float x = float(2 * t);
        comb.insert(comb.end(), {{x + 1, 3}, {x, 3}, {x, 1}, {x - 1, 1}});
    }
    comb.push_back({1, 3});
    comb.push_back({0, 3});
    return comb;
}

TEST(TriangulatorTest, ConcavePolygonsAreCoveredExactly) {
    const std::vector<PolygonCase> cases = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"L counter-clockwise", LShape},
        {"L clockwise", Reversed(LShape)},
        {"star", Star},
        {"comb", Comb},
        {"comb clockwise", Reversed(Comb)},
        {"collinear edge", CollinearEdge},
        {"spiky coast of 3 000 points", SpikyCoast(3000)},
        {"spiky coast clockwise", Reversed(SpikyCoast(3000))},
        {"comb of 500 teeth", LongComb(500)},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint32_t> indices;
        ASSERT_TRUE(Triangulator::EarClip(c.Points, indices));
        ASSERT_EQ(indices.size(), 3 * (c.Points.size() - 2));
        float sum = 0.0f;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(indices[t + k], c.Points.size());
            float area =
                TriangleArea(c.Points[indices[t]], c.Points[indices[t + 1]], c.Points[indices[t + 2]]);
            EXPECT_GE(area, 0.0f) << "triangle " << t / 3 << " is clockwise or flipped";
            sum += area;
        }
        // Non-overlapping counter-clockwise triangles add up to exactly the polygon's area.
        const float polygonArea = std::abs(Triangulator::SignedArea(c.Points));
        EXPECT_NEAR(sum, polygonArea, 1e-4f * std::max(1.0f, polygonArea));
    }
}

TEST(TriangulatorTest, SignedAreaFollowsWinding) {
    EXPECT_FLOAT_EQ(Triangulator::SignedArea(LShape), 6.0f);
    EXPECT_FLOAT_EQ(Triangulator::SignedArea(Reversed(LShape)), -6.0f);
}

TEST(TriangulatorTest, DegeneratePolygonsAreRefused) {
    const std::vector<PolygonCase> cases = {
        {"empty", {}},
        {"two points", {{0, 0}, {1, 1}}},
        {"all on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint32_t> indices;
        EXPECT_FALSE(Triangulator::EarClip(c.Points, indices));
        EXPECT_TRUE(indices.empty());
    }
}

TEST(TriangulatorTest, SelfCrossingPolygonStillEndsWithEveryCornerClipped) {
    // A bow tie crosses itself: no ear decomposition is right, but the clipper must not loop.
    const std::vector<glm::vec2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}};
    std::vector<std::uint32_t> indices;
    Triangulator::EarClip(bowTie, indices);
    EXPECT_EQ(indices.size(), 3 * (bowTie.size() - 2));
}

} // namespace
} // namespace wf
