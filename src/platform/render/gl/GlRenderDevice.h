// The RenderDevice on OpenGL 3.3 core, or OpenGL ES 3.0 / WebGL2: the shaders keep to the common
// subset and get their version line when the context is known.
//
// Needs a current context for its whole life (the window backend makes one). Owns its shader
// programs, buffers, textures and meshes and frees them when destroyed. Blending is premultiplied
// alpha; there is no depth buffer use, the Renderer sorts.
#pragma once

#include "platform/render/RenderDevice.h"
#include "platform/render/ShaderValueTable.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

class GlRenderDevice final : public RenderDevice {
public:
    // Compiles the shaders and makes the buffers on the current context. Returns null and says why
    // in error when there is no usable context or a shader does not compile.
    static std::unique_ptr<GlRenderDevice> Create(std::string& error);
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    // "OpenGL 4.5 (Core Profile) Mesa ..." or the like, for the log.
    const std::string& Description() const { return _description; }
    // True on an OpenGL ES (or WebGL) context.
    bool IsEs() const { return _es; }

    TextureId WhiteTexture() const override { return _white; }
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
    struct Program;
    struct TextureSlot {
        unsigned Handle = 0;
        int Width = 0;
        int Height = 0;
        TextureFormat Format = TextureFormat::Rgba8;
    };
    struct MeshSlot {
        unsigned Vao = 0;
        unsigned Vbo = 0;
        unsigned Ebo = 0;
        int IndexCount = 0;
    };
    GlRenderDevice() = default;
    bool Init(std::string& error);
    void ApplyGlobals(Program& program);
    void BindTexture(TextureId texture);
    // The live mesh of an id, or null.
    const MeshSlot* FindMesh(MeshId mesh) const;
    // Draws matrices.size() copies of mesh through the instanced program (a retained mesh is one copy).
    void DrawCopies(const MeshSlot& mesh, const Material& material, const glm::mat4& viewProjection,
                    std::span<const glm::mat4> matrices);

    std::string _description;
    bool _es = false;
    std::unique_ptr<Program> _batchProgram;
    std::unique_ptr<Program> _instancedProgram;
    unsigned _batchVao = 0;
    unsigned _batchVbo = 0;
    unsigned _batchEbo = 0;
    unsigned _instanceVbo = 0;
    TextureId _white = 0;
    std::vector<TextureSlot> _textures; // index = id - 1; Handle 0 when destroyed
    std::vector<MeshSlot> _meshes;      // index = id - 1; Vao 0 when destroyed
    ShaderValueTable _globals;
};

} // namespace wf
