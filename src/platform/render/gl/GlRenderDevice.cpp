/*
 * Carries out the renderer's drawing on an OpenGL context, which must be current from Create to
 * destruction. Two paths share one fragment shader: UploadGeometry fills a streamed batch that
 * Draw takes ranges from, while stored meshes go through DrawCopies with one matrix per copy.
 * Textures and meshes are named by their place in a slot list plus one, so zero means none and a
 * destroyed slot stays behind empty. Colours are premultiplied by alpha throughout to suit the one
 * blend mode set in Init.
 */
#include "platform/render/gl/GlRenderDevice.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

#include <cstddef>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace wf {

namespace {

// Shader bodies in the subset GLSL 3.30 core and GLSL ES 3.00 share; the version line is added
// when the context is known.
constexpr const char* BatchVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

// Draws stored meshes, placed by a matrix per instance. The widening acts on local x and y before
// the transform: with u_ScaleWithGlobal (1, 0) and _Scale 3, x is tripled and y is kept, and with
// (0, 0) the global has no effect. The mesh's uv of 0 to 1 is stretched over u_UvRect, from its xy
// to its zw.
constexpr const char* InstancedVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in mat4 a_Instance;
uniform mat4 u_ViewProjection;
uniform vec4 u_UvRect;
uniform vec4 u_Color;
uniform vec2 u_ScaleWithGlobal;
uniform float _Scale;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    vec2 widen = vec2(1.0) + u_ScaleWithGlobal * (_Scale - 1.0);
    v_Uv = mix(u_UvRect.xy, u_UvRect.zw, a_Uv);
    v_Color = a_Color * u_Color;
    gl_Position = u_ViewProjection * a_Instance * vec4(a_Position.xy * widen, a_Position.z, 1.0);
}
)";

// Multiplies two premultiplied colours, which gives a premultiplied result, as the blend function
// expects.
constexpr const char* Fragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
    o_Color = texture(u_Texture, v_Uv) * v_Color;
}
)";

// Returns a shader the caller must delete, or 0 with the reason in error and nothing left to free.
GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = fmt::format("{} shader does not compile: {}",
                            stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Counts one byte for anything but Rgba8, matching the GL_R8 storage CreateTexture picks in that
// case.
std::size_t BytesPerPixel(TextureFormat format) {
    return format == TextureFormat::Rgba8 ? 4 : 1;
}

// Records the Vertex fields into the bound vertex array, reading from the bound array buffer, so
// the caller must bind both first. The locations match those written in the vertex shaders.
void SetupVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    // Normalized: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, Color)));
}

} // namespace

// A linked program and its uniform locations. A location of -1 means the program has no such
// uniform, as with u_UvRect in the batch program; OpenGL ignores a write to it.
struct GlRenderDevice::Program {
    GLuint Id = 0;
    GLint ViewProjection = -1;
    GLint Texture = -1;
    GLint UvRect = -1;
    GLint Color = -1;
    GLint ScaleWithGlobal = -1;
    std::vector<GLint> GlobalLocations; // per id of _globals; -2 until looked up

    ~Program() {
        if (Id != 0)
            glDeleteProgram(Id);
    }
};

// When Init fails, the partly built device is destroyed here and frees what it had made, so the
// caller gets either a working device or null with error filled.
std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(std::string& error) {
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    if (!device->Init(error))
        return nullptr;
    return device;
}

