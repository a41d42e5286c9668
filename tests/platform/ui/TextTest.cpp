/*
 * Checks label wrapping, alignment, redrawing after a text change and glyph size under canvas
 * scaling. The fixture hangs labels on a headless canvas, renders the scene into a recording
 * device, and the tests then read either the label's own layout figures or the vertices of the
 * recorded text draws. Both are read after a Draw, which calls the scene renderer directly instead
 * of running an engine frame.
 */
#include "platform/ui/Text.h"

#include "UiTestSupport.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/text/FontSet.h"
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace wf {
namespace {

class TextTest : public testing::Test {
protected:
    TextTest() : renderer(device), scenes(renderer), ui(scenes), canvas(scene.AddCanvas("canvas")) {
        camera.SetScreenSize({1080, 1920});
    }

    Text& AddLabel(const std::string& text, glm::vec2 size) {
        Text& label = test::UiScene::AddElement(canvas, "label", size).AddBehaviour<Text>();
        label.SetFont(&fonts.Regular());
        label.SetText(text);
        return label;
    }
    // Screen x range of the glyphs drawn in the last frame.
    std::pair<float, float> InkX() {
        // The range starts inverted so that the first vertex replaces both ends; with no text call
        // recorded it stays (1e9, -1e9). Labels drawn together give one merged range.
        float lo = 1e9f, hi = -1e9f;
        for (const RecordedCall& call : device.Calls()) {
            if (call.Kind != DrawKind::UiText) {
                continue;
            }
            for (const Vertex& v : device.CallVertices(call)) {
                lo = std::min(lo, v.Position.x);
                hi = std::max(hi, v.Position.x);
            }
        }
        return {lo, hi};
    }
    void Draw() { scenes.Render(scene.engine.Scenes(), camera); }

    // Declared before the scene so that it is destroyed after it: labels are handed a pointer to
    // one of these fonts.
    FontSet fonts;
    test::UiScene scene;
    // Declaration order matters here: the renderer is built on the device, the scene renderer on
    // the renderer, and the UI renderer on the scene renderer.
    RecordingRenderDevice device;
    Renderer renderer;
    SceneRenderer scenes;
    UiRenderer ui;
    OrthographicCamera camera;
    SceneObject& canvas;
};

TEST_F(TextTest, WrapsInsideItsRectangleOnlyWhenAsked) {
    Text& label = AddLabel("Connect every city of the continent", {300, 400});
    Draw();
    EXPECT_GT(label.LineCount(), 1);
    EXPECT_LE(label.LaidOutSize().x, 300.0f);
    auto [lo, hi] = InkX();
    // Centred on a 1080-wide screen at scale 1, the 300-unit label spans 390 to 690.
    EXPECT_GE(lo, 540.0f - 150.0f);
    EXPECT_LE(hi, 540.0f + 150.0f);

    // Assigned directly, with no call to tell the label, so the next Draw has to pick the change
    // up.
    label.Wrap = false;
    Draw();
    EXPECT_EQ(label.LineCount(), 1);
    EXPECT_GT(label.LaidOutSize().x, 300.0f);
}

TEST_F(TextTest, AlignsWithinItsRectangle) {
    struct Case {
        TextAlign align;
        bool wrap;
    };
    const Case cases[] = {{TextAlign::Left, true},
                          {TextAlign::Right, true},
                          {TextAlign::Center, false},
                          {TextAlign::Right, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << int(c.align) << (c.wrap ? " wrapped" : " unwrapped"));
        Text& label = AddLabel("Upgrade", {600, 100});
        label.Align = c.align;
        label.Wrap = c.wrap;
        Draw();
        auto [lo, hi] = InkX();
        // The rectangle spans 240 to 840 on screen.
        switch (c.align) {
        case TextAlign::Left:
            EXPECT_NEAR(lo, 240.0f, 8.0f);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(hi, 840.0f, 8.0f);
            break;
        case TextAlign::Center:
            EXPECT_NEAR((lo + hi) * 0.5f, 540.0f, 8.0f);
            break;
        }
        // InkX does not tell labels apart, so this one must be gone before the next case measures
        // its own.
        SceneObject::Destroy(label.Object());
        scene.engine.RunFrame();
    }
}

// A label keeps its glyphs while nothing changes; a new text (a money counter's) is drawn in the
// next frame, and the old one again when it comes back.
TEST_F(TextTest, DrawsANewTextInTheNextFrame) {
    Text& label = AddLabel("1.7k", {800, 100});
    Draw();
    auto [lo, hi] = InkX();
    label.SetText("1 234 567");
    Draw();
    auto [longLo, longHi] = InkX();
    // Widths are compared, not positions, so the check does not depend on the label's alignment.
    EXPECT_GT(longHi - longLo, (hi - lo) * 1.5f);
    label.SetText("1.7k");
    Draw();
    auto [backLo, backHi] = InkX();
    EXPECT_FLOAT_EQ(backHi - backLo, hi - lo);
}

TEST_F(TextTest, RasterisesAtTheSizeOnScreen) {
    // On a half-size screen a 40-unit label is laid out with 20-pixel glyphs, then scaled back.
    static_cast<HeadlessBackend&>(scene.engine.GetBackend()).SetScreenSize({540, 960});
    Text& label = AddLabel("Gg", {400, 100});
    label.FontSize = 40;
    Draw();
    FontMetrics m = fonts.Regular().Metrics(20);
    // The scale is 540 / 1080 = 0.5, so the line height measured at 20 pixels is divided by 0.5 to
    // return to canvas units.
    EXPECT_NEAR(label.LaidOutSize().y, (m.Ascent - m.Descent) / 0.5f, 1.0f);
}

} // namespace
} // namespace wf
