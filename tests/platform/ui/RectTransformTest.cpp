#include "UiTestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wf {
namespace {

// A mismatch is reported at these lines rather than the caller's, so what has to name the corner
// or offset that was off.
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
    // Worked for the first case: the anchors span the whole 400 x 200 panel, the size delta
    // shrinks that to 360 x 140, and the centre moves from (640, 910) to (630, 900), giving (450,
    // 830) to (810, 970). Where both anchors are equal the span is zero and the size delta is the
    // size itself.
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
    // With the pivot off centre and different on each axis, an offset that ignored the pivot or
    // swapped the axes would show.
    rt.SetPivot({0.25f, 0.75f});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectNear(rt.OffsetMin(), {10, 20}, "offset min");
    ExpectNear(rt.OffsetMax(), {-30, -40}, "offset max");
    // Moving the lower-left corner has to resize the strip, not shift it: the upper-right stays at
    // (1080 - 30, 1920 - 40) = (1050, 1880).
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
    // The panel is centred on x = 540, so its right edge moves from 740 to 840 while its top stays
    // at 960 + 100 = 1060.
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
        // The badge is sized in layout units, so its pixels follow the scale: at 0.5 it covers 50
        // x 25 and its lower-left corner is (490, 935).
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

// A small UI on a 720 x 1600 screen (so the scaler's factor is not 1): a back canvas with a panel
// holding a stretched child with a corner badge, a hidden element with a kid, a plain object
// (no rect transform) holding an element, and a second panel; a front canvas with a card and its
// label; and, outside every canvas, a world label its owner placed by hand.
struct PlacedUi {
    test::UiScene ui{{720, 1600}};
    SceneObject& back = ui.AddCanvas("back");
    SceneObject& front = ui.AddCanvas("front", 1);
    SceneObject& panel = test::UiScene::AddElement(back, "panel", {400, 200}, {100, -50});
    SceneObject& child = test::UiScene::AddStretched(panel, "child");
    SceneObject& corner = Corner(child, "corner");
    SceneObject& hidden = Corner(panel, "hidden");
    SceneObject& hiddenKid = Corner(hidden, "hiddenKid");
    SceneObject& plain = panel.CreateChild("plain");
    SceneObject& inPlain = Corner(plain, "inPlain");
    SceneObject& other = test::UiScene::AddElement(back, "other", {100, 100}, {-200, 300});
    SceneObject& card = test::UiScene::AddElement(front, "card", {300, 300});
    SceneObject& label = Corner(card, "label");
    SceneObject& world = ui.engine.Scenes().ActiveScene().CreateObject("world");