bool GlRenderDevice::Init(std::string& error) {
    const GLubyte* version = glGetString(GL_VERSION);
    if (version == nullptr) {
        error = "no current OpenGL context";
        return false;
    }
    _es = GlApi::IsEs();
    int glVersion = GlApi::Version();
    // Desktop 3.2 reads as 32 and is refused, while ES 3.0 reads as 30 and passes.
    if (glVersion < (_es ? 30 : 33)) {
        error = fmt::format("OpenGL {} 3.{} or newer is needed, the context has {}", _es ? "ES" : "",
                            _es ? 0 : 3, reinterpret_cast<const char*>(version));
        return false;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    _description = fmt::format("{} ({})", reinterpret_cast<const char*>(version),
                               renderer ? reinterpret_cast<const char*>(renderer) : "unknown renderer");

    // The version line has to come first in the source, so it is put before the body. ES has no
    // default float precision in fragment shaders, hence the second line.
    const std::string header = _es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    auto link = [&](const char* vertex, std::unique_ptr<Program>& out) {
        GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
        if (vs == 0)
            return false;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, header + Fragment, error);
        if (fs == 0) {
            glDeleteShader(vs);
            return false;
        }
        // Stored before linking, so if the link fails the program object is still owned and gets
        // deleted with the device.
        out = std::make_unique<Program>();
        out->Id = glCreateProgram();
        glAttachShader(out->Id, vs);
        glAttachShader(out->Id, fs);
        glLinkProgram(out->Id);
        // Deleting an attached shader only marks it; it goes when the program does.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(out->Id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(out->Id, sizeof log, nullptr, log);
            error = fmt::format("shader program does not link: {}", log);
            return false;
        }
        out->ViewProjection = glGetUniformLocation(out->Id, "u_ViewProjection");
        out->Texture = glGetUniformLocation(out->Id, "u_Texture");
        out->UvRect = glGetUniformLocation(out->Id, "u_UvRect");
        out->Color = glGetUniformLocation(out->Id, "u_Color");
        out->ScaleWithGlobal = glGetUniformLocation(out->Id, "u_ScaleWithGlobal");
        // A uniform write goes to the program in use. The sampler's unit is kept by the program,
        // so setting it once is enough as long as textures are bound to unit 0.
        glUseProgram(out->Id);
        glUniform1i(out->Texture, 0);
        return true;
    };
    if (!link(BatchVertex, _batchProgram) || !link(InstancedVertex, _instancedProgram))
        return false;

    glGenVertexArrays(1, &_batchVao);
    glGenBuffers(1, &_batchVbo);
    glGenBuffers(1, &_batchEbo);
    glBindVertexArray(_batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, _batchVbo);
    // The vertex array remembers its element buffer, so it must be bound before this line.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _batchEbo);
    SetupVertexLayout();
    glBindVertexArray(0);
    glGenBuffers(1, &_instanceVbo);

    // Until the camera says otherwise, meshes that follow "_Scale" keep their size.
    _globals.Set("_Scale", 1.0f);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = CreateTexture(1, 1, TextureFormat::Rgba8, white, false);

    // With no depth test, later draws cover earlier ones, so the order of calls decides what is on
    // top. With no face culling, either winding and mirrored transforms are drawn.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source is added as it is because its colour already carries its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        error = fmt::format("OpenGL error 0x{:x} while setting up the renderer", unsigned(err));
        return false;
    }
    return true;
}

GlRenderDevice::~GlRenderDevice() {
    // Slots emptied by DestroyTexture or DestroyMesh hold 0 and are skipped.
    for (const TextureSlot& t : _textures)
        if (t.Handle != 0)
            glDeleteTextures(1, &t.Handle);
    for (const MeshSlot& m : _meshes) {
        if (m.Vao != 0) {
            glDeleteVertexArrays(1, &m.Vao);
            glDeleteBuffers(1, &m.Vbo);
            glDeleteBuffers(1, &m.Ebo);
        }
    }
    // These four objects are made together in Init, so one test covers them; after an early
    // failure there are none.
    if (_batchVao != 0) {
        glDeleteVertexArrays(1, &_batchVao);
        glDeleteBuffers(1, &_batchVbo);
        glDeleteBuffers(1, &_batchEbo);
        glDeleteBuffers(1, &_instanceVbo);
    }
}

// Makes a texture and returns its id. Empty pixels reserve the storage with undefined contents, to
// be filled by UpdateTexture; otherwise the byte count must match exactly.
TextureId GlRenderDevice::CreateTexture(int width, int height, TextureFormat format,
                                        std::span<const std::uint8_t> pixels, bool smooth) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(
            fmt::format("width, height: {} x {} is not a texture size", width, height));
    // A 3 x 2 Rgba8 texture needs 24 bytes. Widening before the multiplication keeps large sizes
    // from overflowing int.
    if (!pixels.empty() && pixels.size() != std::size_t(width) * std::size_t(height) * BytesPerPixel(format))
        throw std::invalid_argument(
            fmt::format("pixels: {} bytes for a {} x {} texture", pixels.size(), width, height));
    TextureSlot slot{0, width, height, format};
    glGenTextures(1, &slot.Handle);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, slot.Handle);
    // Rows are tightly packed. With the default alignment of 4, a one-byte texture 3 pixels wide
    // would be read as 4 bytes a row and come out sheared.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const void* data = pixels.empty() ? nullptr : pixels.data();
    if (format == TextureFormat::Rgba8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    } else {
        // Coverage sampled as premultiplied white: every channel reads the one byte.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, data);
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        // The four swizzle names are consecutive values, from red to alpha.
        for (int i = 0; i < 4; ++i)
            glTexParameteri(GL_TEXTURE_2D, GLenum(GL_TEXTURE_SWIZZLE_R + i), swizzle[i]);
    }
    // The default minifying filter wants mipmaps. None are made here, so without this the texture
    // would be incomplete and not sample properly.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _textures.push_back(slot);
    return TextureId(_textures.size());
}

