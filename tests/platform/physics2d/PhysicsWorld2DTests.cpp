/*
 * Builds small worlds of circles, boxes and polygons and compares line casts, circle casts and
 * overlap queries with results worked out by hand. The helpers at the top make settings and
 * shapes; most tests then create colliders, query, and compare handles, distances, normals and
 * contact points. Other tests cover layer masks, disabled colliders, stale handles and rejected
 * arguments. The last one runs random queries with the grid on and off and expects the same
 * answers, so the grid may change speed but not results.
 */
#include "platform/physics2d/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

// Absolute, in world units. At the largest distance tested, about 500, neighbouring floats are
// about 0.00003 apart, so this still leaves room for a few rounding steps.
constexpr float Tolerance = 1e-4f;
constexpr float QuarterTurn = 1.5707963f;
constexpr float EighthTurn = 0.78539816f;
constexpr int CityLayer = 3;
constexpr int BlockingLayer = 6;
// The bit for CityLayer, 1 << 3 = 8; BlockingMask is likewise 1 << 6 = 64. Change a layer number
// and its mask together.
constexpr std::uint32_t CityMask = 8;
constexpr std::uint32_t BlockingMask = 64;

// Fills in placement and layer only; the other settings keep their defaults. Rotation is in
// radians, counter-clockwise.
ColliderSettings2D At(glm::vec2 position, int layer = 0, float rotation = 0.0f,
                      glm::vec2 scale = glm::vec2(1.0f)) {
    ColliderSettings2D settings;
    settings.Placement = Placement2D{position, rotation, scale};
    settings.Layer = layer;
    return settings;
}

Collider2D City(PhysicsWorld2D& world, glm::vec2 position, float radius = 0.3f) {
    return world.CreateCircle(CircleShape2D{{0.0f, 0.0f}, radius}, At(position, CityLayer));
}

