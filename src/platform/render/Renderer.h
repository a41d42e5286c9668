// The front of the renderer: collects one frame's draw items, sorts the world back to front,
// merges neighbours into as few draw calls as it can, then hands them to a RenderDevice.
//
// World items sort by z, larger first (the camera looks along +z, so larger is further away), then
// by order, smaller first, then by submission. Consecutive items of the same kind and texture
// share one call; instanced batches are split into calls of at most MaxInstancesPerCall; a
// retained mesh is always a call of its own, so it keeps its place in the depth order. The UI
// pass draws after the world in submission order. The renderer owns the frame's buffers and
// reuses them, so a frame like the last one allocates nothing.
#pragma once

#include "platform/math/Gradient.h"
#include "platform/render/FrameGeometry.h"
#include "platform/render/OrthographicCamera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/UiPass.h"

#include <span>
#include <string_view>
#include <vector>

namespace wf {

// A textured rectangle of Size world units, its Pivot (0..1) at the origin of World.
struct SpriteDraw {
    TextureId Texture = 0; // 0: the white texture
    UvRect Uv = FullUv;
    glm::vec2 Size{1.0f};
    glm::vec2 Pivot{0.5f};
    glm::vec4 Color{1.0f};
    glm::mat4 World{1.0f};
    int Order = 0;
};

// What the last frame cost.
struct FrameStats {
    int DrawCalls = 0;
    int WorldCalls = 0;
    int UiCalls = 0;
    int InstancedCalls = 0;
    int RetainedCalls = 0;
    int Items = 0;
    int Vertices = 0;
    int Instances = 0;
};

class Renderer {
public:
    explicit Renderer(RenderDevice& device);

    // Off: every item gets its own call (a baseline for measurements, and a way to look for a
    // batching fault). Instanced batches are still split at MaxInstancesPerCall.
    void SetBatching(bool enabled) { _batching = enabled; }
    RenderDevice& Device() { return _device; }

    // Starts collecting a frame seen through camera, drawn at the camera's screen size; hands the
    // device every ShaderGlobals value.
    void BeginFrame(const OrthographicCamera& camera);
    // Sets a named shader value now and for every later frame ("_Scale").
    void SetGlobalFloat(std::string_view name, float value);

    void DrawSprite(const SpriteDraw& sprite);
    // Triangles in local space, placed by world and sorted by its translation's z. The vertices'
    // colours are multiplied by tint. Throws std::invalid_argument when an index is out of range.
    void DrawMesh(DrawKind kind, TextureId texture, std::span<const Vertex> vertices,
                  std::span<const std::uint32_t> indices, const glm::mat4& world, const glm::vec4& tint,
                  int order);
    // A polyline in world space of the given width, coloured along its length; sorted by the z
    // of its first point. closed joins the last point back to the first.
    void DrawLine(std::span<const glm::vec3> points, float width, const Gradient& colors, bool closed,
                  int order, DrawKind kind = DrawKind::Line);
    // A mesh kept on the device (RetainedMesh), placed by world and sorted by its translation's z,
    // its colours multiplied by tint, sampling texture (0: white) at its uvs. Nothing of its
    // geometry is copied or uploaded this frame. Throws std::invalid_argument for mesh 0 or a kind
    // that is not a world mesh kind.
    void DrawRetained(DrawKind kind, MeshId mesh, const glm::mat4& world, const glm::vec4& tint, int order,
                      TextureId texture = 0);
    // matrices.size() instances of mesh. The matrices are read where they are when the frame ends,
    // not copied (a frame of many cars and roads spent a sixth of its time copying them), so the
    // caller keeps them unchanged until EndFrame.
    void DrawInstanced(MeshId mesh, const Material& material, std::span<const glm::mat4> matrices, float z,
                       int order);
    // The UI pass of the current frame.
    UiPass& Ui() { return _ui; }

    // Sorts, batches and issues the frame, then forgets its items.
    void EndFrame();
    const FrameStats& Stats() const { return _stats; }

    // A quad mesh 1 x 1 centred on the origin with uvs 0..1, made on first use (instanced sprites).
    MeshId UnitQuadMesh();

private:
    struct Item {
        DrawKind Kind = DrawKind::Sprite;
        TextureId Texture = 0;
        float Z = 0.0f;
        int Order = 0;
        std::uint32_t Seq = 0;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
        std::uint32_t VertexCount = 0;
        std::int32_t Instanced = -1; // into _instanced
        std::int32_t Retained = -1;  // into _retained
    };
    struct InstancedItem {
        MeshId Mesh = 0;
        Material Mat;
        const glm::mat4* Matrices = nullptr; // the caller's, until EndFrame
        std::uint32_t Count = 0;
    };
    struct RetainedItem {
        MeshId Mesh = 0;
        glm::mat4 World{1.0f};
        glm::vec4 Tint{1.0f};
    };
    struct Batch {
        DrawCall Call;
        std::int32_t Instanced = -1;
        std::int32_t Retained = -1;
    };

    static void CheckWorldMeshKind(DrawKind kind);
    void AddItem(DrawKind kind, TextureId texture, float z, int order, std::uint32_t firstIndex,
                 std::uint32_t firstVertex);
    void BuildWorldBatches();
    void BuildUiBatches();
    // Appends a world or UI item's indices to the open batch of the pass, or opens a new batch
    // when batching is off or the item differs from the open one in kind or texture.
    template <class DrawnItem>
    void MergeIntoBatch(std::size_t& open, RenderPass pass, const DrawnItem& item, float z, int order);

    RenderDevice& _device;
    bool _batching = true;
    bool _inFrame = false;
    glm::mat4 _worldViewProjection{1.0f};
    glm::mat4 _uiViewProjection{1.0f};
    glm::ivec2 _screen{0};
    glm::vec4 _clearColor{0.0f};
    MeshId _unitQuad = 0;

    FrameGeometry _geometry;
    UiPass _ui;
    std::vector<Item> _items;
    std::vector<std::uint32_t> _sorted;
    std::vector<InstancedItem> _instanced;
    std::vector<RetainedItem> _retained;
    std::vector<std::uint32_t> _drawIndices;
    std::vector<Batch> _batches;
    FrameStats _stats;
};

} // namespace wf
