/*
 * Checks an orthographic camera's conversions between screen, viewport and world, its visible
 * rectangle and its view-projection matrix, against each other and against values worked out from
 * the inputs. The same table of positions, sizes and screens feeds the first three tests. The
 * orthographic size is half the height of the view, and the width follows from the screen's aspect
 * ratio. The last test checks that sizes which are not positive are refused.
 */
#include "platform/render/OrthographicCamera.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

struct CameraCase {
    glm::vec3 Position;
    float Size;
    glm::ivec2 Screen;
};

OrthographicCamera Make(const CameraCase& c) {
    OrthographicCamera camera;
    camera.Position = c.Position;
    camera.SetOrthographicSize(c.Size);
    camera.SetScreenSize(c.Screen);
    return camera;
}

const std::vector<CameraCase> Cameras = {
    {{0, 0, -10}, 5.0f, {540, 960}},
    {{12.5f, -3.0f, -10}, 7.0f, {1080, 1920}},
    {{-100, 40, -10}, 1.5f, {1920, 1080}}, // landscape
    {{0.25f, 0.75f, -10}, 14.0f, {333, 777}},
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(OrthographicCameraTest, ScreenAndWorldConversionsRoundTrip) {
    for (const CameraCase& c : Cameras) {
        OrthographicCamera camera = Make(c);
        SCOPED_TRACE(testing::Message()
                     << "size " << c.Size << " screen " << c.Screen.x << "x" << c.Screen.y);
        // The points are two opposite corners, one at a fraction of a pixel and one at depth zero,
        // which is the camera's own plane.
        for (glm::vec3 screen :
             {glm::vec3(0, 0, 10), glm::vec3(c.Screen.x, c.Screen.y, 10),
              glm::vec3(17.5f, c.Screen.y - 3.0f, 4), glm::vec3(c.Screen.x / 2.0f, 1, 0)}) {
            glm::vec3 world = camera.ScreenToWorldPoint(screen);
            // Pixel values run into the thousands, where floats are coarser, so this tolerance is
            // wider than the one for world units below.
            ExpectNear(camera.WorldToScreenPoint(world), screen, 1e-3f);
            ExpectNear(camera.ViewportToWorldPoint(camera.ScreenToViewportPoint(screen)), world, 1e-4f);
        }
    }
}

TEST(OrthographicCameraTest, ScreenCornersAreTheVisibleRectangle) {
    for (const CameraCase& c : Cameras) {
        OrthographicCamera camera = Make(c);
        float aspect = float(c.Screen.x) / float(c.Screen.y);
        ViewRect rect = camera.VisibleRect();
        // For the landscape row this is -100 - 1.5 * 1920 / 1080, about -102.67.
        EXPECT_NEAR(rect.Min.x, c.Position.x - c.Size * aspect, 1e-4f);
        EXPECT_NEAR(rect.Max.y, c.Position.y + c.Size, 1e-4f);
        EXPECT_NEAR(rect.Size().y, 2.0f * c.Size, 1e-4f);
        // Bottom-left pixel corner is the rectangle's minimum; the centre of the screen is the camera.
        ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {rect.Min, c.Position.z + 10}, 1e-4f);
        ExpectNear(camera.ScreenToWorldPoint({c.Screen.x, c.Screen.y, 10}), {rect.Max, c.Position.z + 10},
                   1e-3f);
        ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 10}),
                   {c.Position.x, c.Position.y, c.Position.z + 10}, 1e-4f);
        // Both corners belong to the rectangle. The step of 0.001 used below is well above float
        // rounding at coordinates near 100, so that point really is outside.
        EXPECT_TRUE(rect.Contains(rect.Min));
        EXPECT_TRUE(rect.Contains(rect.Max));
        EXPECT_FALSE(rect.Contains(rect.Max + glm::vec2(1e-3f, 0.0f)));
    }
}

TEST(OrthographicCameraTest, ViewProjectionMapsTheVisibleRectangleToClipSpace) {
    for (const CameraCase& c : Cameras) {
        OrthographicCamera camera = Make(c);
        ViewRect rect = camera.VisibleRect();
        glm::mat4 vp = camera.ViewProjection();
        // An orthographic projection leaves w at 1, so the clip coordinates can be compared
        // without dividing.
        glm::vec4 lo = vp * glm::vec4(rect.Min, 0.0f, 1.0f);
        glm::vec4 hi = vp * glm::vec4(rect.Max, 0.0f, 1.0f);
        EXPECT_NEAR(lo.x, -1.0f, 1e-4f);
        EXPECT_NEAR(lo.y, -1.0f, 1e-4f);
        EXPECT_NEAR(hi.x, 1.0f, 1e-4f);
        EXPECT_NEAR(hi.y, 1.0f, 1e-4f);
        // The map plane and things a little behind it are between the clip planes.
        for (float z : {-9.0f, 0.0f, 0.5f, 100.0f}) {
            float clipZ = (vp * glm::vec4(rect.Center(), z, 1.0f)).z;
            EXPECT_GT(clipZ, -1.0f) << "z " << z;
            EXPECT_LT(clipZ, 1.0f) << "z " << z;
        }
        // Behind the camera is clipped.
        EXPECT_LT((vp * glm::vec4(rect.Center(), c.Position.z - 1.0f, 1.0f)).z, -1.0f);
    }
}

TEST(OrthographicCameraTest, RejectsSizesThatAreNotPositive) {
    OrthographicCamera camera;
    EXPECT_THROW(camera.SetOrthographicSize(0.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetOrthographicSize(-1.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetScreenSize({0, 960}), std::invalid_argument);
    // The refused calls leave the default size of 5 unchanged.
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f);
}

} // namespace
} // namespace wf