// An L: a 4 x 1 foot along x and a 1 x 4 arm up y, the notch at (1..4, 1..4).
PolygonShape2D LShape() {
    // One closed path: the last vertex joins back to the first and is not repeated.
    return PolygonShape2D{{{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}};
}

// A U 3 wide and 3 high, with a gap 1 wide (x 1..2) down to y = 1.
PolygonShape2D UShape() {
    return PolygonShape2D{{{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}};
}

using Maker = std::function<Collider2D(PhysicsWorld2D&)>;

// Captures the shape and settings by value, because the returned function runs long after the
// temporaries in a case table are gone, and may run once for each of several worlds.
Maker MakeCircle(CircleShape2D shape, ColliderSettings2D settings) {
    return [=](PhysicsWorld2D& world) { return world.CreateCircle(shape, settings); };
}

Maker MakeBox(BoxShape2D shape, ColliderSettings2D settings) {
    return [=](PhysicsWorld2D& world) { return world.CreateBox(shape, settings); };
}

Maker MakePolygon(PolygonShape2D shape, ColliderSettings2D settings) {
    return [=](PhysicsWorld2D& world) { return world.CreatePolygon(shape, settings); };
}

void ExpectVec(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
}

// Keeps the order of the hits, so comparing the result with an expected list checks the
// nearest-first order as well as which colliders were hit.
std::vector<Collider2D> CollidersOf(const std::vector<RaycastHit2D>& hits) {
    std::vector<Collider2D> colliders;
    for (const auto& hit : hits) {
        colliders.push_back(hit.Collider);
    }
    return colliders;
}

// Road building's city search: a line cast between two cities, then a 0.25 circle cast over the same
// stretch, which also catches a city whose collider passes close to the line.
TEST(PhysicsWorld2DRoadSearch, CircleCastCatchesCitiesNearTheLineThatTheLineCastMisses) {
    struct Case {
        const char* Name;
        float MiddleOffset; // how far the middle city's centre lies from the line
        bool LineHitsMiddle;
        bool CircleHitsMiddle;
        float CircleDistanceToMiddle;
    };
    // The cast radius 0.25 plus the city radius 0.3 gives a reach of 0.55. At offset 0.5 the
    // contact comes sqrt(0.55² - 0.5²) = 0.229129 before x = 5, so at 4.770871. Offset 0.56 is
    // beyond the reach and misses.
    const std::vector<Case> cases = {
        {"edge 0.2 from the line", 0.5f, false, true, 4.770871f},
        {"edge 0.26 from the line", 0.56f, false, false, 0.0f},
        {"edge crosses the line", 0.2f, true, true, 4.487652f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PhysicsWorld2D world;
        // Only the addresses of these tags matter: they show that a hit carries the user data of
        // the collider it belongs to.
        int tagA = 0, tagB = 0, tagC = 0;
        const Collider2D a = City(world, {0, 0});
        const Collider2D b = City(world, {5, c.MiddleOffset});
        const Collider2D far = City(world, {10, 0});
        world.SetUserData(a, &tagA);
        world.SetUserData(b, &tagB);
        world.SetUserData(far, &tagC);

        const auto line = world.LineCast({0, 0}, {10, 0}, CityMask);
        const std::vector<Collider2D> lineExpected =
            c.LineHitsMiddle ? std::vector<Collider2D>{a, b, far} : std::vector<Collider2D>{a, far};
        ASSERT_EQ(CollidersOf(line), lineExpected);
        EXPECT_EQ(line.front().Distance, 0.0f); // the origin city: the cast starts inside it
        EXPECT_EQ(line.front().UserData, &tagA);
        // The line ends at the far city's centre, but the hit is on its surface: 10 - 0.3 = 9.7,
        // which is 0.97 of the cast.
        EXPECT_NEAR(line.back().Distance, 9.7f, Tolerance);
        EXPECT_NEAR(line.back().Fraction, 0.97f, Tolerance);
        ExpectVec(line.back().Point, {9.7f, 0.0f}, "far city contact");
        ExpectVec(line.back().Normal, {-1.0f, 0.0f}, "far city normal");
        EXPECT_EQ(line.back().UserData, &tagC);

        const auto circle = world.CircleCast({0, 0}, 0.25f, {1, 0}, 10.0f, CityMask);
        const std::vector<Collider2D> circleExpected =
            c.CircleHitsMiddle ? std::vector<Collider2D>{a, b, far} : std::vector<Collider2D>{a, far};
        ASSERT_EQ(CollidersOf(circle), circleExpected);
        // The distance is how far the circle's centre travels until first contact: 10 - 0.3 - 0.25
        // = 9.45.
        EXPECT_NEAR(circle.back().Distance, 9.45f, Tolerance);
        if (c.CircleHitsMiddle) {
            // Index 1 is the middle city only because hits are sorted by distance and the list was
            // asserted to hold three entries.
            EXPECT_NEAR(circle[1].Distance, c.CircleDistanceToMiddle, Tolerance);
            EXPECT_EQ(circle[1].UserData, &tagB);
        }
    }
}

TEST(PhysicsWorld2DRoadSearch, CircleContactPointAndNormalLieOnTheNearCity) {
    PhysicsWorld2D world;
    City(world, {5, 0.5f});
    const auto hits = world.CircleCast({0, 0}, 0.25f, {2, 0}, 10.0f, CityMask); // direction need not be unit
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].Distance, 4.770871f, Tolerance);
    // Centroid is the cast circle's centre at contact. The normal points from the city to it:
    // (-0.229129, -0.5) / 0.55. The contact point lies 0.3 along that normal from the city's
    // centre (5, 0.5), giving (4.875021, 0.227273).
    ExpectVec(hits[0].Centroid, {4.770871f, 0.0f}, "centroid");
    ExpectVec(hits[0].Normal, {-0.416598f, -0.909091f}, "normal");
    ExpectVec(hits[0].Point, {4.875021f, 0.227273f}, "point");
}

// One row of the table below. When Hit is false, the distance, normal and point are not looked at.
struct SingleShapeCase {
    const char* Name;
    Maker Make;
    glm::vec2 From;
    glm::vec2 To;
    float Radius; // 0: line cast
    bool Hit;
    float Distance;
    glm::vec2 Normal;
    glm::vec2 Point;
};

// Examples of the arithmetic: a circle takes the larger axis scale, so scale (1, 3) gives radius 3
// and a hit at 5 - 3 = 2. For the grazed box corner at (4, 0.2), sqrt(0.25² - 0.2²) = 0.15, so
// contact is at 4 - 0.15 = 3.85. A unit-half-size box turned by an eighth has its corner at 5 -
// 1.414214, and at height 0.5 the face lies 0.5 further in, at 4.0857864.
TEST(PhysicsWorld2DCasts, FirstContactWithEachShape) {
    // clang-format off
    const std::vector<SingleShapeCase> cases = {
        {"circle", MakeCircle({{0, 0}, 1.0f}, At({5, 0})),
         {0, 0}, {10, 0}, 0.0f, true, 4.0f, {-1, 0}, {4, 0}},
        {"circle scaled (1, 3) has radius 3", MakeCircle({{0, 0}, 1.0f}, At({5, 0}, 0, 0.0f, {1, 3})),
         {0, 0}, {10, 0}, 0.0f, true, 2.0f, {-1, 0}, {2, 0}},
        {"circle offset turns with the placement", MakeCircle({{1, 0}, 0.5f}, At({5, 0}, 0, QuarterTurn)),
         {0, 1}, {10, 1}, 0.0f, true, 4.5f, {-1, 0}, {4.5f, 1}},
        {"box", MakeBox({{2, 2}, {0, 0}, 0.0f}, At({5, 0})),
         {0, 0}, {10, 0}, 0.0f, true, 4.0f, {-1, 0}, {4, 0}},
        {"box turned by its own rotation", MakeBox({{2, 2}, {0, 0}, EighthTurn}, At({5, 0})),
         {0, 0.5f}, {10, 0.5f}, 0.0f, true, 4.0857864f, {-0.7071068f, 0.7071068f}, {4.0857864f, 0.5f}},
        {"box turned by the placement", MakeBox({{2, 2}, {0, 0}, 0.0f}, At({5, 0}, 0, EighthTurn)),
         {0, 0.5f}, {10, 0.5f}, 0.0f, true, 4.0857864f, {-0.7071068f, 0.7071068f}, {4.0857864f, 0.5f}},
        {"box scaled per axis", MakeBox({{1, 1}, {0, 0}, 0.0f}, At({5, 0}, 0, 0.0f, {2, 4})),
         {0, 1.5f}, {10, 1.5f}, 0.0f, true, 4.0f, {-1, 0}, {4, 1.5f}},
        {"box scaled (2, 4), ray above it", MakeBox({{1, 1}, {0, 0}, 0.0f}, At({5, 0}, 0, 0.0f, {2, 4})),
         {0, 2.5f}, {10, 2.5f}, 0.0f, false, 0.0f, {}, {}},
        {"segment ends short of the shape", MakeCircle({{0, 0}, 1.0f}, At({5, 0})),
         {0, 0}, {3.9f, 0}, 0.0f, false, 0.0f, {}, {}},
        {"thin wall far away is not tunnelled through", MakeBox({{0.001f, 10}, {0, 0}, 0.0f}, At({500, 0})),
         {0, 0}, {1000, 0}, 0.0f, true, 499.9995f, {-1, 0}, {499.9995f, 0}},
        {"L: down into the notch meets the foot's top", MakePolygon(LShape(), At({10, 0})),
         {13, 3}, {13, -1}, 0.0f, true, 2.0f, {0, 1}, {13, 1}},
        {"L: across the arm reports the first face only", MakePolygon(LShape(), At({10, 0})),
         {8, 2}, {16, 2}, 0.0f, true, 2.0f, {-1, 0}, {10, 2}},
        {"L: through the notch, clear of the arm and foot", MakePolygon(LShape(), At({10, 0})),
         {11.5f, 5}, {15, 1.5f}, 0.0f, false, 0.0f, {}, {}},
        {"U: down the gap to its floor", MakePolygon(UShape(), At({0, 0})),
         {1.5f, 5}, {1.5f, -1}, 0.0f, true, 4.0f, {0, 1}, {1.5f, 1}},
        {"U: scaled twice and moved", MakePolygon(UShape(), At({10, 0}, 0, 0.0f, {2, 2})),
         {13, 10}, {13, -1}, 0.0f, true, 8.0f, {0, 1}, {13, 2}},
        {"circle cast: wall face", MakeBox({{1, 10}, {0, 0}, 0.0f}, At({5, 0})),
         {0, 0}, {10, 0}, 0.25f, true, 4.25f, {-1, 0}, {4.5f, 0}},
        {"circle cast: grazes a box corner", MakeBox({{2, 2}, {0, 0}, 0.0f}, At({5, 1.2f})),
         {0, 0}, {10, 0}, 0.25f, true, 3.85f, {-0.6f, -0.8f}, {4, 0.2f}},
        {"circle cast: passes a box corner 0.26 away", MakeBox({{2, 2}, {0, 0}, 0.0f}, At({5, 1.26f})),
         {0, 0}, {10, 0}, 0.25f, false, 0.0f, {}, {}},
        {"circle cast: fits down the U's gap", MakePolygon(UShape(), At({0, 0})),
         {1.5f, 5}, {1.5f, -1}, 0.25f, true, 3.75f, {0, 1}, {1.5f, 1}},
        {"circle cast: too wide for the gap, meets a corner", MakePolygon(UShape(), At({0, 0})),
         {1.6f, 5}, {1.6f, -1}, 0.6f, true, 1.5527864f, {-0.6666667f, 0.7453560f}, {2, 3}},
        {"circle cast: circle", MakeCircle({{0, 0}, 1.0f}, At({5, 0})),
         {0, 0}, {10, 0}, 0.25f, true, 3.75f, {-1, 0}, {4, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Runs the case with the grid and without it, in a fresh world, so a wrong answer can be
        // traced to the shape test or to the grid.
        for (const bool broadPhase : {true, false}) {
            PhysicsWorld2D world;
            world.SetBroadPhaseEnabled(broadPhase);
            const Collider2D collider = c.Make(world);
            const float length = glm::distance(c.From, c.To);
            // The direction passed to CircleCast is not normalised; the length goes in separately
            // as the maximum distance.
            const auto hits = c.Radius > 0.0f ? world.CircleCast(c.From, c.Radius, c.To - c.From, length)
                                              : world.LineCast(c.From, c.To);
            // Exactly one hit per collider, even where the line crosses several of its faces, as
            // it does across the L's arm.
            ASSERT_EQ(hits.size(), c.Hit ? 1u : 0u);
            if (c.Hit) {
                EXPECT_EQ(hits[0].Collider, collider);
                EXPECT_NEAR(hits[0].Distance, c.Distance, Tolerance);
                EXPECT_NEAR(hits[0].Fraction, c.Distance / length, Tolerance);
                ExpectVec(hits[0].Normal, c.Normal, "normal");
                ExpectVec(hits[0].Point, c.Point, "point");
            }
        }
    }
}

// A cast that starts in or touching a collider has no entry face, so it reports its own origin as
// the point and the reverse of its direction as the normal. Edges count as inside: the third case
// starts exactly on the box's side.
TEST(PhysicsWorld2DCasts, CastsThatStartInsideReportDistanceZero) {
    struct Case {
        const char* Name;
        Maker Make;
        glm::vec2 Origin;
        float Radius;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"line from inside a circle", MakeCircle({{0, 0}, 1.0f}, At({0, 0})), {0.5f, 0}, 0.0f},
        {"line from inside the L's arm", MakePolygon(LShape(), At({0, 0})), {0.5f, 3.5f}, 0.0f},
        {"line from a box's edge", MakeBox({{2, 2}, {0, 0}, 0.0f}, At({0, 0})), {1, 0}, 0.0f},
        {"circle cast overlapping a circle from outside it", MakeCircle({{0, 0}, 1.0f}, At({0, 0})),
         {1.2f, 0}, 0.25f},
        {"circle cast overlapping the U's prong from inside the gap", MakePolygon(UShape(), At({0, 0})),
         {1.2f, 2}, 0.25f},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        PhysicsWorld2D world;
        const Collider2D collider = c.Make(world);
        // Both kinds of cast go 20 units straight up, so one expected normal, (0, -1), serves the
        // whole table.
        const auto hits = c.Radius > 0.0f ? world.CircleCast(c.Origin, c.Radius, {0, 1}, 20.0f)
                                          : world.LineCast(c.Origin, c.Origin + glm::vec2(0, 20));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].Collider, collider);
        EXPECT_EQ(hits[0].Distance, 0.0f);
        EXPECT_EQ(hits[0].Fraction, 0.0f);
        ExpectVec(hits[0].Point, c.Origin, "point");
        ExpectVec(hits[0].Normal, {0, -1}, "normal");
    }
}

