/*
 * Checks which graphics a UI tree yields, in which order, with what opacity and hit state, and
 * what geometry then reaches the render device. The tests build canvases and images with a scene
 * helper and look at one of two stages. UiTree::Collect gives the list of nodes, which shows
 * order, alpha and hits without drawing. SceneRenderer::Render goes further, and the recording
 * device then holds the calls and vertices to compare. The renderers are chained by reference over
 * that one device, and the UI renderer's counts are read after a render of the scene.
 */
#include "UiTestSupport.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

class CanvasTest : public testing::Test {
protected:
    // The tests draw through scenes, never through ui directly; ui is built on scenes and is kept
    // for its counts of drawn and culled graphics.
    CanvasTest() : renderer(device), scenes(renderer), ui(scenes) { camera.SetScreenSize({1080, 1920}); }

    Image& AddImage(SceneObject& parent, const std::string& name, glm::vec2 size = {100, 100}) {
        return test::UiScene::AddElement(parent, name, size).AddBehaviour<Image>();
    }
    // Names of the graphics' objects in drawing order.
    static std::vector<std::string> DrawOrder() {
        std::vector<UiNode> nodes;
        UiTree::Collect(nodes);
        std::vector<std::string> names;
        for (const UiNode& n : nodes) {
            names.push_back(n.Target->Object().Name());
        }
        return names;
    }
    // Collects the tree afresh on each call, so a test can change a group or canvas and ask again.
    // A graphic that is not in the list fails the test without stopping it, and the caller goes on
    // with an empty node.
    static UiNode NodeOf(const Graphic& g) {
        std::vector<UiNode> nodes;
        UiTree::Collect(nodes);
        for (const UiNode& n : nodes) {
            if (n.Target == &g) {
                return n;
            }
        }
        ADD_FAILURE() << g.Object().Name() << " is not drawn";
        return {};
    }

    // The order of these members matters: renderer takes device, scenes takes renderer and ui
    // takes scenes, and C++ constructs members in the order they are declared.
    test::UiScene scene;
    RecordingRenderDevice device;
    Renderer renderer;
    SceneRenderer scenes;
    UiRenderer ui;
    OrthographicCamera camera;
};

TEST_F(CanvasTest, GroupsMultiplyDownTheTree) {
    SceneObject& canvas = scene.AddCanvas("canvas");
    SceneObject& outer = test::UiScene::AddStretched(canvas, "outer");
    auto& outerGroup = outer.AddBehaviour<CanvasGroup>();
    outerGroup.Alpha = 0.5f;
    SceneObject& inner = test::UiScene::AddStretched(outer, "inner");
    auto& innerGroup = inner.AddBehaviour<CanvasGroup>();
    innerGroup.Alpha = 0.5f;
    innerGroup.BlocksRaycasts = false;
    Image& deep = AddImage(inner, "deep");
    deep.Color.a = 0.8f;
    SceneObject& loner = test::UiScene::AddStretched(outer, "loner");
    auto& lonerGroup = loner.AddBehaviour<CanvasGroup>();
    lonerGroup.Alpha = 0.9f;
    // This cuts the chain to outer, so own gets 0.9 and not 0.5 x 0.9 = 0.45.
    lonerGroup.IgnoreParentGroups = true;
    Image& own = AddImage(loner, "own");
    Image& shallow = AddImage(outer, "shallow");

    // The node carries the product of the groups only, 0.5 x 0.5. The image's own 0.8 comes in
    // when the vertices are coloured.
    EXPECT_FLOAT_EQ(NodeOf(deep).Alpha, 0.25f);
    // One group with BlocksRaycasts off is enough to take the graphics below it out of hit
    // testing, even though outer still blocks.
    EXPECT_FALSE(NodeOf(deep).Hittable);
    EXPECT_FLOAT_EQ(NodeOf(own).Alpha, 0.9f);
    EXPECT_TRUE(NodeOf(own).Hittable);
    EXPECT_FLOAT_EQ(NodeOf(shallow).Alpha, 0.5f);

    // The products reach the drawn vertices: 0.8 x 0.5 x 0.5 = 0.2 of deep's colour.
    scenes.Render(scene.engine.Scenes(), camera);
    ASSERT_EQ(device.Calls().size(), 1u); // one texture, one kind: one call
    std::vector<Vertex> vertices = device.CallVertices(device.Calls()[0]);
    // Three images of six vertices each, in tree order: deep starts at 0, own at 6 and shallow at
    // 12. The tolerance below leaves room for the rounding of a packed colour.
    ASSERT_EQ(vertices.size(), 18u);
    EXPECT_NEAR(UnpackColor(vertices[0].Color).a, 0.2f, 0.01f);
    EXPECT_NEAR(UnpackColor(vertices[6].Color).a, 0.9f, 0.01f);
    EXPECT_NEAR(UnpackColor(vertices[12].Color).a, 0.5f, 0.01f);

    // A disabled group counts for nothing.
    outerGroup.SetEnabled(false);
    // Only inner's 0.5 is left. Its BlocksRaycasts is still off, so the effect on deep stays
    // unblocking.
    EXPECT_FLOAT_EQ(NodeOf(deep).Alpha, 0.5f);
    EXPECT_FALSE(CanvasGroup::EffectAt(deep.Object()).BlocksRaycasts);
    EXPECT_TRUE(CanvasGroup::EffectAt(own.Object()).Interactable);
}

