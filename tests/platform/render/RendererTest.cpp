/*
 * Checks how Renderer turns submitted sprites, meshes, instanced batches and UI images into draw
 * calls. The tests submit between BeginFrame and EndFrame, then read back the calls and vertices
 * that the RecordingRenderDevice kept. World items are expected sorted, with neighbours merged
 * where they agree, while UI items keep their submission order and follow the world. The recorded
 * calls cover the latest frame only and are read after EndFrame, which lets several tests run many
 * cases through one device.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Triangulator.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace wf {
namespace {

// The offset lands in the fourth column of the matrix, which is why the instancing test reads an
// instance's x back as [3].x.
glm::mat4 At(float x, float y, float z) {
    return glm::translate(glm::mat4(1.0f), {x, y, z});
}

class RendererTest : public testing::Test {
protected:
    RendererTest() : renderer(device) {
        // FramesStartEmptyAndCarryTheCameraAndGlobals expects this same size back as the viewport,
        // so change both together.
        camera.SetScreenSize({540, 960});
        atlas = device.CreateTexture(4, 4, TextureFormat::Rgba8, {});
        other = device.CreateTexture(4, 4, TextureFormat::Rgba8, {});
    }

    // Size, pivot, UV and colour stay at the SpriteDraw defaults, so only texture, depth and order
    // can affect sorting and merging. Call it between BeginFrame and EndFrame.
    void Sprite(TextureId texture, float z, int order, float x = 0.0f) {
        SpriteDraw s;
        s.Texture = texture;
        s.World = At(x, 0.0f, z);
        s.Order = order;
        renderer.DrawSprite(s);
    }

    // Must stay declared before renderer: members are built in declaration order and destroyed in
    // reverse, so the device exists when the renderer receives it and is still there when the
    // renderer is destroyed.
    RecordingRenderDevice device;
    Renderer renderer;
    OrthographicCamera camera;
    TextureId atlas = 0;
    TextureId other = 0;
};

TEST_F(RendererTest, WorldSortsFarthestFirstThenByOrderThenBySubmission) {
    struct Submitted {
        float Z;
        int Order;
    };
    // Every item on its own texture so that nothing merges and the call order is the sort order.
    const std::vector<Submitted> items = {{0, 0}, {5, 0}, {-0.1f, 3}, {0, -2}, {5, -1}, {0, 0}, {-0.1f, -3}};
    // These are indices into items. Z 5 comes first, with order -1 before 0 (4, 1); then z 0 with
    // order -2 before the two zeros (3, 0, 5); then z -0.1 with -3 before 3 (6, 2). Items 0 and 5
    // tie on both keys, so they show that the sort is stable.
    const std::vector<std::size_t> expected = {4, 1, 3, 0, 5, 6, 2};
    renderer.BeginFrame(camera);
    std::vector<TextureId> textures;
    for (const Submitted& s : items) {
        textures.push_back(device.CreateTexture(1, 1, TextureFormat::Rgba8, {}));
        Sprite(textures.back(), s.Z, s.Order);
    }
    renderer.EndFrame();
    // Ends the test on a mismatch, because the loop below indexes the calls by the expected count.
    ASSERT_EQ(device.Calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(device.Calls()[i].Texture, textures[expected[i]]) << "call " << i;
        EXPECT_EQ(device.Calls()[i].FirstZ, items[expected[i]].Z);
        EXPECT_EQ(device.Calls()[i].FirstOrder, items[expected[i]].Order);
    }
}

// Depths cycle through seven values and orders through three, so sorting shuffles the sprites, yet
// one texture still gives one call. The counts follow from four vertices and six indices per
// sprite: 300 * 4 = 1200 and 300 * 6 = 1800.
TEST_F(RendererTest, SpritesOfOneAtlasShareOneCall) {
    renderer.BeginFrame(camera);
    for (int i = 0; i < 300; ++i)
        Sprite(atlas, float(i % 7) * 0.5f, i % 3, float(i));
    renderer.EndFrame();
    ASSERT_EQ(device.Calls().size(), 1u);
    const RecordedCall& call = device.Calls()[0];
    EXPECT_EQ(call.Kind, DrawKind::Sprite);
    EXPECT_EQ(call.ItemCount, 300u);
    EXPECT_EQ(call.VertexCount, 1200u);
    EXPECT_EQ(call.IndexCount, 1800u);
    EXPECT_EQ(renderer.Stats().DrawCalls, 1);
}

TEST_F(RendererTest, BatchesBreakOnTextureOrKindAndNotWhenBatchingIsOff) {
    struct Case {
        const char* Name;
        bool Batching;
        int ExpectedCalls;
    };
    // Batched, the orders group as 0-1, 2, 3-4 and the polygon at 5, which makes four calls.
    // Unbatched, the five sprites and the polygon each take their own, which makes six.
    for (const Case& c : {Case{"batched", true, 4}, Case{"unbatched", false, 6}}) {
        SCOPED_TRACE(c.Name);
        renderer.SetBatching(c.Batching);
        renderer.BeginFrame(camera);
        Sprite(atlas, 1, 0);
        Sprite(atlas, 1, 1);
        Sprite(other, 1, 2); // another texture: a new call
        Sprite(atlas, 1, 3); // back to the first: a new call again, the order must hold
        Sprite(atlas, 1, 4);
        const Vertex v[3] = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
        const std::uint32_t i[3] = {0, 1, 2};
        renderer.DrawMesh(DrawKind::Polygon, atlas, v, i, At(0, 0, 1), glm::vec4(1.0f),
                          5); // same texture, other kind
        renderer.EndFrame();
        // The second case would see ten calls here if the first case's four were still recorded.
        EXPECT_EQ(int(device.Calls().size()), c.ExpectedCalls);
        // Order 5 is the highest at this depth, so the mesh is last with or without batching.
        EXPECT_EQ(device.Calls().back().Kind, DrawKind::Polygon);
    }
}

TEST_F(RendererTest, InstancedBatchesSplitAtTheCallLimit) {
    struct Case {
        std::size_t Instances;
        std::vector<std::uint32_t> Calls;
    };
    // A call holds at most 1023 instances. 2000 splits into 1023 + 977, and 3069 fills three calls
    // exactly with no empty fourth. Zero instances give no call at all and are not an error.
    const std::vector<Case> cases = {{0, {}},
                                     {1, {1}},
                                     {1023, {1023}},
                                     {1024, {1023, 1}},
                                     {2000, {1023, 977}},
                                     {3069, {1023, 1023, 1023}}};
    MeshId quad = renderer.UnitQuadMesh();
    Material material;
    material.Texture = atlas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Instances);
        std::vector<glm::mat4> matrices;
        for (std::size_t k = 0; k < c.Instances; ++k)
            matrices.push_back(At(float(k), 0, 0));
        renderer.BeginFrame(camera);
        renderer.DrawInstanced(quad, material, matrices, 0.0f, 0);
        renderer.EndFrame();
        ASSERT_EQ(device.Calls().size(), c.Calls.size());
        // Counts the instances in the calls already checked. Instance k was placed at x = k, so
        // this is also the x expected at the front of the next call: for 2000 instances the second
        // call runs from 1023 to 1999.
        std::size_t seen = 0;
        for (std::size_t k = 0; k < c.Calls.size(); ++k) {
            const RecordedCall& call = device.Calls()[k];
            EXPECT_EQ(call.Kind, DrawKind::Instanced);
            EXPECT_EQ(call.Mesh, quad);
            EXPECT_EQ(call.InstanceCount, c.Calls[k]);
            ASSERT_EQ(call.Instances.size(), c.Calls[k]);
            // Each instance keeps its own matrix, in order, across the split.
            EXPECT_EQ(call.Instances.front()[3].x, float(seen));
            seen += call.Instances.size();
            EXPECT_EQ(call.Instances.back()[3].x, float(seen - 1));
        }
        EXPECT_EQ(seen, c.Instances);
    }
}

TEST_F(RendererTest, InstancedCallsSortWithTheWorld) {
    // The matrices all stay at z 0, so the -0.1 expected below can only come from the depth
    // argument of DrawInstanced.
    std::vector<glm::mat4> matrices(3, glm::mat4(1.0f));
    renderer.BeginFrame(camera);
    Sprite(atlas, 0.0f, 0);
    renderer.DrawInstanced(renderer.UnitQuadMesh(), Material{}, matrices, -0.1f, 0); // cars above the roads
    renderer.DrawInstanced(renderer.UnitQuadMesh(), Material{}, matrices, 0.0f,
                           -1); // roads under the sprites
    Sprite(atlas, 0.0f, 0);
    renderer.EndFrame();
    // The two sprites were submitted on either side of the instanced batches, but sorting makes
    // them neighbours at z 0, order 0, so they merge into the middle call.
    ASSERT_EQ(device.Calls().size(), 3u);
    EXPECT_EQ(device.Calls()[0].Kind, DrawKind::Instanced);
    EXPECT_EQ(device.Calls()[0].FirstZ, 0.0f);
    EXPECT_EQ(device.Calls()[1].Kind, DrawKind::Sprite);
    EXPECT_EQ(device.Calls()[1].ItemCount, 2u);
    EXPECT_EQ(device.Calls()[2].FirstZ, -0.1f);
}

TEST_F(RendererTest, SpriteCornersFollowSizePivotAndTransform) {
    SpriteDraw s;
    s.Texture = atlas;
    s.Size = {2.0f, 1.0f};
    s.Pivot = {0.0f, 0.5f};
    s.Uv = {0.25f, 0.5f, 0.75f, 1.0f};
    s.Color = {1.0f, 0.0f, 0.0f, 0.5f};
    // The scale applies before the translation. Size and pivot give local x 0 to 2 and y -0.5 to
    // 0.5; doubling gives 0 to 4 and -1 to 1; moving by (3, 4, 2) gives the corners (3, 3, 2) and
    // (7, 5, 2) expected below.
    s.World = glm::scale(At(3, 4, 2), {2.0f, 2.0f, 1.0f});
    renderer.BeginFrame(camera);
    renderer.DrawSprite(s);
    renderer.EndFrame();
    std::vector<Vertex> v = device.CallVertices(device.Calls().at(0));
    // CallVertices yields one vertex per index, so a quad comes back as six vertices, not four.
    ASSERT_EQ(v.size(), 6u);
    // The bounds start inside out so that the first vertex replaces both ends.
    glm::vec3 lo(1e9f), hi(-1e9f);
    glm::vec2 uvLo(1e9f), uvHi(-1e9f);
    for (const Vertex& x : v) {
        lo = glm::min(lo, x.Position);
        hi = glm::max(hi, x.Position);
        uvLo = glm::min(uvLo, x.Uv);
        uvHi = glm::max(uvHi, x.Uv);
        EXPECT_EQ(x.Color, PackColor(s.Color));
    }
    EXPECT_EQ(lo, glm::vec3(3, 3, 2));
    EXPECT_EQ(hi, glm::vec3(7, 5, 2));
    EXPECT_EQ(uvLo, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(uvHi, glm::vec2(0.75f, 1.0f));
}

TEST_F(RendererTest, UiDrawsAfterTheWorldInSubmissionOrder) {
    renderer.BeginFrame(camera);
    renderer.Ui().AddQuad(atlas, {0, 0}, {10, 10}, FullUv, glm::vec4(1.0f));
    renderer.Ui().AddQuad(atlas, {5, 5}, {20, 20}, FullUv, glm::vec4(1.0f));
    renderer.Ui().AddSliced(other, {0, 0}, {100, 50}, FullUv, {8, 8, 8, 8}, {0.25f, 0.25f, 0.25f, 0.25f},
                            glm::vec4(1.0f));
    renderer.Ui().AddQuad(atlas, {0, 0}, {1, 1}, FullUv, glm::vec4(1.0f));
    Sprite(atlas, 100.0f, 0); // submitted late and far away: still before every UI call
    renderer.EndFrame();
    ASSERT_EQ(device.Calls().size(), 4u);
    EXPECT_EQ(device.Calls()[0].Pass, RenderPass::World);
    // The last atlas quad does not join the first two, because the sliced image lies between them
    // and merging across it would change what covers what.
    const std::vector<std::pair<TextureId, std::uint32_t>> ui = {{atlas, 2}, {other, 1}, {atlas, 1}};
    for (std::size_t k = 0; k < ui.size(); ++k) {
        const RecordedCall& call = device.Calls()[k + 1];
        EXPECT_EQ(call.Pass, RenderPass::Ui);
        EXPECT_EQ(call.Texture, ui[k].first);
        EXPECT_EQ(call.ItemCount, ui[k].second);
    }
    EXPECT_EQ(device.Calls()[2].VertexCount, 36u); // nine slices of four corners
}

TEST_F(RendererTest, SlicedImageSmallerThanItsBordersShrinksThem) {
    renderer.BeginFrame(camera);
    // 10 px wide with 8 + 8 px borders: the borders scale to 5 + 5 and the middle column vanishes.
    renderer.Ui().AddSliced(atlas, {0, 0}, {10, 40}, FullUv, {8, 8, 8, 8}, {0.25f, 0.25f, 0.25f, 0.25f},
                            glm::vec4(1.0f));
    renderer.EndFrame();
    std::vector<Vertex> v = device.CallVertices(device.Calls().at(0));
    // The empty middle column is left out, not emitted with zero width: six slices of four corners
    // make 24. The height of 40 exceeds 8 + 8, so all three rows remain.
    EXPECT_EQ(device.Calls()[0].VertexCount, 24u); // 2 columns x 3 rows
    for (const Vertex& x : v) {
        EXPECT_GE(x.Position.x, 0.0f);
        EXPECT_LE(x.Position.x, 10.0f);
        EXPECT_TRUE(x.Position.x == 0.0f || x.Position.x == 5.0f || x.Position.x == 10.0f) << x.Position.x;
    }
}

TEST_F(RendererTest, SlicedImageBordersStepInwardsOnRegionsThatRunBackwards) {
    // Atlas regions come top-down, so their v runs from 0.5 at the bottom edge to 0.25 at the top.
    const std::vector<UvRect> regions = {{0.5f, 0.25f, 0.75f, 0.5f}, {0.5f, 0.5f, 0.75f, 0.25f}};
    // In a UvRect, y is the v at the bottom edge and w the v at the top. The first region has v
    // rising and the second has it falling.
    for (const UvRect& uv : regions) {
        renderer.BeginFrame(camera);
        renderer.Ui().AddSliced(atlas, {0, 0}, {100, 100}, uv, {10, 10, 10, 10}, {0.05f, 0.05f, 0.05f, 0.05f},
                                glm::vec4(1.0f));
        renderer.EndFrame();
        for (const Vertex& x : device.CallVertices(device.Calls().at(0))) {
            EXPECT_GE(x.Uv.y, 0.25f);
            EXPECT_LE(x.Uv.y, 0.5f);
            if (x.Position.y == 10.0f) { // the bottom border line is one border in from the bottom edge
                // The border step follows the direction of v: 0.25 + 0.05 = 0.30 on the rising
                // region and 0.5 - 0.05 = 0.45 on the falling one. Always adding would give 0.55,
                // outside the region.
                EXPECT_FLOAT_EQ(x.Uv.y, uv.y + (uv.w > uv.y ? 0.05f : -0.05f));
            }
        }
    }
}

TEST_F(RendererTest, PolygonFillCoversItsAreaInWorldSpace) {
    const std::vector<glm::vec2> outline = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<std::uint32_t> triangles;
    ASSERT_TRUE(Triangulator::EarClip(outline, triangles));
    std::vector<Vertex> vertices;
    for (glm::vec2 p : outline)
        vertices.push_back({{p, 0.0f}, {0, 0}, PackColor({0, 1, 0, 1})});
    renderer.BeginFrame(camera);
    renderer.DrawMesh(DrawKind::Polygon, 0, vertices, triangles, glm::scale(At(10, 0, 1), {2, 2, 1}),
                      glm::vec4(1.0f), 0);
    renderer.EndFrame();
    const RecordedCall& call = device.Calls().at(0);
    // Texture 0 in DrawMesh stands for no texture, and the call is recorded with the device's
    // white one.
    EXPECT_EQ(call.Texture, device.WhiteTexture());
    std::vector<Vertex> v = device.CallVertices(call);
    float area = 0.0f;
    for (std::size_t t = 0; t < v.size(); t += 3) {
        glm::vec3 a = v[t].Position, b = v[t + 1].Position, c = v[t + 2].Position;
        // The area is signed, so a triangle with flipped winding would subtract from the sum and
        // fail the check. The L shape covers 4 + 2 = 6 units before scaling.
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    EXPECT_FLOAT_EQ(area, 6.0f * 4.0f); // scaled by 2 in both axes
}

TEST_F(RendererTest, MeshWithAnIndexPastItsVerticesIsRefused) {
    const Vertex v[3] = {};
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    const std::uint32_t bad[3] = {0, 1, 3};
    renderer.BeginFrame(camera);
    EXPECT_THROW(renderer.DrawMesh(DrawKind::Polygon, 0, v, bad, glm::mat4(1.0f), glm::vec4(1.0f), 0),
                 std::invalid_argument);
    // Mesh id 0 is what gets refused here: an empty matrix list with a valid mesh is accepted, as
    // the zero case of the instancing test shows.
    EXPECT_THROW(renderer.DrawInstanced(0, Material{}, {}, 0.0f, 0), std::invalid_argument);
    // The frame can still be ended after the refusals, and neither refused draw leaves a call
    // behind.
    renderer.EndFrame();
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(RendererTest, FramesStartEmptyAndCarryTheCameraAndGlobals) {
    camera.BackgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
    // Set once before the first frame and still expected after the second, so globals outlive a
    // frame while draw calls do not.
    renderer.SetGlobalFloat("_Scale", 7.0f);
    renderer.BeginFrame(camera);
    Sprite(atlas, 0, 0);
    renderer.EndFrame();
    renderer.BeginFrame(camera);
    renderer.EndFrame();
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_EQ(device.FrameCount(), 2);
    EXPECT_EQ(device.ClearColor(), camera.BackgroundColor);
    EXPECT_EQ(device.ViewportSize(), glm::ivec2(540, 960));
    EXPECT_FLOAT_EQ(device.GlobalFloat("_Scale"), 7.0f);
}

} // namespace
} // namespace wf