TEST(PhysicsWorld2DCasts, ReportsEveryColliderOnceNearestFirst) {
    PhysicsWorld2D world;
    // Created out of order, so sorting by creation would be caught.
    std::vector<Collider2D> byDistance(6);
    // The index sets the position, x = 2i, while the order of this list sets the order of
    // creation.
    for (const int i : {3, 0, 5, 1, 4, 2}) {
        byDistance[i] = City(world, {2.0f * i, 0.0f}, 0.5f);
    }
    const auto line = world.LineCast({0, 0}, {20, 0});
    EXPECT_EQ(CollidersOf(line), byDistance);
    const auto circle = world.CircleCast({0, 0}, 0.25f, {1, 0}, 20.0f);
    EXPECT_EQ(CollidersOf(circle), byDistance);
    // Starts at 1 because collider 0 contains the origin and is hit at distance 0. The others are
    // met at their near side: collider 3 at 6 - 0.5 = 5.5.
    for (std::size_t i = 1; i < line.size(); ++i) {
        EXPECT_NEAR(line[i].Distance, 2.0f * i - 0.5f, Tolerance);
    }
}

TEST(PhysicsWorld2DCasts, ZeroLengthCastsAreOverlapTests) {
    PhysicsWorld2D world;
    const Collider2D circle = world.CreateCircle({{0, 0}, 1.0f}, At({0, 0}));
    world.CreateCircle({{0, 0}, 1.0f}, At({5, 0}));
    EXPECT_EQ(CollidersOf(world.LineCast({0.5f, 0}, {0.5f, 0})), std::vector<Collider2D>{circle});
    // A zero direction is accepted when the distance is zero too; with a positive distance it is
    // refused, as the argument test below checks. The point is 0.1 outside the circle, within the
    // 0.25 radius.
    EXPECT_EQ(CollidersOf(world.CircleCast({1.1f, 0}, 0.25f, {0, 0}, 0.0f)), std::vector<Collider2D>{circle});
    EXPECT_TRUE(world.LineCast({2.5f, 0}, {2.5f, 0}).empty());
}

