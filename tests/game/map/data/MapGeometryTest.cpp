#include "game/map/data/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace wf {
namespace {

// The plain definition, pair by pair: two edges that are not neighbours share no point, and two
// neighbours do not fold back along each other.
bool CrossesItselfByEveryPair(const MapGeometry::Polygon& polygon) {
    const int n = static_cast<int>(polygon.size());
    auto point = [&](int i) { return polygon[static_cast<size_t>((i + n) % n)]; };
    for (int i = 0; i < n; ++i) {
        const glm::vec2 before = point(i - 1), at = point(i), after = point(i + 1);
        const glm::vec2 a = before - at, b = after - at;
        if (a.x * b.y - a.y * b.x == 0.0f && a.x * b.x + a.y * b.y > 0.0f)
            return true;
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (MapGeometry::SegmentsTouch(point(i), point(i + 1), point(j), point(j + 1)))
                return true;
        }
    }
    return false;
}

// Small polygons on a 5 x 5 grid of whole numbers: collinear edges, edges through a corner and
// corners on edges come up all the time, which is where a sweep goes wrong.
TEST(MapGeometryTest, SelfIntersectionAgreesWithTheTestOfEveryPair) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coordinate(0, 4);
    std::uniform_int_distribution<int> size(3, 9);
    int crossing = 0;
    for (int round = 0; round < 20000; ++round) {
        MapGeometry::Polygon polygon;
        for (int i = size(random); i > 0; --i) {
            const glm::vec2 p(coordinate(random), coordinate(random));
            if (polygon.empty() || polygon.back() != p)
                polygon.push_back(p);
        }
        if (round % 2 == 0) {
            // Every other one walked round a centre: mostly simple, with the corner cases kept.
            std::sort(polygon.begin(), polygon.end(), [](glm::vec2 l, glm::vec2 r) {
                return std::atan2(l.y - 2.05f, l.x - 2.1f) < std::atan2(r.y - 2.05f, r.x - 2.1f);
            });
            polygon.erase(std::unique(polygon.begin(), polygon.end()), polygon.end());
        }
        if (polygon.size() < 3 || polygon.front() == polygon.back())
            continue;
        const bool expected = CrossesItselfByEveryPair(polygon);
        crossing += expected ? 1 : 0;
        const auto found = MapGeometry::FindSelfIntersection(polygon);
        ASSERT_EQ(found.has_value(), expected) << "round " << round;
        if (found) {
            const int n = static_cast<int>(polygon.size());
            const int lo = found->first, hi = found->second;
            const bool neighbours = hi == lo + 1 || (lo == 0 && hi == n - 1);
            EXPECT_TRUE(neighbours || MapGeometry::SegmentsTouch(polygon[lo], polygon[(lo + 1) % n],
                                                                 polygon[hi], polygon[(hi + 1) % n]))
                << "round " << round << ": edges " << lo << " and " << hi << " do not meet";
        }
    }
    // Both kinds are well represented, or the agreement would say little.
    EXPECT_GT(crossing, 2000);
    EXPECT_LT(crossing, 19000);
}

} // namespace
} // namespace wf
