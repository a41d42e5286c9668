// The interface between the renderer and what actually draws: OpenGL, or a recorder for tests.
//
// The Renderer sorts and batches; a device only uploads one frame's geometry and runs the calls
// it is given, in order. A device owns every texture and mesh it made and frees them with itself.
// Geometry that rarely changes (the map's area fills and outlines) lives in meshes the device
// keeps between frames: a frame then only names the mesh, its transform and its tint.
#pragma once

#include "platform/render/RenderTypes.h"
#include "platform/scene/LifeFlag.h"

#include <cstdint>
#include <glm/ext/vector_int2.hpp>
#include <glm/mat4x4.hpp>
#include <memory>
#include <span>
#include <string_view>

namespace wf {

// One call over a range of the frame's uploaded index buffer.
struct DrawCall {
    RenderPass Pass = RenderPass::World;
    DrawKind Kind = DrawKind::Sprite;
    TextureId Texture = 0;
    glm::mat4 ViewProjection{1.0f};
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    // What the call covers, for recorders and statistics.
    std::uint32_t VertexCount = 0;
    std::uint32_t ItemCount = 0;
    // Sort keys of the first and last item of the batch.
    float FirstZ = 0.0f;
    int FirstOrder = 0;
    float LastZ = 0.0f;
    int LastOrder = 0;
};

// One instanced call: Matrices.size() copies of a mesh, at most MaxInstancesPerCall.
struct InstancedDrawCall {
    MeshId Mesh = 0;
    Material Mat;
    glm::mat4 ViewProjection{1.0f};
    std::span<const glm::mat4> Matrices;
    float Z = 0.0f;
    int Order = 0;
};

// One retained mesh drawn once: placed by World, its vertex colours multiplied by Tint, sampling
// Texture at the mesh's uvs.
struct MeshDrawCall {
    DrawKind Kind = DrawKind::Polygon;
    MeshId Mesh = 0;
    TextureId Texture = 0; // 0: the white texture
    glm::mat4 ViewProjection{1.0f};
    glm::mat4 World{1.0f};
    glm::vec4 Tint{1.0f}; // straight alpha
    float Z = 0.0f;
    int Order = 0;
};

class RenderDevice {
public:
    RenderDevice() = default;
    virtual ~RenderDevice() { _life->alive = false; }
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Cleared when the device goes: a mesh kept by a scene object that outlives the drawing
    // (a test tearing down its renderer first) then knows not to free it.
    const std::shared_ptr<LifeFlag>& Life() const { return _life; }

    // A 1 x 1 opaque white texture that untextured geometry samples; valid for the device's life.
    virtual TextureId WhiteTexture() const = 0;
    // Makes a texture of width x height pixels, row 0 at v = 0 (pixels may be empty: contents undefined).
    // Throws std::invalid_argument when the sizes or the pixel count do not match.
    virtual TextureId CreateTexture(int width, int height, TextureFormat format,
                                    std::span<const std::uint8_t> pixels, bool smooth = true) = 0;
    // Replaces all pixels of a texture; unknown ids are logged and ignored.
    virtual void UpdateTexture(TextureId texture, std::span<const std::uint8_t> pixels) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    // A mesh for instanced drawing (local coordinates, triangles). Throws std::invalid_argument
    // when an index is out of range.
    virtual MeshId CreateMesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) = 0;
    // Replaces a mesh's geometry in place. Throws std::invalid_argument when an index is out of
    // range; unknown ids are logged and ignored.
    virtual void UpdateMesh(MeshId mesh, std::span<const Vertex> vertices,
                            std::span<const std::uint32_t> indices) = 0;
    virtual void DestroyMesh(MeshId mesh) = 0;

    // A named value every shader that declares it sees (for example "_Scale").
    virtual void SetGlobalFloat(std::string_view name, float value) = 0;

    // Starts a frame: the drawable size and the colour it is cleared to.
    virtual void BeginFrame(glm::ivec2 viewportSize, const glm::vec4& clearColor) = 0;
    // The frame's batched geometry, uploaded once before its calls.
    virtual void UploadGeometry(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    virtual void DrawInstanced(const InstancedDrawCall& call) = 0;
    // Draws a retained mesh; a destroyed or unknown mesh draws nothing.
    virtual void DrawMesh(const MeshDrawCall& call) = 0;
    virtual void EndFrame() = 0;

private:
    std::shared_ptr<LifeFlag> _life = std::make_shared<LifeFlag>();
};

} // namespace wf