TEST(PhysicsWorld2DFilters, LayerMasksPickTheLayers) {
    PhysicsWorld2D world;
    const Collider2D city = City(world, {5, 0});
    // Shares the city's centre, so only the mask decides which of the two a query finds.
    const Collider2D block = world.CreateBox({{1, 1}, {0, 0}, 0.0f}, At({5, 0}, BlockingLayer));
    struct Case {
        std::uint32_t Mask;
        std::vector<Collider2D> Expected;
    };
    const std::vector<Case> cases = {
        {CityMask, {city}},         {BlockingMask, {block}}, {CityMask | BlockingMask, {city, block}},
        {AllLayers, {city, block}}, {LayerMaskOf(0), {}},    {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mask);
        auto hits = world.LineCast({0, 0}, {10, 0}, c.Mask);
        std::vector<Collider2D> found = CollidersOf(hits);
        // Hits come nearest first, and the box face at 4.5 is met before the city's at 4.7.
        // Sorting by index restores the creation order used in the table.
        std::sort(found.begin(), found.end(), [](auto a, auto b) { return a.Index < b.Index; });
        EXPECT_EQ(found, c.Expected);
        std::vector<Collider2D> overlapping;
        for (const auto& overlap : world.OverlapPoint({5, 0}, c.Mask)) {
            overlapping.push_back(overlap.Collider);
        }
        // Compared without sorting, so the overlap query has to give these two colliders in
        // creation order.
        EXPECT_EQ(overlapping, c.Expected);
    }
    // Moving the collider to another layer must take effect on the next query: the blocking mask
    // now finds nothing and the city mask finds both.
    world.SetLayer(block, CityLayer);
    EXPECT_EQ(world.LineCast({0, 0}, {10, 0}, BlockingMask).size(), 0u);
    EXPECT_EQ(world.LineCast({0, 0}, {10, 0}, CityMask).size(), 2u);
}

