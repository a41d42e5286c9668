/*
 * Builds small scenes in a headless engine, draws them through SceneRenderer, and checks the calls
 * that reach a recording device. The tests put objects in the active scene, run a frame, call Draw
 * and then read the device's record, so data goes from components through the scene renderer and
 * Renderer to recorded calls and vertices. Between them they cover which renderers are submitted,
 * in what order, what the camera culls and how meshes are reused. Destroying something takes
 * effect only at the end of a frame, so a test that destroys must run another frame before it
 * looks at the result.
 */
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
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace wf {
namespace {

// Members are built in the order they are declared: renderer takes device and scenes takes
// renderer, so these three must keep their relative order.
class SceneRendererTest : public testing::Test {
protected:
    SceneRendererTest() : engine(std::make_unique<HeadlessBackend>()), renderer(device), scenes(renderer) {
        // The culling test depends on the view this gives: it takes in what stands near the origin
        // but leaves out objects around x 40.
        camera.SetScreenSize({1080, 1920});
    }

    Scene& Active() { return engine.Scenes().ActiveScene(); }
    // The device's record covers the latest draw only: a test that draws twice still finds one
    // polygon call. Anything to be compared across draws has to be copied out first.
    void Draw() { scenes.Render(engine.Scenes(), camera); }
    // Returns copies in the order they were issued, so a result stays usable after the next Draw.
    // Callers that use at(0) get an exception, not undefined behaviour, when no call of that kind
    // was made.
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

// Five sprites, three of them kept out in different ways: their own object is inactive, the
// renderer is disabled, or a parent is inactive. The two left share one batch, hence a single call
// with two items.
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
    polygon.SetShowOutline(true);
    // Depth decides the order expected below: the area at z 1 is drawn first, the instances at z 0
    // next and the line at z -1 after them.
    area.GetTransform().SetLocalPosition({0, 0, 1});

    auto& cars = Active().CreateObject("cars").AddBehaviour<InstancedMeshRenderer>();
    cars.Matrices.resize(2000, glm::mat4(1.0f));
    // Count, not the size of Matrices, says how many are drawn: 1500 of the 2000 here.
    cars.Count = 1500;
    auto& line = Active().CreateObject("preview").AddBehaviour<LineRenderer>();
    const std::vector<glm::vec3> linePoints = {{0, 0, -1}, {2, 2, -1}};
    line.SetPositions(linePoints);
    int uiCalls = 0;
    // The pass is registered once and runs once per Draw. Its quad must come after the scene's own
    // calls, whatever their depth.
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
    // The batch is split over two calls, and the sum shows that no instance is lost or drawn twice
    // at the split. How many go in each call is left open.
    EXPECT_EQ(device.Calls()[2].InstanceCount + device.Calls()[3].InstanceCount, 1500u);
    EXPECT_EQ(uiCalls, 1);
}

TEST_F(SceneRendererTest, OutlineAndLocalLineFollowTheirTransform) {
    SceneObject& object = Active().CreateObject("area");
    auto& polygon = object.AddBehaviour<PolygonRenderer>();
    const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    polygon.SetPoints(square);
    // With the fill off, the outline has to be drawn on its own account and not as a by-product of
    // the fill.
    polygon.ShowFill = false;
    polygon.SetShowOutline(true);
    auto& line = object.AddBehaviour<LineRenderer>();
    // The points are now in the object's space; in world space the line would stay put when the
    // object moves.
    line.SetUseWorldSpace(false);
    const std::vector<glm::vec3> segment = {{0, 0, 0}, {1, 0, 0}};
    line.SetPositions(segment);
    engine.RunFrame();

    // Finds the smallest and largest x among the vertices of the first call of a kind. Width makes
    // the drawn shape reach past its points, so the test compares ranges before and after the move
    // instead of expecting exact coordinates.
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
    // Three points on one line enclose no area, so there is no triangle to draw and the record
    // stays empty.
    const std::vector<glm::vec2> flat = {{0, 0}, {1, 0}, {2, 0}};
    polygon.SetPoints(flat);
    engine.RunFrame();
    Draw(); // the fill is triangulated when it is first drawn
    EXPECT_TRUE(log.Contains("[PolygonRenderer]: polygon of 3 points is degenerate"));
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(SceneRendererTest, WorldTextIsLaidOutOnceAndDrawnFromTheGlyphTexture) {
    std::unique_ptr<Font> font = Font::Load(FontPaths::System().Regular);
    ASSERT_TRUE(font->IsLoaded());
    auto& label = Active().CreateObject("income").AddBehaviour<TextRenderer>();
    // The label gets a plain pointer while the test keeps ownership, so the font has to live until
    // the last Draw.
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
    // Four vertices a glyph: "+25" gave 3 * 4 = 12, and "+1250" gives 5 * 4 = 20.
    EXPECT_EQ(CallsOf(DrawKind::Text).at(0).VertexCount, 20u);
    EXPECT_EQ(device.Texture(CallsOf(DrawKind::Text)[0].Texture).Alive, true);
}

} // namespace
} // namespace wf

namespace wf {
namespace {

// Off screen is not submitted; panned back into view, it is again. Renderers without bounds
// (instanced batches) are never culled.
TEST_F(SceneRendererTest, WhatLiesOffScreenIsNotSubmittedUntilTheCameraPansToIt) {
    SceneObject& far = Active().CreateObject("far");
    far.GetTransform().SetLocalPosition({40, 0, 0});
    auto& sprite = far.AddBehaviour<SpriteRenderer>();
    auto& area = far.AddBehaviour<PolygonRenderer>();
    const std::vector<glm::vec2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    area.SetPoints(square);
    // The object itself stays at the origin and only the points lie at x 38 to 42, so culling by
    // object position instead of bounds would wrongly keep this line at camera x 0.
    auto& line = Active().CreateObject("road").AddBehaviour<LineRenderer>();
    const std::vector<glm::vec3> road = {{38, 5, 0}, {42, 5, 0}};
    line.SetPositions(road);
    auto& cars = Active().CreateObject("cars").AddBehaviour<InstancedMeshRenderer>();
    cars.Matrices.assign(3, glm::translate(glm::mat4(1.0f), glm::vec3(40, 0, 0)));
    cars.Count = 3;
    engine.RunFrame();

    struct Case {
        float cameraX;
        int submitted, culled;
    };
    // At x 0 only the instanced batch is submitted, and the sprite, polygon and line are culled;
    // at x 40 all four go in. Returning to 0 shows that being seen once does not keep a renderer
    // submitted.
    for (const Case& c : {Case{0.0f, 1, 3}, Case{40.0f, 4, 0}, Case{0.0f, 1, 3}}) {
        camera.Position.x = c.cameraX;
        Draw();
        EXPECT_EQ(scenes.LastSubmitted(), c.submitted) << "camera at x " << c.cameraX;
        EXPECT_EQ(scenes.LastCulled(), c.culled) << "camera at x " << c.cameraX;
        EXPECT_EQ(CallsOf(DrawKind::Polygon).size(), c.culled == 0 ? 1u : 0u);
        EXPECT_EQ(CallsOf(DrawKind::Instanced).size(), 1u);
    }
    // A sprite that grew into the view is drawn even though its object did not move.
    camera.Position.x = 0.0f;
    // Half of 80 is 40, so a sprite centred on x 40 now reaches back to x 0, the middle of the
    // view.
    sprite.SetSize(glm::vec2(80.0f));
    Draw();
    EXPECT_EQ(CallsOf(DrawKind::Sprite).size(), 1u);
}

// The renderers are walked in hierarchy order, as a walk of every object would
// meet them, whatever order they were enabled in and after objects move in the hierarchy. Draw
// items tie at the same z and order, so the submission order is the draw order.
TEST_F(SceneRendererTest, RenderersAreSubmittedInHierarchyOrder) {
    SceneObject& a = Active().CreateObject("a");
    SceneObject& b = Active().CreateObject("b");
    SceneObject& a1 = a.CreateChild("a1");
    SceneObject& a2 = a.CreateChild("a2");
    // Tags a sprite through its red channel, so that its place in the draw order can be read back
    // from the vertices.
    auto mark = [](SceneObject& o, float x) {
        auto& s = o.AddBehaviour<SpriteRenderer>();
        s.Color = {x, 1, 1, 1};
        return &s;
    };
    SpriteRenderer* sb = mark(b, 0.1f);
    mark(a2, 0.2f);
    mark(a1, 0.3f);
    SpriteRenderer* sa = mark(a, 0.4f);
    sa->SetEnabled(false);
    engine.RunFrame();
    // Reads one vertex in six, as each sprite has six, and looks only at the first call, so the
    // sprites must share one batch. Rounding to tenths removes the error left by packing the
    // colour, which lets the floats be compared exactly.
    auto drawnOrder = [&] {
        Draw();
        std::vector<float> reds;
        const std::vector<Vertex> v = device.CallVertices(device.Calls().at(0));
        for (std::size_t i = 0; i < v.size(); i += 6)
            reds.push_back(std::round(UnpackColor(v[i].Color).r * 10.0f) / 10.0f);
        return reds;
    };
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.3f, 0.2f, 0.1f}));
    sa->SetEnabled(true); // enabled last, drawn first: its object comes first
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f}));
    a2.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
    // The hierarchy changes but the order does not: b now follows a1 as its child, where before it
    // followed as the next root.
    b.GetTransform().SetParent(&a1.GetTransform());
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
    a1.GetTransform().SetParent(nullptr); // a1 and b become the last root
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
    // The roots are now a, a1 with b below it, and a2, so 0.2 moves to the end.
    a2.GetTransform().SetParent(nullptr);
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.3f, 0.1f, 0.2f}));
    sb->SetEnabled(false);
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.3f, 0.2f}));
    b.SetActive(false); // a pooled object kept off, then spawned again: back in its place
    b.SetActive(true);
    sb->SetEnabled(true);
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.3f, 0.1f, 0.2f}));
    // Made on an object switched off, it draws where its object stands once that is switched on.
    SceneObject& a3 = a.CreateChild("a3");
    a3.SetActive(false);
    mark(a3, 0.5f);
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.3f, 0.1f, 0.2f}));
    a3.SetActive(true);
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.4f, 0.5f, 0.3f, 0.1f, 0.2f}));
    // Only the renderer goes. Object a stays, and its child a3 now leads the order.
    sa->Destroy();
    engine.RunFrame();
    EXPECT_EQ(drawnOrder(), (std::vector<float>{0.5f, 0.3f, 0.1f, 0.2f}));
}

