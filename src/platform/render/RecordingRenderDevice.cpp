/*
 * Stands in for a drawing device by keeping each call and its data in memory, where they can be
 * read back. BeginFrame drops the previous frame's calls and batched geometry; UploadGeometry and
 * the three draw methods then fill them again, and they stay readable until the next BeginFrame.
 * Textures, meshes and global values live across frames. Textures and meshes sit in slots at id -
 * 1 that are marked dead but not erased, so an id keeps its meaning. CallVertices turns a recorded
 * call back into the vertices it covers, using the state held at the time it is asked.
 */
#include "platform/render/RecordingRenderDevice.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <stdexcept>

namespace wf {

namespace {
// Feeds the size checks of CreateTexture and UpdateTexture: a 4 x 2 texture needs 32 bytes as
// Rgba8 and 8 as Alpha8.
std::size_t BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::Rgba8 ? 4 : 1;
}
} // namespace

RecordingRenderDevice::RecordingRenderDevice() {
    // Must be the first texture added, since WhiteTexture() returns a constant 1. Its pixels are
    // stored whatever _keepPixels says.
    _textures.push_back({1, 1, TextureFormat::Rgba8, true, {255, 255, 255, 255}}); // the white texture, id 1
}

// Takes one of three paths: retained mesh, instanced mesh, or a range of the frame's index buffer.
// Meshes, globals and batched geometry are read as they are now, so ask before the next
// BeginFrame, UpdateMesh or SetGlobalFloat changes them. A mesh destroyed since the call gives an
// empty result.
std::vector<Vertex> RecordingRenderDevice::CallVertices(const RecordedCall& call) const {
    std::vector<Vertex> out;
    if (call.Retained) {
        const RecordedMesh* mesh = FindMesh(call.Mesh);
        if (mesh == nullptr)
            return out;
        const glm::mat4& world = call.World;
        out.reserve(mesh->Indices.size());
        for (std::uint32_t i : mesh->Indices) {
            const Vertex& v = mesh->Vertices[i];
            out.push_back(
                {glm::vec3(world * glm::vec4(v.Position, 1.0f)), v.Uv, TintPacked(v.Color, call.Mat.Color)});
        }
        return out;
    }
    if (call.Kind == DrawKind::Instanced) {
        const RecordedMesh* mesh = FindMesh(call.Mesh);
        if (mesh == nullptr)
            return out;
        const float scale = GlobalFloat("_Scale", 1.0f);
        // With _Scale 3, a weight of 0.5 gives 1 + 0.5 * 2 = 2, so that axis doubles. If _Scale
        // was never set, the fallback 1 leaves the mesh unwidened.
        const glm::vec2 widen = glm::vec2(1.0f) + call.Mat.ScaleWithGlobal * (scale - 1.0f);
        out.reserve(mesh->Indices.size() * call.Instances.size());
        for (const glm::mat4& instance : call.Instances) {
            for (std::uint32_t i : mesh->Indices) {
                const Vertex& v = mesh->Vertices[i];
                // Widening comes before the instance matrix, so it acts along the mesh's own axes
                // even when the instance is rotated; z is left alone.
                const glm::vec4 local(glm::vec2(v.Position) * widen, v.Position.z, 1.0f);
                // For a region (0.5, 0, 1, 1), a mesh uv of (0.5, 0.5) becomes (0.75, 0.5).
                const glm::vec2 uv = glm::mix(glm::vec2(call.Mat.Uv.x, call.Mat.Uv.y),
                                              glm::vec2(call.Mat.Uv.z, call.Mat.Uv.w), v.Uv);
                out.push_back({glm::vec3(instance * local), uv, TintPacked(v.Color, call.Mat.Color)});
            }
        }
        return out;
    }
    // Without kept geometry there is nothing to index, so the result is empty rather than an
    // exception from at().
    if (_indices.empty())
        return out;
    out.reserve(call.IndexCount);
    for (std::uint32_t i = 0; i < call.IndexCount; ++i)
        out.push_back(_vertices.at(_indices.at(call.FirstIndex + i)));
    return out;
}

float RecordingRenderDevice::GlobalFloat(std::string_view name, float fallback) const {
    return _globals.Get(name).value_or(fallback);
}

// A destroyed texture is still returned, with Alive false and its size and format intact; only ids
// that were never handed out throw.
const RecordedTexture& RecordingRenderDevice::Texture(TextureId id) const {
    if (id == 0 || id > _textures.size())
        throw std::invalid_argument(fmt::format("id: no texture {}", id));
    return _textures[id - 1];
}

