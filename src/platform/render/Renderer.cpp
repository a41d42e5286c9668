/*
 * Records draw requests during a frame and turns them into ordered device calls at its end. The
 * draw methods append geometry to one shared buffer and add an item holding its index range or an
 * index into a side list. EndFrame sorts the world items, copies their index ranges into a second
 * index buffer in drawing order, appends the UI items' ranges, uploads once, then walks the
 * batches. Vertices stay where they were first appended; only indices are reordered. BeginFrame
 * and EndFrame must alternate, and matrices passed for instancing must outlive the frame.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Assert.h"
#include "platform/render/PolylineStroke.h"
#include "platform/render/ShaderGlobals.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <stdexcept>

namespace wf {

namespace {
// Batches are referred to by index: pointers would dangle when the vector grows.
constexpr std::size_t NoBatch = ~std::size_t(0);
} // namespace

// The UI pass appends to the same _geometry as the world draws, so one upload serves both and UI
// index ranges can be copied exactly like world ones.
Renderer::Renderer(RenderDevice& device) : _device(device), _ui(_geometry, device.WhiteTexture()) {}

void Renderer::BeginFrame(const OrthographicCamera& camera) {
    WF_ASSERT(!_inFrame, "BeginFrame twice without EndFrame");
    _inFrame = true;
    _screen = camera.ScreenSize();
    _clearColor = camera.BackgroundColor;
    _worldViewProjection = camera.ViewProjection();
    // One unit is one pixel with the origin at the bottom left, so UI positions need no scaling:
    // on an 800 wide screen x = 400 lands in the middle.
    _uiViewProjection = glm::ortho(0.0f, float(_screen.x), 0.0f, float(_screen.y), -1.0f, 1.0f);
    // Values published by code that has no renderer at hand (the camera's "_Scale").
    ShaderGlobals::ApplyTo(_device);
}

void Renderer::SetGlobalFloat(std::string_view name, float value) {
    _device.SetGlobalFloat(name, value);
}

// Must run straight after the geometry is appended, because the counts are whatever the buffers
// gained since firstIndex and firstVertex. With firstIndex 6 and 12 indices now stored, IndexCount
// is 6.
void Renderer::AddItem(DrawKind kind, TextureId texture, float z, int order, std::uint32_t firstIndex,
                       std::uint32_t firstVertex) {
    Item& item = _items.emplace_back();
    item.Kind = kind;
    item.Texture = texture == 0 ? _device.WhiteTexture() : texture;
    item.Z = z;
    item.Order = order;
    item.Seq = std::uint32_t(_items.size() - 1);
    item.FirstIndex = firstIndex;
    item.IndexCount = std::uint32_t(_geometry.Indices.size()) - firstIndex;
    item.VertexCount = std::uint32_t(_geometry.Vertices.size()) - firstVertex;
}

void Renderer::DrawSprite(const SpriteDraw& sprite) {
    // Both sizes are taken before appending, since they mark where this sprite's range starts.
    auto firstIndex = std::uint32_t(_geometry.Indices.size());
    auto firstVertex = std::uint32_t(_geometry.Vertices.size());
    _geometry.AppendSprite(sprite.World, sprite.Size, sprite.Pivot, sprite.Uv, PackColor(sprite.Color));
    AddItem(DrawKind::Sprite, sprite.Texture, sprite.World[3].z, sprite.Order, firstIndex, firstVertex);
}

// Instanced and UI kinds are refused because they reach the batches by other routes: DrawInstanced
// and the UI pass.
void Renderer::CheckWorldMeshKind(DrawKind kind) {
    if (kind == DrawKind::Instanced || kind == DrawKind::UiImage || kind == DrawKind::UiText)
        throw std::invalid_argument(fmt::format("kind: {} is not a world mesh kind", DrawKindName(kind)));
}

void Renderer::DrawMesh(DrawKind kind, TextureId texture, std::span<const Vertex> vertices,
                        std::span<const std::uint32_t> indices, const glm::mat4& world, const glm::vec4& tint,
                        int order) {
    // Both checks come before anything is appended, so a throw leaves no half-written mesh in the
    // shared buffers.
    CheckWorldMeshKind(kind);
    CheckIndices(vertices.size(), indices);
    auto firstIndex = std::uint32_t(_geometry.Indices.size());
    auto firstVertex = std::uint32_t(_geometry.Vertices.size());
    // A white tint would change nothing, so the colours are then copied without unpacking and
    // repacking.
    bool tinted = tint != glm::vec4(1.0f);
    // Meshes are mostly one colour: tint each distinct packed colour once.
    std::uint32_t lastIn = vertices.empty() ? 0u : ~vertices[0].Color, lastOut = 0;
    // The world matrix is taken apart into its three axes and translation, and each position is a
    // weighted sum of them. The bottom row is ignored, so world must be affine.
    const glm::vec3 ox(world[0]), oy(world[1]), oz(world[2]), t(world[3]);
    for (const Vertex& v : vertices) {
        std::uint32_t color = v.Color;
        if (tinted) {
            // lastIn starts as the complement of the first colour, which can never equal it, so
            // the first vertex always computes lastOut before it is used.
            if (color != lastIn) {
                lastIn = color;
                lastOut = TintPacked(color, tint);
            }
            color = lastOut;
        }
        _geometry.Vertices.push_back(
            {t + ox * v.Position.x + oy * v.Position.y + oz * v.Position.z, v.Uv, color});
    }
    // The caller's indices count from its own first vertex, so they are shifted to the shared
    // buffer: with firstVertex 40, index 2 becomes 42.
    for (std::uint32_t i : indices)
        _geometry.Indices.push_back(firstVertex + i);
    AddItem(kind, texture, world[3].z, order, firstIndex, firstVertex);
}

void Renderer::DrawLine(std::span<const glm::vec3> points, float width, const Gradient& colors, bool closed,
                        int order, DrawKind kind) {
    auto firstIndex = std::uint32_t(_geometry.Indices.size());
    auto firstVertex = std::uint32_t(_geometry.Vertices.size());
    // A stroke reported as 0 gets no item, and points.front() below is not reached for it.
    if (PolylineStroke::Append(points, width, closed, colors, _geometry.Vertices, _geometry.Indices) == 0)
        return;
    AddItem(kind, 0, points.front().z, order, firstIndex, firstVertex);
}

void Renderer::DrawRetained(DrawKind kind, MeshId mesh, const glm::mat4& world, const glm::vec4& tint,
                            int order, TextureId texture) {
    CheckWorldMeshKind(kind);
    if (mesh == 0)
        throw std::invalid_argument("mesh: 0 is not a mesh");
    // World and tint are copied here, so the caller may change its own once this returns; the item
    // only keeps the entry's index.
    _retained.push_back({mesh, world, tint});
    Item& item = _items.emplace_back();
    item.Kind = kind;
    item.Texture = texture == 0 ? _device.WhiteTexture() : texture;
    item.Z = world[3].z;
    item.Order = order;
    item.Seq = std::uint32_t(_items.size() - 1);
    item.Retained = std::int32_t(_retained.size() - 1);
}

void Renderer::DrawInstanced(MeshId mesh, const Material& material, std::span<const glm::mat4> matrices,
                             float z, int order) {
    if (mesh == 0)
        throw std::invalid_argument("mesh: 0 is not a mesh");
    // With a limit of 1000, 2500 matrices would give items of 1000, 1000 and 500. The pieces share
    // z and order and have consecutive Seq, so sorting cannot put another item between them. An
    // empty span adds nothing.
    for (std::size_t first = 0; first < matrices.size(); first += MaxInstancesPerCall) {
        auto count = std::uint32_t(std::min<std::size_t>(MaxInstancesPerCall, matrices.size() - first));
        InstancedItem& inst = _instanced.emplace_back();
        inst.Mesh = mesh;
        inst.Mat = material;
        inst.Matrices = matrices.data() + first;
        inst.Count = count;
        Item& item = _items.emplace_back();
        item.Kind = DrawKind::Instanced;
        item.Texture = material.Texture == 0 ? _device.WhiteTexture() : material.Texture;
        item.Z = z;
        item.Order = order;
        item.Seq = std::uint32_t(_items.size() - 1);
        item.Instanced = std::int32_t(_instanced.size() - 1);
    }
}

MeshId Renderer::UnitQuadMesh() {
    // Mesh id 0 means not created yet, so later calls return the same mesh.
    if (_unitQuad == 0) {
        const Vertex v[4] = {{{-0.5f, -0.5f, 0.0f}, {0.0f, 0.0f}, 0xffffffffu},
                             {{0.5f, -0.5f, 0.0f}, {1.0f, 0.0f}, 0xffffffffu},
                             {{0.5f, 0.5f, 0.0f}, {1.0f, 1.0f}, 0xffffffffu},
                             {{-0.5f, 0.5f, 0.0f}, {0.0f, 1.0f}, 0xffffffffu}};
        const std::uint32_t i[6] = {0, 1, 2, 0, 2, 3};
        _unitQuad = _device.CreateMesh(v, i);
    }
    return _unitQuad;
}

// Only the newest batch may grow, because its indices must stay one contiguous run at the end of
// _drawIndices. A batch with FirstIndex 6 and IndexCount 6 that takes 6 more covers 6 to 17, and
// the next batch opens at 18. Here open is the caller's index into _batches, updated when a batch
// is added.
template <class DrawnItem>
void Renderer::MergeIntoBatch(std::size_t& open, RenderPass pass, const DrawnItem& item, float z, int order) {
    if (!_batching || open == NoBatch || _batches[open].Call.Kind != item.Kind ||
        _batches[open].Call.Texture != item.Texture) {
        open = _batches.size();
        DrawCall& call = _batches.emplace_back().Call;
        call.Pass = pass;
        call.Kind = item.Kind;
        call.Texture = item.Texture;
        call.ViewProjection = pass == RenderPass::World ? _worldViewProjection : _uiViewProjection;
        call.FirstIndex = std::uint32_t(_drawIndices.size());
        call.FirstZ = z;
        call.FirstOrder = order;
    }
    _drawIndices.insert(_drawIndices.end(), _geometry.Indices.begin() + item.FirstIndex,
                        _geometry.Indices.begin() + item.FirstIndex + item.IndexCount);
    // Looked up again so that a batch just opened and one being extended go through the same
    // counting.
    DrawCall& call = _batches[open].Call;
    call.IndexCount += item.IndexCount;
    call.VertexCount += item.VertexCount;
    call.ItemCount += 1;
    call.LastZ = z;
    call.LastOrder = order;
}

// Sorts indices rather than the items themselves. Items given as (z 1, order 0), (z 5, order 2),
// (z 5, order 1) come out third, second, first.
void Renderer::BuildWorldBatches() {
    _sorted.resize(_items.size());
    for (std::uint32_t i = 0; i < _sorted.size(); ++i)
        _sorted[i] = i;
    // Seq makes the key unique, so an unstable sort (which needs no buffer) is deterministic.
    std::sort(_sorted.begin(), _sorted.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Item& x = _items[a];
        const Item& y = _items[b];
        if (x.Z != y.Z)
            return x.Z > y.Z;
        if (x.Order != y.Order)
            return x.Order < y.Order;
        return x.Seq < y.Seq;
    });

    std::size_t open = NoBatch;
    for (std::uint32_t index : _sorted) {
        const Item& item = _items[index];
        if (item.Instanced >= 0 || item.Retained >= 0) {
            Batch& b = _batches.emplace_back();
            b.Instanced = item.Instanced;
            b.Retained = item.Retained;
            b.Call.Kind = item.Kind;
            b.Call.Texture = item.Texture;
            b.Call.FirstZ = b.Call.LastZ = item.Z;
            b.Call.FirstOrder = b.Call.LastOrder = item.Order;
            // Closing the open batch keeps depth order: for sprite, retained mesh, sprite with one
            // texture, the last sprite would otherwise join the first batch and be drawn before
            // the mesh.
            open = NoBatch;
            continue;
        }
        MergeIntoBatch(open, RenderPass::World, item, item.Z, item.Order);
    }
}

void Renderer::BuildUiBatches() {
    // Starting with no open batch keeps UI items out of the last world batch, which uses another
    // projection.
    std::size_t open = NoBatch;
    int order = 0;
    for (const UiPass::Item& item : _ui.Items()) {
        // UI items keep hierarchy order and no depth.
        MergeIntoBatch(open, RenderPass::Ui, item, 0.0f, order++);
    }
}

void Renderer::EndFrame() {
    WF_ASSERT(_inFrame, "EndFrame without BeginFrame");
    _inFrame = false;
    // The order of _batches is the order of drawing, so the world must be built before the UI.
    BuildWorldBatches();
    BuildUiBatches();

    _device.BeginFrame(_screen, _clearColor);
    // A frame of only retained or instanced items has no indices of its own and skips the upload.
    if (!_drawIndices.empty())
        _device.UploadGeometry(_geometry.Vertices, _drawIndices);
    // Reset here and not in BeginFrame, so Stats() keeps describing the last finished frame while
    // the next is collected.
    _stats = {};
    for (const Batch& b : _batches) {
        if (b.Instanced >= 0) {
            const InstancedItem& inst = _instanced[std::size_t(b.Instanced)];
            InstancedDrawCall call;
            call.Mesh = inst.Mesh;
            call.Mat = inst.Mat;
            call.ViewProjection = _worldViewProjection;
            call.Matrices = std::span<const glm::mat4>(inst.Matrices, inst.Count);
            call.Z = b.Call.FirstZ;
            call.Order = b.Call.FirstOrder;
            _device.DrawInstanced(call);
            ++_stats.InstancedCalls;
            ++_stats.WorldCalls;
            _stats.Instances += int(inst.Count);
            // Each piece of a split instanced draw counts as one item.
            ++_stats.Items;
        } else if (b.Retained >= 0) {
            const RetainedItem& kept = _retained[std::size_t(b.Retained)];
            MeshDrawCall call;
            call.Kind = b.Call.Kind;
            call.Mesh = kept.Mesh;
            call.Texture = b.Call.Texture;
            call.ViewProjection = _worldViewProjection;
            call.World = kept.World;
            call.Tint = kept.Tint;
            call.Z = b.Call.FirstZ;
            call.Order = b.Call.FirstOrder;
            _device.DrawMesh(call);
            ++_stats.RetainedCalls;
            ++_stats.WorldCalls;
            ++_stats.Items;
        } else {
            _device.Draw(b.Call);
            ++(b.Call.Pass == RenderPass::World ? _stats.WorldCalls : _stats.UiCalls);
            _stats.Items += int(b.Call.ItemCount);
            // Counts only vertices uploaded for this frame; retained and instanced meshes add
            // none.
            _stats.Vertices += int(b.Call.VertexCount);
        }
        ++_stats.DrawCalls;
    }
    _device.EndFrame();

    // Items and batches hold positions in the other lists, so all are emptied together, and only
    // after the device has finished the frame.
    _geometry.Clear();
    _ui.Clear();
    _items.clear();
    _instanced.clear();
    _retained.clear();
    _drawIndices.clear();
    _batches.clear();
}

} // namespace wf
