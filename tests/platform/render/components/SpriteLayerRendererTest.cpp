/*
 * Checks that sprites baked into one kept mesh look the same as sprites drawn one by one, and that
 * the mesh is uploaded again only after a change. The fixture builds three sprites under a layer
 * object and draws them through a recording device, so the tests read back calls, vertices and
 * upload counts instead of pixels. MakeLayer hands the sprites over to a layer behaviour; Draw
 * then renders the scene without running an engine frame. Destruction needs an engine frame before
 * the next Draw shows it.
 */
#include "platform/render/components/SpriteLayerRenderer.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"

#include <glm/ext/quaternion_trigonometric.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

// A layer of three sprites of one texture, rotated, scaled and tinted differently, under a layer
// placed off the origin, as an area's decorations are.
class SpriteLayerRendererTest : public testing::Test {
public: // the change table below reaches the members from plain functions
    SpriteLayerRendererTest()
        : engine(std::make_unique<HeadlessBackend>()), renderer(device), scenes(renderer) {
        camera.SetScreenSize({1080, 1920});
        camera.SetOrthographicSize(10.0f);
        texture = device.CreateTexture(4, 4, TextureFormat::Rgba8, {});
        layerObject = &Active().CreateObject("layer");
        layerObject->GetTransform().SetLocalPosition({0.5f, -1.0f, 2.0f});
        for (int i = 0; i < 3; ++i) {
            SceneObject& child = layerObject->CreateChild("decor");
            // With the layer at (0.5, -1, 2), the sprites sit in world space at (-0.5, -1), (1,
            // -0.3) and (2.5, 0.4). Their varied scale, turn, pivot and uv mean a bake that drops
            // one of these shows up as a moved corner or a wrong uv.
            child.GetTransform().SetLocalPosition({float(i) * 1.5f - 1.0f, float(i) * 0.7f, 0.0f});
            child.GetTransform().SetLocalScale({0.5f + float(i) * 0.4f, 0.5f + float(i) * 0.4f, 1.0f});
            child.GetTransform().SetLocalRotation(glm::angleAxis(0.3f * float(i), glm::vec3(0, 0, 1)));
            SpriteRenderer& sprite = child.AddBehaviour<SpriteRenderer>();
            sprite.Texture = texture;
            sprite.Uv = {0.1f * float(i), 0.2f, 0.1f * float(i) + 0.25f, 0.6f};
            sprite.SetSize({0.8f, 1.1f});
            sprite.SetPivot({0.5f, 0.2f * float(i)});
            sprite.Color = {1.0f, 0.5f + 0.2f * float(i), 0.3f, 0.9f};
            sprites.push_back(&sprite);
        }
        engine.RunFrame();
    }