// Replaces the whole image. An unknown or destroyed id is logged and ignored, while a wrong byte
// count throws.
void GlRenderDevice::UpdateTexture(TextureId texture, std::span<const std::uint8_t> pixels) {
    if (texture == 0 || texture > _textures.size() || _textures[texture - 1].Handle == 0) {
        Log::Error(fmt::format("[Renderer]: UpdateTexture of unknown texture {}", texture));
        return;
    }
    const TextureSlot& t = _textures[texture - 1];
    if (pixels.size() != std::size_t(t.Width) * std::size_t(t.Height) * BytesPerPixel(t.Format))
        throw std::invalid_argument(
            fmt::format("pixels: {} bytes for a {} x {} texture", pixels.size(), t.Width, t.Height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.Handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Writes into the existing storage, so the filter, wrap and swizzle settings stay in force.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width, t.Height,
                    t.Format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels.data());
}

// Deletes the image but keeps the slot, so ids are not reused and an old id draws white instead of
// someone else's texture. The white texture is refused because other draws fall back on it.
void GlRenderDevice::DestroyTexture(TextureId texture) {
    if (texture == _white || texture == 0 || texture > _textures.size())
        return;
    TextureSlot& t = _textures[texture - 1];
    if (t.Handle != 0)
        glDeleteTextures(1, &t.Handle);
    t.Handle = 0;
}

// Stores a mesh whose vertex array reads its vertices from its own buffer and its instance
// matrices from the buffer shared by all meshes.
MeshId GlRenderDevice::CreateMesh(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    CheckIndices(vertices.size(), indices);
    MeshSlot m;
    m.IndexCount = int(indices.size());
    glGenVertexArrays(1, &m.Vao);
    glGenBuffers(1, &m.Vbo);
    glGenBuffers(1, &m.Ebo);
    glBindVertexArray(m.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.Vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), GL_STATIC_DRAW);
    SetupVertexLayout();
    // The instance transform: a mat4 attribute takes four consecutive locations, one column each.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Each attribute remembers the buffer bound when its pointer is set, so DrawCopies can refill
    // _instanceVbo without touching the mesh. The columns lie at byte offsets 0, 16, 32 and 48 of
    // each 64-byte matrix.
    for (int column = 0; column < 4; ++column) {
        GLuint location = GLuint(3 + column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(sizeof(glm::vec4) * std::size_t(column)));
        // Advances once per copy; without it each vertex would take its own matrix.
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
    _meshes.push_back(m);
    return MeshId(_meshes.size());
}

// Refills both buffers under the same id, and the new data may differ in size. The attribute
// pointers name the buffers, not their storage, so the layout need not be set up again.
void GlRenderDevice::UpdateMesh(MeshId mesh, std::span<const Vertex> vertices,
                                std::span<const std::uint32_t> indices) {
    CheckIndices(vertices.size(), indices);
    if (FindMesh(mesh) == nullptr) {
        Log::Error(fmt::format("[Renderer]: UpdateMesh of unknown mesh {}", mesh));
        return;
    }
    MeshSlot& m = _meshes[mesh - 1];
    m.IndexCount = int(indices.size());
    // The element buffer is part of the vertex array's state: bind the array before touching it.
    glBindVertexArray(m.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.Vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.Ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// Returns null for 0, an id out of range or a destroyed mesh. The pointer leads into _meshes, so a
// later CreateMesh may invalidate it.
const GlRenderDevice::MeshSlot* GlRenderDevice::FindMesh(MeshId mesh) const {
    if (mesh == 0 || mesh > _meshes.size() || _meshes[mesh - 1].Vao == 0)
        return nullptr;
    return &_meshes[mesh - 1];
}

void GlRenderDevice::DestroyMesh(MeshId mesh) {
    if (mesh == 0 || mesh > _meshes.size())
        return;
    MeshSlot& m = _meshes[mesh - 1];
    if (m.Vao != 0) {
        glDeleteVertexArrays(1, &m.Vao);
        glDeleteBuffers(1, &m.Vbo);
        glDeleteBuffers(1, &m.Ebo);
    }
    // Clears the handles so that FindMesh and the destructor treat the slot as empty.
    m = {};
}

void GlRenderDevice::SetGlobalFloat(std::string_view name, float value) {
    _globals.Set(name, value);
}

// Writes the shared values into program, which must already be in use. Locations are looked up on
// first need and matched to globals by index.
void GlRenderDevice::ApplyGlobals(Program& program) {
    const std::vector<ShaderValueTable::Entry>& globals = _globals.Entries();
    // Only names added since the last call get -2; those looked up before are kept.
    program.GlobalLocations.resize(globals.size(), -2);
    for (std::size_t i = 0; i < globals.size(); ++i) {
        if (program.GlobalLocations[i] == -2)
            program.GlobalLocations[i] = glGetUniformLocation(program.Id, globals[i].Name.c_str());
        // A program without the uniform has -1 stored, so it is asked once and then passed over.
        if (program.GlobalLocations[i] >= 0 && globals[i].IsSet)
            glUniform1f(program.GlobalLocations[i], globals[i].Value);
    }
}

// Binds to unit 0, the one the samplers were given in Init. An id of 0 or out of range ends up
// white too.
void GlRenderDevice::BindTexture(TextureId texture) {
    GLuint handle = 0;
    if (texture > 0 && texture <= _textures.size())
        handle = _textures[texture - 1].Handle;
    if (handle == 0)
        handle = _textures[_white - 1].Handle; // a destroyed texture draws white rather than garbage
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, handle);
}

void GlRenderDevice::BeginFrame(glm::ivec2 viewportSize, const glm::vec4& clearColor) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportSize.x, viewportSize.y);
    float a = clearColor.a;
    // Premultiplied like everything drawn: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0).
    glClearColor(clearColor.r * a, clearColor.g * a, clearColor.b * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Replaces the whole batch, so it has to come before the Draw calls whose index ranges refer to
// it.
void GlRenderDevice::UploadGeometry(std::span<const Vertex> vertices,
                                    std::span<const std::uint32_t> indices) {
    glBindVertexArray(_batchVao);
    // Orphan and refill: the driver hands out fresh storage instead of waiting on last frame's draws.
    glBindBuffer(GL_ARRAY_BUFFER, _batchVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _batchEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
}

void GlRenderDevice::Draw(const DrawCall& call) {
    if (call.IndexCount == 0)
        return;
    glUseProgram(_batchProgram->Id);
    glUniformMatrix4fv(_batchProgram->ViewProjection, 1, GL_FALSE, glm::value_ptr(call.ViewProjection));
    ApplyGlobals(*_batchProgram);
    BindTexture(call.Texture);
    glBindVertexArray(_batchVao);
    // The offset is in bytes: a FirstIndex of 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, GLsizei(call.IndexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t(call.FirstIndex) * sizeof(std::uint32_t)));
}

void GlRenderDevice::DrawInstanced(const InstancedDrawCall& call) {
    WF_ASSERT(call.Matrices.size() <= std::size_t(MaxInstancesPerCall),
              "the renderer splits instanced draws at MaxInstancesPerCall");
    const MeshSlot* mesh = FindMesh(call.Mesh);
    // No copies or an unknown mesh draws nothing and reports nothing.
    if (call.Matrices.empty() || mesh == nullptr)
        return;
    DrawCopies(*mesh, call.Mat, call.ViewProjection, call.Matrices);
}

// Draws one stored mesh as a single instance, so it shares the shader and buffer handling of
// DrawInstanced. Fields of the material not set here keep their defaults.
void GlRenderDevice::DrawMesh(const MeshDrawCall& call) {
    const MeshSlot* mesh = FindMesh(call.Mesh);
    if (mesh == nullptr || mesh->IndexCount == 0)
        return;
    Material tint;
    tint.Texture = call.Texture;
    tint.Color = call.Tint;
    DrawCopies(*mesh, tint, call.ViewProjection, std::span<const glm::mat4>(&call.World, 1));
}

// The shared end of DrawInstanced and DrawMesh, which have checked that the mesh exists and that
// there is at least one matrix.
void GlRenderDevice::DrawCopies(const MeshSlot& mesh, const Material& material,
                                const glm::mat4& viewProjection, std::span<const glm::mat4> matrices) {
    Program& p = *_instancedProgram;
    glUseProgram(p.Id);
    glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4fv(p.UvRect, 1, glm::value_ptr(material.Uv));
    // The material colour arrives with straight alpha and is premultiplied here, once per call.
    float a = material.Color.a;
    glUniform4f(p.Color, material.Color.r * a, material.Color.g * a, material.Color.b * a, a);
    glUniform2fv(p.ScaleWithGlobal, 1, glm::value_ptr(material.ScaleWithGlobal));
    ApplyGlobals(p);
    BindTexture(material.Texture == 0 ? _white : material.Texture);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Fresh storage on each call lets several draws in a frame reuse one buffer without disturbing
    // those already issued.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrices.size_bytes()), matrices.data(), GL_STREAM_DRAW);
    glBindVertexArray(mesh.Vao);
    // The null pointer means offset 0 in the element buffer the mesh's vertex array holds.
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(matrices.size()));
}

void GlRenderDevice::EndFrame() {
    // Leaves no vertex array bound, so a later element buffer binding cannot change a mesh.
    glBindVertexArray(0);
    // Reads one recorded error, which may come from any call since the last check, uploads between
    // frames included.
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
        Log::Error(fmt::format("[Renderer]: OpenGL error 0x{:x} in the frame", unsigned(err)));
}

} // namespace wf