// The order of creation is set against the expected order: popup is added first but drawn last
// because its canvas sorts at 5. The two canvases at 0 tie, so their place in the hierarchy
// decides, and hud follows back and front although it was added before them.
TEST_F(CanvasTest, CanvasesDrawBySortOrderThenHierarchy) {
    SceneObject& top = scene.AddCanvas("top", 5);
    SceneObject& first = scene.AddCanvas("first", 0);
    SceneObject& second = scene.AddCanvas("second", 0);
    AddImage(top, "popup");
    AddImage(second, "hud");
    SceneObject& panel = test::UiScene::AddStretched(first, "panel");
    AddImage(panel, "back");
    AddImage(panel, "front");
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"back", "front", "hud", "popup"}));

    // Moving a sibling last draws it last.
    panel.GetTransform().GetChild(0).SetAsLastSibling();
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"front", "back", "hud", "popup"}));
}

TEST_F(CanvasTest, DisabledCanvasesAndInactiveObjectsAreNotDrawn) {
    SceneObject& root = scene.AddCanvas("root");
    AddImage(root, "always");
    SceneObject& entity = test::UiScene::AddStretched(root, "entity");
    // The nested canvas sits on an active object, so what follows tells switching off the canvas
    // apart from switching off the object.
    auto& nested = entity.AddBehaviour<Canvas>();
    AddImage(entity, "window");
    SceneObject& hidden = test::UiScene::AddStretched(root, "hidden");
    AddImage(hidden, "in hidden");
    hidden.SetActive(false);
    // The image in hidden is itself active; its inactive parent keeps it out.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"always", "window"}));

    nested.SetEnabled(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"always"}));

    // A nested canvas under a disabled root is hidden with it.
    nested.SetEnabled(true);
    root.GetBehaviour<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(DrawOrder().empty());
    scenes.Render(scene.engine.Scenes(), camera);
    // Nothing to draw must mean no call at all, not an empty one.
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(CanvasTest, GraphicsWhollyOutsideTheirCanvasAreNotSubmitted) {
    SceneObject& root = scene.AddCanvas("root");
    // The offsets are in canvas units, which need not equal screen pixels, so the cases are worked
    // out from the canvas's own size.
    const glm::vec2 size = root.GetBehaviour<Canvas>()->CanvasSize();
    // Centred elements of 100 x 100 units moved by (x, y) canvas units.
    struct Case {
        const char* name;
        glm::vec2 offset;
        bool drawn;
    };
    // An element reaches 50 units from its centre. With the centre 51 past the right edge, its
    // left side is 1 unit outside and it is culled. With the centre 50 below the bottom edge, its
    // top side lies exactly on the edge, and touching counts as drawn. That makes three drawn and
    // two culled.
    const Case cases[] = {
        {"centre", {0, 0}, true},
        {"half over the left edge", {-size.x * 0.5f, 0}, true},
        {"just off the right edge", {size.x * 0.5f + 51.0f, 0}, false},
        {"far above", {0, size.y}, false},
        {"touching the bottom edge", {0, -size.y * 0.5f - 50.0f}, true},
    };
    for (const Case& c : cases)
        test::UiScene::AddElement(root, c.name, {100, 100}, c.offset).AddBehaviour<Image>();
    scenes.Render(scene.engine.Scenes(), camera);
    int drawn = 0;
    for (const Case& c : cases)
        drawn += c.drawn ? 1 : 0;
    EXPECT_EQ(ui.LastDrawn(), drawn);
    EXPECT_EQ(ui.LastCulled(), int(std::size(cases)) - drawn);
    ASSERT_EQ(device.Calls().size(), 1u);
    // Each drawn image is one item of the single call, so a culled image must not appear in the
    // count.
    EXPECT_EQ(device.Calls()[0].ItemCount, std::uint32_t(drawn));
    // Every drawn corner lies within a quad's reach of the screen: the off-screen ones were left out.
    for (const Vertex& v : device.CallVertices(device.Calls()[0])) {
        // These limits are in screen pixels; the 200 of slack lets an image hang over an edge.
        EXPECT_GE(v.Position.x, -200.0f);
        EXPECT_LE(v.Position.x, 1080.0f + 200.0f);
        EXPECT_LE(v.Position.y, 1920.0f + 200.0f);
    }

    // Sliding a panel back on screen draws it again.
    for (Transform* child : root.GetTransform().Children())
        if (child->Object().Name() == std::string("far above"))
            RectTransform::Of(child->Object()).Place({0.5f, 0.5f}, {100, 100}, {0, 0});
    scenes.Render(scene.engine.Scenes(), camera);
    // The counts belong to the latest render, so bringing one of the two culled images to the
    // centre gives four drawn.
    EXPECT_EQ(ui.LastDrawn(), drawn + 1);
}