// A closed area's blocking polygon is switched off when the area opens, and back on after a reset.
TEST(PhysicsWorld2DFilters, DisabledCollidersAreNeverHit) {
    PhysicsWorld2D world;
    ColliderSettings2D settings = At({10, 0}, BlockingLayer);
    settings.Enabled = false;
    const Collider2D area = world.CreatePolygon(LShape(), settings);
    // These lambdas query again at each call, so the same three checks can be repeated after each
    // switch. The line runs at half the height of the L's foot, and the other two start inside the
    // foot.
    const auto blocked = [&] { return !world.LineCast({0, 0.5f}, {20, 0.5f}, BlockingMask).empty(); };
    const auto inside = [&] { return !world.OverlapPoint({10.5f, 0.5f}, BlockingMask).empty(); };
    const auto swept = [&] {
        return !world.CircleCast({10.5f, 0.5f}, 0.25f, {1, 0}, 1.0f, BlockingMask).empty();
    };
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(inside());
    EXPECT_FALSE(swept());
    world.SetEnabled(area, true);
    EXPECT_TRUE(blocked());
    EXPECT_TRUE(inside());
    EXPECT_TRUE(swept());
    world.SetEnabled(area, false);
    EXPECT_FALSE(blocked());
    EXPECT_FALSE(world.IsEnabled(area));
}

