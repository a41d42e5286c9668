#include "platform/render/components/SceneRenderer.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/InstancedMeshRenderer.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/PolygonRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Font.h"
#include "platform/text/FontSet.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace wf {
namespace {

class SceneRendererTest : public testing::Test {
protected:
    SceneRendererTest() : engine(std::make_unique<HeadlessBackend>()), renderer(device), scenes(renderer) {
        camera.SetScreenSize({1080, 1920});
    }

    Scene& Active() { return engine.Scenes().ActiveScene(); }
    void Draw() { scenes.Render(engine.Scenes(), camera); }
    std::vector<RecordedCall> CallsOf(DrawKind kind) const {
        std::vector<RecordedCall> out;
        std::copy_if(device.Calls().begin(), device.Calls().end(), std::back_inserter(out),
                     [kind](const RecordedCall& c) { return c.Kind == kind; });
        return out;
    }

    Engine engine;
    RecordingRenderDevice device;
    Renderer renderer;
    SceneRenderer scenes;
    OrthographicCamera camera;
};

TEST_F(SceneRendererTest, OnlyActiveAndEnabledRenderersAreDrawn) {
    Active().CreateObject("shown").AddBehaviour<SpriteRenderer>();
    Active().CreateObject("switched off").AddBehaviour<SpriteRenderer>();
    Active().CreateObject("disabled").AddBehaviour<SpriteRenderer>().SetEnabled(false);
    SceneObject& parent = Active().CreateObject("inactive parent");
    parent.CreateChild("child").AddBehaviour<SpriteRenderer>();
    SceneObject& shownChild = Active().CreateObject("active parent").CreateChild("child");
    shownChild.AddBehaviour<SpriteRenderer>();
    engine.RunFrame();
    for (SceneObject* root : Active().RootObjects())
        if (root->Name() == "switched off")
            root->SetActive(false);
    parent.SetActive(false);
    Draw();
    EXPECT_EQ(scenes.LastSubmitted(), 2);
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].ItemCount, 2u);

    parent.SetActive(true); // back on: its child draws again
    Draw();
    EXPECT_EQ(scenes.LastSubmitted(), 3);
}

TEST_F(SceneRendererTest, EveryKindOfRendererSubmitsAndPassesComeLast) {
    SceneObject& area = Active().CreateObject("area");
    auto& polygon = area.AddBehaviour<PolygonRenderer>();
    const std::vector<glm::vec2> points = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    polygon.SetPoints(points);
    polygon.ShowOutline = true;
    area.GetTransform().SetLocalPosition({0, 0, 1});

    auto& cars = Active().CreateObject("cars").AddBehaviour<InstancedMeshRenderer>();
    cars.Matrices.resize(2000, glm::mat4(1.0f));
    cars.Count = 1500;
    auto& line = Active().CreateObject("preview").AddBehaviour<LineRenderer>();
    const std::vector<glm::vec3> linePoints = {{0, 0, -1}, {2, 2, -1}};
    line.SetPositions(linePoints);
    int uiCalls = 0;
    scenes.AddPass([&](RenderContext& context) {
        ++uiCalls;
        context.Render.Ui().AddQuad(0, {0, 0}, {10, 10}, FullUv, glm::vec4(1.0f));
    });
    engine.RunFrame();
    Draw();

    std::vector<DrawKind> kinds;
    for (const RecordedCall& c : device.Calls())
        kinds.push_back(c.Kind);
    const std::vector<DrawKind> expected = {DrawKind::Polygon,   DrawKind::Outline, DrawKind::Instanced,
                                            DrawKind::Instanced, DrawKind::Line,    DrawKind::UiImage};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(device.Calls()[2].InstanceCount + device.Calls()[3].InstanceCount, 1500u);
    EXPECT_EQ(uiCalls, 1);
}

TEST_F(SceneRendererTest, OutlineAndLocalLineFollowTheirTransform) {
    SceneObject& object = Active().CreateObject("area");
    auto& polygon = object.AddBehaviour<PolygonRenderer>();
    const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    polygon.SetPoints(square);
    polygon.ShowFill = false;
    polygon.ShowOutline = true;
    auto& line = object.AddBehaviour<LineRenderer>();
    line.SetUseWorldSpace(false);
    const std::vector<glm::vec3> segment = {{0, 0, 0}, {1, 0, 0}};
    line.SetPositions(segment);
    engine.RunFrame();

    auto xRange = [&](DrawKind kind) {
        std::vector<Vertex> v = device.CallVertices(CallsOf(kind).at(0));
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex& x : v) {
            lo = std::min(lo, x.Position.x);
            hi = std::max(hi, x.Position.x);
        }
        return std::pair{lo, hi};
    };
    Draw();
    auto before = xRange(DrawKind::Outline);
    auto lineBefore = xRange(DrawKind::Line);
    object.GetTransform().SetLocalPosition({2, 0, 0}); // still in view
    Draw();
    EXPECT_NEAR(xRange(DrawKind::Outline).first, before.first + 2.0f, 1e-4f);
    EXPECT_NEAR(xRange(DrawKind::Line).second, lineBefore.second + 2.0f, 1e-4f);
}

TEST_F(SceneRendererTest, DegeneratePolygonIsReportedWithItsObject) {
    LogCapture log;
    auto& polygon = Active().CreateObject("flat area").AddBehaviour<PolygonRenderer>();
    const std::vector<glm::vec2> flat = {{0, 0}, {1, 0}, {2, 0}};
    polygon.SetPoints(flat);
    EXPECT_TRUE(log.Contains("[PolygonRenderer]: polygon of 3 points is degenerate"));
    engine.RunFrame();
    Draw();
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(SceneRendererTest, WorldTextIsLaidOutOnceAndDrawnFromTheGlyphTexture) {
    std::unique_ptr<Font> font = Font::Load(FontPaths::System().Regular);
    ASSERT_TRUE(font->IsLoaded());
    auto& label = Active().CreateObject("income").AddBehaviour<TextRenderer>();
    label.SetFont(font.get());
    label.SetText("+25");
    label.Color = {1, 1, 0, 1};
    engine.RunFrame();
    Draw();
    ASSERT_EQ(CallsOf(DrawKind::Text).size(), 1u);
    RecordedCall first = CallsOf(DrawKind::Text)[0];
    EXPECT_EQ(first.VertexCount, 12u); // three glyphs with ink
    EXPECT_NE(first.Texture, device.WhiteTexture());
    EXPECT_GT(label.WorldSize().x, 0.0f);
    // Every glyph vertex is tinted yellow (premultiplied, no blue).
    for (const Vertex& v : device.CallVertices(first))
        EXPECT_EQ(v.Color, PackColor({1, 1, 0, 1}));

    label.SetText("+1250");
    Draw();
    EXPECT_EQ(CallsOf(DrawKind::Text).at(0).VertexCount, 20u);
    EXPECT_EQ(device.Texture(CallsOf(DrawKind::Text)[0].Texture).Alive, true);
}

} // namespace
} // namespace wf
