// A RenderDevice that draws nothing and remembers everything: the calls of the last frame, the
// textures and meshes made, the global shader values. Tests and benchmarks read it.
#pragma once

#include "platform/render/RenderDevice.h"
#include "platform/render/ShaderValueTable.h"

#include <vector>

namespace wf {

// One call as the recorder kept it.
struct RecordedCall {
    RenderPass Pass = RenderPass::World;
    DrawKind Kind = DrawKind::Sprite;
    TextureId Texture = 0;
    MeshId Mesh = 0;               // instanced and retained calls only
    std::uint32_t VertexCount = 0; // instanced and retained: the mesh's vertices
    std::uint32_t IndexCount = 0;
    std::uint32_t InstanceCount = 0; // 1 for batched calls
    std::uint32_t ItemCount = 0;     // items merged into the call (instanced: 1)
    std::uint32_t FirstIndex = 0;    // into LastIndices(), batched calls only
    float FirstZ = 0.0f;
    int FirstOrder = 0;
    float LastZ = 0.0f;
    int LastOrder = 0;
    Material Mat;                     // instanced calls; retained calls: Color is the tint
    std::vector<glm::mat4> Instances; // instanced calls, when geometry is kept
    bool Retained = false;            // a mesh kept on the device, drawn once
    glm::mat4 World{1.0f};            // retained calls only
    glm::mat4 ViewProjection{1.0f};   // the pass's, as the call was given it
};

struct RecordedTexture {
    int Width = 0;
    int Height = 0;
    TextureFormat Format = TextureFormat::Rgba8;
    bool Alive = false;
    std::vector<std::uint8_t> Pixels; // when the device keeps pixels
};

class RecordingRenderDevice final : public RenderDevice {
public:
    RecordingRenderDevice();

    // Whether to copy each frame's vertices, indices and instance matrices (on by default; the
    // benchmark turns it off to measure the renderer rather than the copies).
    void SetKeepGeometry(bool keep) { _keepGeometry = keep; }
    // Whether to keep a copy of every texture's pixels (off by default: a test that composes a
    // frame on the CPU turns it on before the textures are made).
    void SetKeepPixels(bool keep) { _keepPixels = keep; }

    // Calls of the last frame begun, in issue order.
    const std::vector<RecordedCall>& Calls() const { return _calls; }
    // Frames ended so far.
    int FrameCount() const { return _frames; }
    const glm::vec4& ClearColor() const { return _clearColor; }
    glm::ivec2 ViewportSize() const { return _viewport; }
    // The last frame's uploaded geometry (empty when geometry is not kept).
    const std::vector<Vertex>& LastVertices() const { return _vertices; }
    const std::vector<std::uint32_t>& LastIndices() const { return _indices; }
    // The vertices a call draws, in index order (one per index): a retained mesh's vertices come
    // placed by the call's world and multiplied by its tint, an instanced call's once per instance,
    // placed by its matrix (widened by the global "_Scale" as the material asks), their uvs mapped
    // into the material's region and their colours multiplied by its colour, as drawn. Instanced
    // calls need the geometry kept.
    std::vector<Vertex> CallVertices(const RecordedCall& call) const;
    // A texture's pixels as last given (empty unless pixels are kept, or when none were given).
    const std::vector<std::uint8_t>& TexturePixels(TextureId id) const;
    // Times a mesh's geometry was replaced after it was made.
    int MeshUpdateCount(MeshId mesh) const;
    // A global value, or fallback when never set.
    float GlobalFloat(std::string_view name, float fallback = 0.0f) const;
    const RecordedTexture& Texture(TextureId id) const;
    int LiveTextureCount() const;
    int LiveMeshCount() const;

    TextureId WhiteTexture() const override { return 1; }
    TextureId CreateTexture(int width, int height, TextureFormat format, std::span<const std::uint8_t> pixels,
                            bool smooth = true) override;
    void UpdateTexture(TextureId texture, std::span<const std::uint8_t> pixels) override;
    void DestroyTexture(TextureId texture) override;
    MeshId CreateMesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) override;
    void UpdateMesh(MeshId mesh, std::span<const Vertex> vertices,
                    std::span<const std::uint32_t> indices) override;
    void DestroyMesh(MeshId mesh) override;
    void SetGlobalFloat(std::string_view name, float value) override;
    void BeginFrame(glm::ivec2 viewportSize, const glm::vec4& clearColor) override;
    void UploadGeometry(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) override;
    void Draw(const DrawCall& call) override;
    void DrawInstanced(const InstancedDrawCall& call) override;
    void DrawMesh(const MeshDrawCall& call) override;
    void EndFrame() override;

private:
    struct RecordedMesh {
        std::vector<Vertex> Vertices;
        std::vector<std::uint32_t> Indices;
        int Updates = 0;
        bool Alive = false;
    };
    const RecordedMesh* FindMesh(MeshId mesh) const;

    bool _keepGeometry = true;
    bool _keepPixels = false;
    int _frames = 0;
    glm::vec4 _clearColor{0.0f};
    glm::ivec2 _viewport{0};
    std::vector<RecordedCall> _calls;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<RecordedTexture> _textures; // index = id - 1
    std::vector<RecordedMesh> _meshes;      // index = id - 1
    ShaderValueTable _globals;
};

} // namespace wf