TEST(PhysicsWorld2DOverlap, PointInConcaveAndMultiPathPolygons) {
    PhysicsWorld2D world;
    const Collider2D l = world.CreatePolygon(LShape(), At({0, 0}));
    // A 4 x 4 square with a 2 x 2 hole, and a separate island to its right.
    const Collider2D holed = world.CreatePolygon(
        PolygonShape2D{
            {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{5, 0}, {6, 0}, {6, 1}}}},
        At({10, 0}));
    struct Case {
        const char* Name;
        glm::vec2 Point;
        std::vector<Collider2D> Expected;
    };
    // Edges and corners belong to the shape, but 0.001 beyond an edge does not. The point beside
    // the island is inside its bounding box yet above its slanted side, where y = x - 15.
    const std::vector<Case> cases = {
        {"L foot", {3.5f, 0.5f}, {l}},
        {"L arm", {0.5f, 3.5f}, {l}},
        {"L notch", {2.5f, 2.5f}, {}},
        {"L edge", {4.0f, 0.5f}, {l}},
        {"L corner", {0.0f, 0.0f}, {l}},
        {"just past the L's edge", {4.001f, 0.5f}, {}},
        {"square's ring", {10.5f, 2.0f}, {holed}},
        {"square's hole", {12.0f, 2.0f}, {}},
        {"island", {15.8f, 0.2f}, {holed}},
        {"beside the island", {15.2f, 0.8f}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Collider2D> found;
        for (const auto& overlap : world.OverlapPoint(c.Point)) {
            found.push_back(overlap.Collider);
        }
        EXPECT_EQ(found, c.Expected);
    }
    // A line leaving the hole meets the ring's inner face, not distance 0.
    const auto out = world.LineCast({12, 2}, {16, 2});
    // One hit only: the line starts in the hole at x = 12, enters the ring at x = 13 and ends
    // without touching the island, which lies below y = 1.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].Distance, 1.0f, Tolerance);
    ExpectVec(out[0].Normal, {-1, 0}, "inner face normal");
}

TEST(PhysicsWorld2DOverlap, CircleOverlapsFindNearbyColliders) {
    PhysicsWorld2D world;
    const Collider2D near = City(world, {0.5f, 0});
    City(world, {1.0f, 0});
    const Collider2D box = world.CreateBox({{1, 1}, {0, 0}, 0.0f}, At({0, -0.9f}));
    std::vector<Collider2D> found;
    // The first city's edge is 0.2 away and the box's top 0.4, both within 0.45; the second city's
    // edge is 0.7 away.
    for (const auto& overlap : world.OverlapCircle({0, 0}, 0.45f)) {
        found.push_back(overlap.Collider);
    }
    EXPECT_EQ(found, (std::vector<Collider2D>{near, box}));
}

TEST(PhysicsWorld2DHandles, DestroyedHandlesReadStaleAndAreNeverHit) {
    PhysicsWorld2D world;
    const Collider2D first = City(world, {5, 0});
    ASSERT_EQ(world.LineCast({0, 0}, {10, 0}).size(), 1u); // builds the grid with `first` in it
    EXPECT_TRUE(world.Destroy(first));
    // Destroying a dead handle is not an error: it returns false. Reading or changing a collider
    // through one throws, as the checks below show.
    EXPECT_FALSE(world.Destroy(first));
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_TRUE(world.LineCast({0, 0}, {10, 0}).empty());
    EXPECT_THROW(world.SetPosition(first, {1, 1}), std::invalid_argument);
    EXPECT_THROW(world.GetUserData(first), std::invalid_argument);

    const Collider2D second = City(world, {20, 0}); // reuses the slot
    EXPECT_EQ(second.Index, first.Index);
    // The index is the same, so the handles must differ in their other field; that is what stops
    // an old handle from reaching the new collider.
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_TRUE(world.IsAlive(second));
    // Must leave the new collider in the same slot alone, which the next line confirms.
    EXPECT_FALSE(world.Destroy(first));
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_FALSE(world.IsAlive(Collider2D{}));
    // An index that was never given out must read as dead instead of being looked up.
    EXPECT_FALSE(world.IsAlive(Collider2D{99, 1}));
}