    PlacedUi() {
        hidden.SetActive(false);
        RectTransform::Of(world);
    }
    // The world label resized, then put where its owner wants it.
    void PlaceWorldLabel() {
        RectTransform::Of(world).Place({0.5f, 0.5f}, {50, 20});
        world.GetTransform().SetLocalPosition({5, 5, 0});
    }
    static SceneObject& Corner(SceneObject& parent, const char* name) {
        SceneObject& o = parent.CreateChild(name);
        RectTransform::Of(o).Place({1, 1}, {20, 20});
        return o;
    }
    // Where every shown element of the canvases is on the screen: corners, by name.
    std::vector<std::string> Placed() {
        std::vector<std::string> out;
        for (SceneObject* canvas : {&back, &front}) {
            canvas->Walk(false, [&out](const SceneObject& o) {
                if (RectTransform* r = o.GetBehaviour<RectTransform>()) {
                    auto c = r->ScreenCorners();
                    out.push_back(fmt::format("{} ({:.2f}, {:.2f}) ({:.2f}, {:.2f})", o.Name(), c[0].x,
                                              c[0].y, c[2].x, c[2].y));
                }
                return true;
            });
        }
        return out;
    }
    // Every shown element placed from its rectangle, whatever was marked: what a layout that
    // walks the whole tree gives.
    void PlaceEverything() {
        for (SceneObject* canvas : {&back, &front}) {
            canvas->Walk(false, [](const SceneObject& o) {
                if (RectTransform* r = o.GetBehaviour<RectTransform>()) {
                    r->ApplyLayout();
                }
                return true;
            });
        }
    }
    HeadlessBackend& Backend() { return static_cast<HeadlessBackend&>(ui.engine.GetBackend()); }
};

// Each change, made between two frames, must have moved what it moves by the end of the next
// frame: the canvases place only what was marked, so a change that marks too little leaves an
// element where it was, unlike a layout of the whole tree.
TEST(RectTransformTest, EveryChangeIsPlacedByTheNextFrame) {
    struct Case {
        const char* name;
        void (*change)(PlacedUi&);
    };
    const Case cases[] = {
        {"the panel resized",
         [](PlacedUi& u) {
             RectTransform::Of(u.panel).SetSizeDelta({600, 300});
         }},
        {"the panel stretched by its anchors",
         [](PlacedUi& u) {
             RectTransform::Of(u.panel).SetAnchors({0, 0}, {1, 1});
         }},
        {"the panel's pivot at its corner",
         [](PlacedUi& u) {
             RectTransform::Of(u.panel).SetPivot({0, 0});
         }},
        {"the panel moved",
         [](PlacedUi& u) {
             RectTransform::Of(u.panel).SetAnchoredPosition({-50, 80});
         }},
        {"the child's lower corner moved in",
         [](PlacedUi& u) {
             RectTransform::Of(u.child).SetOffsetMin({40, 30});
         }},
        {"a hidden element shown after its parent resized while it was off",
         [](PlacedUi& u) {
             RectTransform::Of(u.panel).SetSizeDelta({500, 100});
             u.ui.engine.RunFrame();
             u.hidden.SetActive(true);
         }},
        {"an element moved under another parent",
         [](PlacedUi& u) { u.corner.GetTransform().SetParent(&u.other.GetTransform(), false); }},
        {"a plain object given a rect transform",
         [](PlacedUi& u) {
             RectTransform::Of(u.plain).Place({0, 0}, {80, 80});
         }},
        {"the screen turned",
         [](PlacedUi& u) {
             u.Backend().SetScreenSize({1600, 720});
         }},
        {"the scaler matching the width only",
         [](PlacedUi& u) { u.back.GetBehaviour<CanvasScaler>()->MatchWidthOrHeight = 0.0f; }},
        {"a card resized while its canvas was off, a frame drawn, and the canvas on",
         [](PlacedUi& u) {
             u.front.GetBehaviour<Canvas>()->SetEnabled(false);
             RectTransform::Of(u.card).SetSizeDelta({500, 100});
             u.ui.engine.RunFrame();
             u.front.GetBehaviour<Canvas>()->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlacedUi u;
        u.ui.engine.RunFrame();
        const std::vector<std::string> before = u.Placed();
        u.PlaceWorldLabel();
        c.change(u);
        u.ui.engine.RunFrame();
        const std::vector<std::string> placed = u.Placed();
        u.PlaceEverything();
        const std::vector<std::string> whole = u.Placed();
        EXPECT_EQ(placed, whole);
        EXPECT_NE(before, whole) << "the change moved nothing, so it shows no missed mark";
        // An element under no canvas is placed by its owner, never by a canvas.
        EXPECT_EQ(u.world.GetTransform().LocalPosition(), glm::vec3(5, 5, 0));
    }
}

// A zero width makes a ratio of 0, which has no finite logarithm to blend, so an exception is
// expected instead of a scale.
TEST(RectTransformTest, ScalerRejectsAnEmptyScreen) {
    CanvasScaler scaler;
    EXPECT_THROW(scaler.ScaleFactorFor({0, 1920}), std::invalid_argument);
}

} // namespace
} // namespace wf
