#include "UiTestSupport.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// A 400 x 200 panel centred on the screen and moved by (100, -50): its screen rectangle is
// (440, 810) to (840, 1010). Each case lays a child out inside it.
TEST(RectTransformTest, ChildRectanglesFollowAnchorsPivotAndOffsets) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        glm::vec2 min, max; // expected on screen
    };
    const Case cases[] = {
        {"stretched with offsets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-10, -10},
         {-40, -60},
         {450, 830},
         {810, 970}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 60}, {790, 950}, {840, 1010}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 30}, {450, 815}, {830, 845}},
        {"pivot at lower-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 10}, {640, 910}, {650, 920}},
        {"pivot at centre, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {-100, 20},
         {20, 40},
         {530, 910},
         {550, 950}},
    };
    test::UiScene ui;
    SceneObject& canvas = ui.AddCanvas("canvas");
    SceneObject& panel = test::UiScene::AddElement(canvas, "panel", {400, 200}, {100, -50});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& child = panel.CreateChild(c.name);
        RectTransform& rt = RectTransform::Of(child);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        auto corners = rt.ScreenCorners();
        ExpectNear(corners[0], c.min, "min");
        ExpectNear(corners[2], c.max, "max");
        EXPECT_TRUE(rt.ContainsScreenPoint((c.min + c.max) * 0.5f));
        EXPECT_FALSE(rt.ContainsScreenPoint(c.max + glm::vec2(1.0f)));
    }
}

TEST(RectTransformTest, OffsetsMoveOneCornerOnly) {
    test::UiScene ui;
    SceneObject& canvas = ui.AddCanvas("canvas");
    RectTransform& rt = RectTransform::Of(canvas.CreateChild("strip"));
    rt.Stretch();
    rt.SetPivot({0.25f, 0.75f});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectNear(rt.OffsetMin(), {10, 20}, "offset min");
    ExpectNear(rt.OffsetMax(), {-30, -40}, "offset max");
    rt.SetOffsetMin({0, 0});
    ExpectNear(rt.OffsetMax(), {-30, -40}, "offset max kept");
    auto corners = rt.ScreenCorners();
    ExpectNear(corners[0], {0, 0}, "min");
    ExpectNear(corners[2], {1050, 1880}, "max");
}

TEST(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
    test::UiScene ui;
    SceneObject& canvas = ui.AddCanvas("canvas");
    SceneObject& panel = test::UiScene::AddElement(canvas, "panel", {400, 200});
    RectTransform& corner = RectTransform::Of(panel.CreateChild("corner"));
    corner.Place({1, 1}, {20, 20});
    RectTransform::Of(panel).SetSizeDelta({600, 200});
    ui.engine.RunFrame(); // the canvas lays its tree out every frame
    ExpectNear(corner.ScreenCorners()[2], {840, 1060}, "top-right of the wider panel");
}

// A layout made for 1080 x 1920 on other screens: the scale blends width and height equally in
// log space, a stretched element still covers the screen and a corner element keeps its corner.
TEST(RectTransformTest, ScalerKeepsTheLayoutOnOtherScreens) {
    struct Case {
        glm::ivec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f},      {{540, 960}, 0.5f},
        {{1080, 2340}, 1.103970f}, // a taller phone: sqrt(2340 / 1920)
        {{1440, 1920}, 1.154701f}, // a tablet: sqrt(1440 / 1080)
        {{1920, 1080}, 1.0f},      // landscape: the two ratios cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        test::UiScene ui(c.screen);
        SceneObject& canvas = ui.AddCanvas("canvas");
        EXPECT_NEAR(canvas.GetBehaviour<Canvas>()->ScaleFactor(), c.scale, 1e-4f);
        RectTransform& full = RectTransform::Of(test::UiScene::AddStretched(canvas, "full"));
        RectTransform& badge = RectTransform::Of(canvas.CreateChild("badge"));
        badge.Place({1, 1}, {100, 50});
        ui.engine.RunFrame();
        glm::vec2 screen(c.screen);
        ExpectNear(full.ScreenCorners()[0], {0, 0}, "full min");
        ExpectNear(full.ScreenCorners()[2], screen, "full max");
        ExpectNear(badge.ScreenCorners()[2], screen, "badge max");
        ExpectNear(badge.ScreenCorners()[0], screen - glm::vec2(100, 50) * c.scale, "badge min");
    }
}

// A stretched child of a 400 x 200 panel, its rectangle read (and kept) before each change: the
// change must reach the kept rectangle without a frame in between.
TEST(RectTransformTest, KeptRectanglesFollowEveryChangeTheyDependOn) {
    struct Case {
        const char* name;
        void (*change)(test::UiScene&, SceneObject& canvas, SceneObject& panel, SceneObject& child);
        glm::vec2 size; // the child's afterwards
    };
    const Case cases[] = {
        {"the panel resized",
         [](test::UiScene&, SceneObject&, SceneObject& panel, SceneObject&) {
             RectTransform::Of(panel).SetSizeDelta({300, 100});
         },
         {300, 100}},
        {"the panel stretched over the canvas",
         [](test::UiScene&, SceneObject&, SceneObject& panel, SceneObject&) {
             RectTransform::Of(panel).Stretch();
         },
         {1080, 1920}},
        {"the child moved under the canvas",
         [](test::UiScene&, SceneObject& canvas, SceneObject&, SceneObject& child) {
             child.GetTransform().SetParent(&canvas.GetTransform(), false);
         },
         {1080, 1920}},
        {"the screen rotated",
         [](test::UiScene& ui, SceneObject& canvas, SceneObject& panel, SceneObject& child) {
             RectTransform::Of(panel).Stretch();
             RectTransform::Of(child).Rect(); // kept on the old screen
             static_cast<HeadlessBackend&>(ui.engine.GetBackend()).SetScreenSize({1920, 1080});
             (void)canvas;
         },
         {1920, 1080}},
        {"the canvas's scaler matching the width only",
         [](test::UiScene& ui, SceneObject& canvas, SceneObject& panel, SceneObject& child) {
             static_cast<HeadlessBackend&>(ui.engine.GetBackend()).SetScreenSize({540, 1920});
             RectTransform::Of(panel).Stretch();
             RectTransform::Of(child).Rect(); // kept at the blended scale
             canvas.GetBehaviour<CanvasScaler>()->MatchWidthOrHeight = 0.0f;
         },
         {1080, 3840}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::UiScene ui;
        SceneObject& canvas = ui.AddCanvas("canvas");
        SceneObject& panel = test::UiScene::AddElement(canvas, "panel", {400, 200});
        SceneObject& child = test::UiScene::AddStretched(panel, "child");
        ExpectNear(RectTransform::Of(child).Size(), {400, 200}, "before");
        c.change(ui, canvas, panel, child);
        // The scaler says nothing when changed: its root canvas reads it when next asked.
        RectTransform::Of(canvas).Rect();
        ExpectNear(RectTransform::Of(child).Size(), c.size, "after");
    }
}

TEST(RectTransformTest, ScalerRejectsAnEmptyScreen) {
    CanvasScaler scaler;
    EXPECT_THROW(scaler.ScaleFactorFor({0, 1920}), std::invalid_argument);
}

} // namespace
} // namespace wf