TEST(PhysicsWorld2DHandles, MovedAndReshapedCollidersAreFoundWhereTheyAreNow) {
    PhysicsWorld2D world;
    const Collider2D c = City(world, {5, 0});
    // Queries before the move, so that the move has to update an already built grid.
    ASSERT_EQ(world.LineCast({0, 0}, {10, 0}).size(), 1u);
    world.SetPosition(c, {5, 30});
    EXPECT_TRUE(world.LineCast({0, 0}, {10, 0}).empty());
    ASSERT_EQ(world.LineCast({0, 30}, {10, 30}).size(), 1u);
    // Replacing the shape keeps the handle and the position. The box is 4 wide around x = 5, so
    // its left side is at 3 and its height runs from 29.5 to 30.5.
    world.SetShape(c, BoxShape2D{{4, 1}, {0, 0}, 0.0f});
    EXPECT_EQ(world.GetKind(c), ColliderKind2D::Box);
    const auto hits = world.LineCast({0, 30}, {10, 30});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].Distance, 3.0f, Tolerance);
    const Aabb2D bounds = world.GetBounds(c);
    ExpectVec(bounds.Min, {3, 29.5f}, "bounds min");
    ExpectVec(bounds.Max, {7, 30.5f}, "bounds max");
}

TEST(PhysicsWorld2DArguments, BadArgumentsThrowNamingTheArgument) {
    PhysicsWorld2D world;
    const Collider2D c = City(world, {0, 0});
    const float nan = std::nanf("");
    struct Case {
        // The parameter name that the exception message has to begin with.
        const char* Argument;
        std::function<void()> Call;
    };
    const std::vector<Case> cases = {
        {"layer",
         [&] {
             // Layers run from 0 to 31, one for each bit of the 32-bit mask.
             world.CreateCircle({}, At({0, 0}, 32));
         }},
        {"layer", [&] { world.SetLayer(c, -1); }},
        {"shape",
         [&] {
             world.CreateCircle({{0, 0}, 0.0f});
         }},
        {"shape",
         [&] {
             world.CreateBox({{1, -1}, {0, 0}, 0.0f});
         }},
        {"shape",
         [&] {
             world.CreatePolygon(PolygonShape2D{{{{0, 0}, {1, 0}}}});
         }},
        {"shape",
         [&] {
             // Three points on one line enclose no area, so the count of vertices alone is not
             // enough.
             world.CreatePolygon(PolygonShape2D{{{{0, 0}, {1, 0}, {2, 0}}}});
         }},
        {"shape", [&] { world.CreatePolygon(PolygonShape2D{}); }},
        {"shape",
         [&] {
             world.SetShape(c, PolygonShape2D{{{{0, 0}, {nan, 0}, {0, 1}}}});
         }},
        {"placement",
         [&] {
             world.SetPosition(c, {nan, 0});
         }},
        {"collider", [&] { world.SetEnabled(Collider2D{}, true); }},
        {"from",
         [&] {
             world.LineCast({nan, 0}, {1, 0});
         }},
        {"to",
         [&] {
             world.LineCast({0, 0}, {INFINITY, 0});
         }},
        {"radius",
         [&] {
             world.CircleCast({0, 0}, -0.1f, {1, 0}, 1.0f);
         }},
        {"distance",
         [&] {
             world.CircleCast({0, 0}, 0.25f, {1, 0}, -1.0f);
         }},
        {"direction",
         [&] {
             world.CircleCast({0, 0}, 0.25f, {0, 0}, 1.0f);
         }},
        {"point",
         [&] {
             world.OverlapPoint({0, nan});
         }},
        {"radius",
         [&] {
             world.OverlapCircle({0, 0}, nan);
         }},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.Argument);
        try {
            bad.Call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for a prefix.
            EXPECT_EQ(std::string(error.what()).rfind(bad.Argument, 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(world.ColliderCount(), 1u); // nothing half-created
}

// The grid must find exactly what testing every collider finds, in a busy world that keeps changing.
TEST(PhysicsWorld2DBroadPhase, GridAnswersMatchTestingEveryCollider) {
    // A fixed seed makes the generator produce the same sequence on each run, so a failing round
    // can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-5.0f, 65.0f);
    std::uniform_real_distribution<float> y(-5.0f, 105.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    PhysicsWorld2D world;
    std::vector<Collider2D> colliders;
    // One roll picks both shape and layer: below 0.7 a circle and below 0.8 a box, both on the
    // city layer, otherwise a U on the blocking layer. About one collider in ten starts disabled.
    const auto createRandom = [&] {
        const glm::vec2 at{x(random), y(random)};
        const float roll = unit(random);
        ColliderSettings2D settings = At(at, roll < 0.8f ? CityLayer : BlockingLayer, unit(random) * 6.28f,
                                         glm::vec2(0.5f + unit(random), 0.5f + unit(random)));
        settings.Enabled = unit(random) > 0.1f;
        if (roll < 0.7f) {
            return world.CreateCircle({{0, 0}, 0.3f}, settings);
        }
        if (roll < 0.8f) {
            return world.CreateBox({{0.2f + unit(random), 0.2f + 3.0f * unit(random)}, {0, 0}, 0.3f},
                                   settings);
        }
        const float size = 2.0f + 10.0f * unit(random);
        PolygonShape2D u = UShape();
        // The U is 3 wide, so dividing by 3 makes size, between 2 and 12, its new width before the
        // random placement scale.
        for (auto& v : u.Paths[0]) {
            v *= size / 3.0f;
        }
        return world.CreatePolygon(u, settings);
    };
    for (int i = 0; i < 400; ++i) {
        colliders.push_back(createRandom());
    }
    std::vector<RaycastHit2D> withGrid, everyCollider;
    // Compares distances exactly, without a tolerance: the grid may only choose which colliders
    // are tested, so the numbers for a hit must be identical, and in the same order.
    const auto same = [](const std::vector<RaycastHit2D>& a, const std::vector<RaycastHit2D>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].Collider != b[i].Collider || a[i].Distance != b[i].Distance) {
                return false;
            }
        }
        return true;
    };
    int mismatches = 0;
    std::size_t hitsSeen = 0;
    for (int round = 0; round < 3000; ++round) {
        // Happens 30 times in 3000 rounds. Each time 7 picks are destroyed and replaced and 13 are
        // moved. The new handle overwrites the destroyed one, so the list never holds a dead
        // handle for SetPosition to throw on.
        if (round % 100 == 99) { // move, destroy and create some between queries
            for (int k = 0; k < 20; ++k) {
                const std::size_t pick = random() % colliders.size();
                if (k % 3 == 0) {
                    world.Destroy(colliders[pick]);
                    colliders[pick] = createRandom();
                } else {
                    world.SetPosition(colliders[pick], {x(random), y(random)});
                }
            }
        }
        const glm::vec2 from{x(random), y(random)};
        // About half the casts cross the world between random points; the rest stay within 4 units
        // on each axis, to cover short casts as well.
        const glm::vec2 to = unit(random) < 0.5f
                                 ? glm::vec2(x(random), y(random))
                                 : from + glm::vec2(unit(random) - 0.5f, unit(random) - 0.5f) * 8.0f;
        // Even rounds are line casts; odd rounds are circle casts with a radius from 0.25 to 1.25.
        const float radius = round % 2 == 0 ? 0.0f : 0.25f + unit(random);
        const std::uint32_t mask = round % 5 == 0 ? BlockingMask : CityMask | BlockingMask;
        for (const bool grid : {true, false}) {
            world.SetBroadPhaseEnabled(grid);
            auto& out = grid ? withGrid : everyCollider;
            if (radius == 0.0f) {
                world.LineCast(from, to, mask, out);
            } else {
                world.CircleCast(from, radius, to - from, glm::distance(from, to), mask, out);
            }
        }
        hitsSeen += everyCollider.size();
        if (!same(withGrid, everyCollider)) {
            ++mismatches;
            ADD_FAILURE() << "cast " << round << " from (" << from.x << ", " << from.y << ") to (" << to.x
                          << ", " << to.y << ") radius " << radius << ": grid " << withGrid.size()
                          << " hits, every collider " << everyCollider.size();
        }
        world.SetBroadPhaseEnabled(true);
        // Uses the same radius, so on even rounds this is an overlap test with radius 0. Only the
        // number of colliders found is compared here.
        const auto gridOverlap = world.OverlapCircle(from, radius, mask);
        world.SetBroadPhaseEnabled(false);
        const auto allOverlap = world.OverlapCircle(from, radius, mask);
        EXPECT_EQ(gridOverlap.size(), allOverlap.size()) << "overlap " << round;
        // Stops at the sixth mismatch, so a broken grid does not flood the output with thousands
        // of failures.
        if (mismatches > 5) {
            break;
        }
    }
    EXPECT_GT(hitsSeen, 3000u); // the scene is busy enough for the comparison to mean something
}

} // namespace
} // namespace wf