const std::vector<std::uint8_t>& RecordingRenderDevice::TexturePixels(TextureId id) const {
    return Texture(id).Pixels;
}

int RecordingRenderDevice::LiveTextureCount() const {
    int n = 0;
    for (const RecordedTexture& t : _textures)
        n += t.Alive ? 1 : 0;
    return n;
}

int RecordingRenderDevice::MeshUpdateCount(MeshId mesh) const {
    const RecordedMesh* m = FindMesh(mesh);
    return m ? m->Updates : 0;
}

// Returns null for 0, for ids never made and for destroyed meshes. The pointer goes into _meshes,
// so a later CreateMesh may invalidate it.
const RecordingRenderDevice::RecordedMesh* RecordingRenderDevice::FindMesh(MeshId mesh) const {
    if (mesh == 0 || mesh > _meshes.size() || !_meshes[mesh - 1].Alive)
        return nullptr;
    return &_meshes[mesh - 1];
}

int RecordingRenderDevice::LiveMeshCount() const {
    int n = 0;
    for (const RecordedMesh& m : _meshes)
        n += m.Alive ? 1 : 0;
    return n;
}

TextureId RecordingRenderDevice::CreateTexture(int width, int height, TextureFormat format,
                                               std::span<const std::uint8_t> pixels, bool) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(
            fmt::format("width, height: {} x {} is not a texture size", width, height));
    // Widening to size_t before multiplying keeps large sizes from overflowing int. Empty pixels
    // pass, as a texture may be made without contents.
    if (!pixels.empty() && pixels.size() != std::size_t(width) * std::size_t(height) * BytesPerPixel(format))
        throw std::invalid_argument(
            fmt::format("pixels: {} bytes for a {} x {} texture", pixels.size(), width, height));
    RecordedTexture& t = _textures.emplace_back(RecordedTexture{width, height, format, true, {}});
    if (_keepPixels)
        t.Pixels.assign(pixels.begin(), pixels.end());
    // The new slot is the last one, so the size after appending is its id; the first texture made
    // here gets 2.
    return TextureId(_textures.size());
}

void RecordingRenderDevice::UpdateTexture(TextureId texture, std::span<const std::uint8_t> pixels) {
    // Tested before the size check, so a dead or unknown id is logged and never throws. For a live
    // texture, empty pixels do throw, unlike in CreateTexture.
    if (texture == 0 || texture > _textures.size() || !_textures[texture - 1].Alive) {
        Log::Error(fmt::format("[Renderer]: UpdateTexture of unknown texture {}", texture));
        return;
    }
    RecordedTexture& t = _textures[texture - 1];
    if (pixels.size() != std::size_t(t.Width) * std::size_t(t.Height) * BytesPerPixel(t.Format))
        throw std::invalid_argument(
            fmt::format("pixels: {} bytes for a {} x {} texture", pixels.size(), t.Width, t.Height));
    if (_keepPixels)
        t.Pixels.assign(pixels.begin(), pixels.end());
}

void RecordingRenderDevice::DestroyTexture(TextureId texture) {
    // Starting above 1 ignores id 0 and keeps the white texture alive. The pixels go, while size
    // and format are carried over into the dead slot.
    if (texture > 1 && texture <= _textures.size())
        _textures[texture - 1] = {_textures[texture - 1].Width,
                                  _textures[texture - 1].Height,
                                  _textures[texture - 1].Format,
                                  false,
                                  {}};
}

MeshId RecordingRenderDevice::CreateMesh(std::span<const Vertex> vertices,
                                         std::span<const std::uint32_t> indices) {
    // Checked before a slot is added, so a bad index throws without using up an id.
    CheckIndices(vertices.size(), indices);
    RecordedMesh& m = _meshes.emplace_back();
    m.Vertices.assign(vertices.begin(), vertices.end());
    m.Indices.assign(indices.begin(), indices.end());
    m.Alive = true;
    return MeshId(_meshes.size());
}

void RecordingRenderDevice::UpdateMesh(MeshId mesh, std::span<const Vertex> vertices,
                                       std::span<const std::uint32_t> indices) {
    // Runs ahead of the lookup, so bad indices throw even when the mesh is unknown. Updates then
    // counts only replacements that took place.
    CheckIndices(vertices.size(), indices);
    if (FindMesh(mesh) == nullptr) {
        Log::Error(fmt::format("[Renderer]: UpdateMesh of unknown mesh {}", mesh));
        return;
    }
    RecordedMesh& m = _meshes[mesh - 1];
    m.Vertices.assign(vertices.begin(), vertices.end());
    m.Indices.assign(indices.begin(), indices.end());
    ++m.Updates;
}