// An image keeps the mesh it drew while nothing it is made from changes: each change must reach
// the next draw, which then matches an image just made with the same settings beside it (filled
// images start half filled from the left).
TEST_F(CanvasTest, AnImageDrawsEachChangeOnTheNextDraw) {
    struct Case {
        const char* name;
        ImageType type;
        // A plain function pointer is enough because the lambdas capture nothing. The transform is
        // passed as well since the size lives there and not in the image.
        void (*change)(Image&, RectTransform&);
    };
    const Case cases[] = {
        {"less filled", ImageType::Filled, [](Image& i, RectTransform&) { i.FillAmount = 0.2f; }},
        {"filled from the end", ImageType::Filled, [](Image& i, RectTransform&) { i.FillFromEnd = true; }},
        {"filled upwards", ImageType::Filled,
         [](Image& i, RectTransform&) { i.Fill = FillMethod::Vertical; }},
        {"filled round", ImageType::Filled, [](Image& i, RectTransform&) { i.Fill = FillMethod::Radial360; }},
        {"made a rounded rectangle", ImageType::Simple,
         [](Image& i, RectTransform&) { i.Type = ImageType::RoundedRect; }},
        {"rounder", ImageType::RoundedRect, [](Image& i, RectTransform&) { i.Roundness = 45.0f; }},
        {"resized", ImageType::Sliced,
         [](Image&, RectTransform& r) {
             r.SetSizeDelta({300, 120});
         }},
    };
    // Positions and uvs of the vertices of the frame's one UI call.
    auto drawn = [this] {
        // Colour is left out, so only shape and texture placement are compared. With no call
        // recorded, at(0) throws instead of reading past the end.
        std::vector<glm::vec4> out;
        for (const Vertex& v : device.CallVertices(device.Calls().at(0))) {
            out.emplace_back(v.Position.x, v.Position.y, v.Uv.x, v.Uv.y);
        }
        return out;
    };
    SceneObject& root = scene.AddCanvas("root");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = test::UiScene::AddElement(root, c.name, {200, 200});
        Image& image = object.AddBehaviour<Image>();
        image.Type = c.type;
        image.FillAmount = 0.5f; // half of a filled image
        // This first draw gives the image a mesh to keep. Without it the change would be part of
        // the first build, and a stale mesh could not show up.
        scenes.Render(scene.engine.Scenes(), camera);
        const std::vector<glm::vec4> before = drawn();
        c.change(image, RectTransform::Of(object));
        scenes.Render(scene.engine.Scenes(), camera);
        const std::vector<glm::vec4> changed = drawn();
        EXPECT_NE(changed, before) << "the change did not reach the draw";

        // The size is read after the change, so in the resized case the twin is 300 x 120 too.
        // Both stand at the same default place, which lets their positions match exactly.
        SceneObject& twin = test::UiScene::AddElement(root, "twin", RectTransform::Of(object).SizeDelta());
        Image& fresh = twin.AddBehaviour<Image>();
        fresh.Type = image.Type;
        fresh.Fill = image.Fill;
        fresh.FillAmount = image.FillAmount;
        fresh.FillFromEnd = image.FillFromEnd;
        fresh.Roundness = image.Roundness;
        scenes.Render(scene.engine.Scenes(), camera);
        const std::vector<glm::vec4> both = drawn();
        // Stops the test here if the count is off, since the halves below are cut at
        // changed.size().
        ASSERT_EQ(both.size(), changed.size() * 2);
        // Siblings draw in hierarchy order, so the first half is the changed image and the second
        // its twin. The first half also shows that an image left alone draws the same again.
        EXPECT_EQ(std::vector<glm::vec4>(both.begin(), both.begin() + std::ptrdiff_t(changed.size())),
                  changed);
        EXPECT_EQ(std::vector<glm::vec4>(both.begin() + std::ptrdiff_t(changed.size()), both.end()), changed);
        // The next case takes the whole call as its own image, so both objects must be out of the
        // tree before it draws.
        SceneObject::Destroy(object);
        SceneObject::Destroy(twin);
        scene.engine.RunFrame();
    }
}

TEST_F(CanvasTest, NestedCanvasWithoutRaycasterCannotBeHit) {
    SceneObject& root = scene.AddCanvas("root");
    Image& hittable = AddImage(root, "hittable");
    SceneObject& entity = test::UiScene::AddStretched(root, "entity");
    entity.AddBehaviour<Canvas>();
    Image& deaf = AddImage(entity, "deaf");
    // The root takes hits without this test adding a raycaster to it, but that does not carry over
    // to the graphics of the nested canvas.
    EXPECT_TRUE(NodeOf(hittable).Hittable);
    EXPECT_FALSE(NodeOf(deaf).Hittable);
    auto& raycaster = entity.AddBehaviour<GraphicRaycaster>();
    EXPECT_TRUE(NodeOf(deaf).Hittable);
    // A disabled raycaster counts as none, so the graphic can no longer be hit.
    raycaster.SetEnabled(false);
    EXPECT_FALSE(NodeOf(deaf).Hittable);
}

} // namespace
} // namespace wf