// New points refill the same mesh; the renderer's mesh is freed with it.
TEST_F(SceneRendererTest, PolygonKeepsOneMeshRefilledWhenItsPointsChange) {
    SceneObject& object = Active().CreateObject("area");
    auto& polygon = object.AddBehaviour<PolygonRenderer>();
    const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    polygon.SetPoints(square);
    engine.RunFrame();
    Draw();
    Draw();
    ASSERT_EQ(CallsOf(DrawKind::Polygon).size(), 1u);
    const MeshId mesh = CallsOf(DrawKind::Polygon)[0].Mesh;
    EXPECT_EQ(device.LiveMeshCount(), 1);
    // The first upload comes with making the mesh and is not counted as an update, so the count
    // stays 0 until the points change.
    EXPECT_EQ(device.MeshUpdateCount(mesh), 0) << "drawing again uploads nothing";
    const std::vector<glm::vec2> triangle = {{0, 0}, {2, 0}, {0, 2}};
    polygon.SetPoints(triangle);
    Draw();
    EXPECT_EQ(CallsOf(DrawKind::Polygon).at(0).Mesh, mesh);
    EXPECT_EQ(device.MeshUpdateCount(mesh), 1);
    // A triangle needs 3 * (3 - 2) = 3 indices where the square needed 6, so none of the old ones
    // may still be drawn.
    EXPECT_EQ(CallsOf(DrawKind::Polygon)[0].IndexCount, 3u);
    SceneObject::Destroy(object);
    engine.RunFrame();
    EXPECT_EQ(device.LiveMeshCount(), 0);
}

} // namespace
} // namespace wf