void RecordingRenderDevice::DestroyMesh(MeshId mesh) {
    if (mesh > 0 && mesh <= _meshes.size()) {
        // The slot stays so ids are never reused; its geometry goes.
        _meshes[mesh - 1] = {};
    }
}

void RecordingRenderDevice::SetGlobalFloat(std::string_view name, float value) {
    _globals.Set(name, value);
}

void RecordingRenderDevice::BeginFrame(glm::ivec2 viewportSize, const glm::vec4& clearColor) {
    _viewport = viewportSize;
    _clearColor = clearColor;
    _calls.clear();
    _vertices.clear();
    _indices.clear();
}

void RecordingRenderDevice::UploadGeometry(std::span<const Vertex> vertices,
                                           std::span<const std::uint32_t> indices) {
    // The buffers stay as BeginFrame left them, empty, so batched calls are still recorded but
    // expand to no vertices.
    if (!_keepGeometry)
        return;
    _vertices.assign(vertices.begin(), vertices.end());
    _indices.assign(indices.begin(), indices.end());
}

// Retained keeps its default false, which sends CallVertices to the uploaded index range starting
// at FirstIndex.
void RecordingRenderDevice::Draw(const DrawCall& call) {
    RecordedCall& r = _calls.emplace_back();
    r.Pass = call.Pass;
    r.Kind = call.Kind;
    r.Texture = call.Texture;
    r.VertexCount = call.VertexCount;
    r.IndexCount = call.IndexCount;
    r.InstanceCount = 1;
    r.ItemCount = call.ItemCount;
    r.FirstIndex = call.FirstIndex;
    r.FirstZ = call.FirstZ;
    r.FirstOrder = call.FirstOrder;
    r.LastZ = call.LastZ;
    r.LastOrder = call.LastOrder;
    r.ViewProjection = call.ViewProjection;
}

void RecordingRenderDevice::DrawInstanced(const InstancedDrawCall& call) {
    WF_ASSERT(call.Matrices.size() <= std::size_t(MaxInstancesPerCall),
              "the renderer splits instanced draws at MaxInstancesPerCall");
    RecordedCall& r = _calls.emplace_back();
    r.Pass = RenderPass::World;
    r.Kind = DrawKind::Instanced;
    r.Texture = call.Mat.Texture == 0 ? WhiteTexture() : call.Mat.Texture;
    r.Mesh = call.Mesh;
    // An unknown mesh still leaves a recorded call, with zero vertex and index counts, whereas
    // DrawMesh records nothing for one.
    if (const RecordedMesh* mesh = FindMesh(call.Mesh)) {
        r.VertexCount = std::uint32_t(mesh->Vertices.size());
        r.IndexCount = std::uint32_t(mesh->Indices.size());
    }
    r.InstanceCount = std::uint32_t(call.Matrices.size());
    r.ItemCount = 1;
    r.FirstZ = r.LastZ = call.Z;
    r.FirstOrder = r.LastOrder = call.Order;
    r.Mat = call.Mat;
    r.ViewProjection = call.ViewProjection;
    // The call only views its matrices through a span, so they are copied to outlive it. When
    // geometry is not kept, InstanceCount still tells how many there were.
    if (_keepGeometry)
        r.Instances.assign(call.Matrices.begin(), call.Matrices.end());
}

void RecordingRenderDevice::DrawMesh(const MeshDrawCall& call) {
    const RecordedMesh* mesh = FindMesh(call.Mesh);
    if (mesh == nullptr)
        return; // as the GL device: a destroyed mesh draws nothing
    RecordedCall& r = _calls.emplace_back();
    r.Pass = RenderPass::World;
    r.Kind = call.Kind;
    r.Texture = call.Texture == 0 ? WhiteTexture() : call.Texture;
    r.Mesh = call.Mesh;
    // Makes CallVertices place the mesh by World, whatever Kind the call carries.
    r.Retained = true;
    r.VertexCount = std::uint32_t(mesh->Vertices.size());
    r.IndexCount = std::uint32_t(mesh->Indices.size());
    r.InstanceCount = 1;
    r.ItemCount = 1;
    r.FirstZ = r.LastZ = call.Z;
    r.FirstOrder = r.LastOrder = call.Order;
    // The tint travels in the material's colour, where CallVertices looks for it; the other
    // material fields keep their defaults.
    r.Mat.Color = call.Tint;
    r.World = call.World;
    r.ViewProjection = call.ViewProjection;
}

void RecordingRenderDevice::EndFrame() {
    ++_frames;
}

} // namespace wf