    Scene& Active() { return engine.Scenes().ActiveScene(); }
    void Draw() { scenes.Render(engine.Scenes(), camera); }
    // Every triangle corner the last frame drew, in world space, whatever path drew it.
    std::vector<Vertex> DrawnVertices() const {
        std::vector<Vertex> out;
        for (const RecordedCall& call : device.Calls()) {
            std::vector<Vertex> v = device.CallVertices(call);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    // Makes the layer only when a test asks for it, so the same sprites can be drawn on their own
    // first.
    SpriteLayerRenderer& MakeLayer() {
        SpriteLayerRenderer& layer = layerObject->AddBehaviour<SpriteLayerRenderer>();
        for (SpriteRenderer* s : sprites)
            layer.Add(*s);
        engine.RunFrame();
        return layer;
    }
    // Gives the mesh of the first retained call in the last draw, or 0 when nothing was drawn from
    // a kept mesh; call it after Draw.
    MeshId LayerMesh() const {
        for (const RecordedCall& call : device.Calls())
            if (call.Retained)
                return call.Mesh;
        return 0;
    }

    // Declaration order matters: the renderer is built from the device and the scene renderer from
    // the renderer, and members are constructed in this order whatever the initializer list says.
    Engine engine;
    RecordingRenderDevice device;
    Renderer renderer;
    SceneRenderer scenes;
    OrthographicCamera camera;
    TextureId texture = 0;
    SceneObject* layerObject = nullptr;
    // Plain pointers that own nothing. The scene objects own the behaviours, so an entry must not
    // be used once its object is destroyed.
    std::vector<SpriteRenderer*> sprites;
};

TEST_F(SpriteLayerRendererTest, DrawsWhatItsSpritesDrewOnTheirOwnInOneKeptCall) {
    device.SetKeepGeometry(true);
    Draw();
    const std::vector<Vertex> alone = DrawnVertices();
    // Three sprites of two triangles with three corners each: 3 * 2 * 3 = 18.
    ASSERT_EQ(alone.size(), 18u);

    MakeLayer();
    Draw();
    ASSERT_EQ(device.Calls().size(), 1u);
    const RecordedCall& call = device.Calls()[0];
    EXPECT_TRUE(call.Retained);
    EXPECT_EQ(call.Kind, DrawKind::Sprite);
    EXPECT_EQ(call.Texture, texture);
    // The layer's z of 2 plus the sprites' own z of 0.
    EXPECT_FLOAT_EQ(call.FirstZ, 2.0f);
    const std::vector<Vertex> layered = DrawnVertices();
    ASSERT_EQ(layered.size(), alone.size());
    // Corners are compared index by index, so the layer must also keep the order the sprites had.
    // Positions get a tolerance because they may be computed along another path; uvs and colours
    // must match exactly.
    for (std::size_t i = 0; i < alone.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(layered[i].Position[axis], alone[i].Position[axis], 1e-5f) << "corner " << i;
        EXPECT_EQ(layered[i].Uv, alone[i].Uv) << "corner " << i;
        EXPECT_EQ(layered[i].Color, alone[i].Color) << "corner " << i;
    }
}

TEST_F(SpriteLayerRendererTest, SteadyFramesUploadNothingAndChangesBakeOnce) {
    MakeLayer();
    Draw();
    const MeshId mesh = LayerMesh();
    ASSERT_NE(mesh, 0u);
    // Taken after the first draw, so the initial bake is not counted against the steady frames.
    const int uploads = device.MeshUpdateCount(mesh);
    for (int frame = 0; frame < 3; ++frame)
        Draw();
    EXPECT_EQ(device.MeshUpdateCount(mesh), uploads);
    EXPECT_EQ(renderer.Stats().Vertices, 0); // no batched vertex: only the kept mesh

    struct Case {
        const char* change;
        void (*apply)(SpriteLayerRendererTest&);
        std::uint32_t vertices; // what the layer draws after the change
    };
    // The cases run in turn on one layer and build on each other: the third needs the sprite the
    // second switched off. A shown sprite takes four vertices here, so three give 12 and two give
    // 8.
    const Case cases[] = {
        {"a sprite grows",
         [](SpriteLayerRendererTest& t) {
             t.sprites[0]->GetTransform().SetLocalScale({2, 2, 1});
         },
         12},
        {"a sprite is switched off",
         [](SpriteLayerRendererTest& t) { t.sprites[1]->Object().SetActive(false); }, 8},
        {"it is switched on again",
         [](SpriteLayerRendererTest& t) { t.sprites[1]->Object().SetActive(true); }, 12},
        {"a colour changes and is announced",
         [](SpriteLayerRendererTest& t) {
             // Colour is a plain field written directly, so this case announces it with
             // MarkChanged; the cases above it expect a new bake with no announcement.
             t.sprites[2]->Color = {0, 0, 1, 1};
             t.layerObject->GetBehaviour<SpriteLayerRenderer>()->MarkChanged();
         },
         12},
    };
    for (const Case& c : cases) {
        const int before = device.MeshUpdateCount(mesh);
        c.apply(*this);
        Draw();
        // Counted on the mesh id taken at the start, so a change must update that mesh and not
        // replace it with a new one.
        EXPECT_EQ(device.MeshUpdateCount(mesh), before + 1) << c.change;
        ASSERT_EQ(device.Calls().size(), 1u) << c.change;
        EXPECT_EQ(device.Calls()[0].VertexCount, c.vertices) << c.change;
        Draw();
        EXPECT_EQ(device.MeshUpdateCount(mesh), before + 1) << c.change << ", then steady";
    }
}

TEST_F(SpriteLayerRendererTest, IsCulledByItsShownSpritesAndForgetsDestroyedOnes) {
    SpriteLayerRenderer& layer = MakeLayer();
    Draw();
    EXPECT_EQ(scenes.LastCulled(), 0);
    camera.Position.x = 100.0f;
    Draw();
    // The three sprites count as one culled item, since the layer is culled as a whole.
    EXPECT_EQ(scenes.LastCulled(), 1);
    EXPECT_TRUE(device.Calls().empty());

    // The far sprite moves into view while the layer is culled: the bounds follow it at once.
    sprites[2]->GetTransform().SetLocalPosition({99.0f, 0.0f, 0.0f});
    // The sprite now stands at world x 0.5 + 99 = 99.5, half a unit from the camera. Bounds
    // refreshed only when the layer is drawn would keep it culled for good.
    Draw();
    EXPECT_EQ(scenes.LastCulled(), 0);

    SceneObject::Destroy(sprites[2]->Object());
    engine.RunFrame();
    Draw();
    // The camera is still at x 100 and the two sprites left are near the origin, so the bounds
    // must have shrunk back.
    EXPECT_EQ(scenes.LastCulled(), 1);
    camera.Position.x = 0.0f;
    Draw();
    ASSERT_EQ(device.Calls().size(), 1u);
    EXPECT_EQ(device.Calls()[0].VertexCount, 8u);
    EXPECT_EQ(layer.MemberCount(), 3u);
}

TEST_F(SpriteLayerRendererTest, RefusesASpriteOfAnotherTexture) {
    SpriteLayerRenderer& layer = MakeLayer();
    SpriteRenderer& other = layerObject->CreateChild("other").AddBehaviour<SpriteRenderer>();
    other.Texture = device.CreateTexture(2, 2, TextureFormat::Rgba8, {});
    EXPECT_THROW(layer.Add(other), std::invalid_argument);
    // A refused sprite must be left enabled, or it would vanish: neither the layer nor the sprite
    // itself would draw it.
    EXPECT_TRUE(other.Enabled()); // still draws on its own
}

} // namespace
} // namespace wf
