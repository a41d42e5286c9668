/*
 * Checks the function that turns an anchor, a pointer position and two distances into a joystick
 * vector. The vector points from the anchor to the pointer, and its length grows from 0 at the
 * minimum distance to 1 at the maximum. One parameterised test runs the whole table against the
 * same anchor.
 */
#include "framework/modules/input/JoystickDeflection.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace wf {
namespace {

// Names a table's case after its `name`.
constexpr auto CaseName = [](const auto& caseInfo) { return std::string(caseInfo.param.name); };

struct DeflectionCase {
    const char* name;
    glm::vec2 pointer; // the anchor is at (100, 200)
    float minDistance;
    float maxDistance;
    glm::vec2 expected;
};

class JoystickDeflectionTest : public ::testing::TestWithParam<DeflectionCase> {};

TEST_P(JoystickDeflectionTest, FollowsTheDeadZoneAndTheFullDeflection) {
    const DeflectionCase& c = GetParam();
    const glm::vec2 d = JoystickDeflection({100.0f, 200.0f}, c.pointer, c.minDistance, c.maxDistance);
    // With the pointer on the anchor there is no direction, and normalising a zero vector would
    // give NaN; zero is expected instead.
    EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y));
    EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
}

// HalfWayDiagonal is (48, 64) from the anchor, a length of 80: (80 - 10) / (150 - 10) = 0.5, times
// the direction (0.6, 0.8), gives (0.3, 0.4). With equal distances that division would be by zero,
// so beyond them the deflection is full.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickDeflectionTest,
    ::testing::Values(DeflectionCase{"JustInsideTheDeadZone", {109.99f, 200.0f}, 10, 150, {0, 0}},
                      DeflectionCase{"AtTheDeadZonesEdge", {110.0f, 200.0f}, 10, 150, {0, 0}},
                      DeflectionCase{"HalfWayLeft", {20.0f, 200.0f}, 10, 150, {-0.5f, 0}},
                      DeflectionCase{
                          "HalfWayDiagonal", {100.0f + 48.0f, 200.0f + 64.0f}, 10, 150, {0.3f, 0.4f}},
                      DeflectionCase{"AtFullDeflection", {100.0f, 50.0f}, 10, 150, {0, -1}},
                      DeflectionCase{"BeyondFullIsStillOne", {100.0f, 900.0f}, 10, 150, {0, 1}},
                      DeflectionCase{"OnePixelMaximum", {100.5f, 200.0f}, 0, 1, {0.5f, 0}},
                      DeflectionCase{"OnTheAnchorWithoutDeadZone", {100.0f, 200.0f}, 0, 150, {0, 0}},
                      DeflectionCase{"MaximumNotAboveMinimum", {100.0f, 230.0f}, 20, 20, {0, 1}}),
    CaseName);

} // namespace
} // namespace wf
