// The small value types every part of the renderer shares: handles, vertices, materials and the
// kinds of draw item.
//
// Colours passed around the renderer are straight-alpha RGBA floats; they are premultiplied once,
// when packed into a vertex, so every texture and every blend is premultiplied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

namespace wf {

// A texture made by a RenderDevice; 0 is never a valid texture.
using TextureId = std::uint32_t;
// A mesh made by a RenderDevice for instanced drawing; 0 is never a valid mesh.
using MeshId = std::uint32_t;

// Most instance transforms one instanced call may carry; larger batches are split.
inline constexpr int MaxInstancesPerCall = 1023;

// What a draw item is; consecutive items of the same kind and texture share one draw call.
enum class DrawKind : std::uint8_t {
    Sprite,
    Polygon,   // area fills
    Outline,   // polygon outlines (closed strips)
    Line,      // line renderers
    Text,      // world-space text
    Instanced, // one mesh, many transforms
    UiImage,   // screen-space quads and 9-slice images
    UiText,    // screen-space text
};

const char* DrawKindName(DrawKind kind);

// The world pass is sorted by depth; the UI pass draws after it in submission order.
enum class RenderPass : std::uint8_t { World, Ui };

enum class TextureFormat : std::uint8_t {
    Rgba8,  // premultiplied RGBA, 4 bytes a pixel
    Alpha8, // coverage only, 1 byte a pixel; sampled as premultiplied white
};

// One vertex of batched geometry. Colour is premultiplied RGBA8 (PackColor).
struct Vertex {
    glm::vec3 Position{0.0f};
    glm::vec2 Uv{0.0f};
    std::uint32_t Color = 0xffffffffu;
};

// Throws std::invalid_argument naming the first index that is not below vertexCount.
void CheckIndices(std::size_t vertexCount, std::span<const std::uint32_t> indices);

// Premultiplies a straight-alpha colour (components clamped to 0..1) and packs it as RGBA8,
// red in the lowest byte.
std::uint32_t PackColor(const glm::vec4& color);
// The premultiplied colour a packed value holds, components 0..1.
glm::vec4 UnpackColor(std::uint32_t packed);
// Multiplies a packed premultiplied colour by a straight-alpha tint.
std::uint32_t TintPacked(std::uint32_t packed, const glm::vec4& tint);

// A texture region: (u0, v0, u1, v1) in 0..1, v0 at the bottom of the region.
using UvRect = glm::vec4;
inline constexpr UvRect FullUv{0.0f, 0.0f, 1.0f, 1.0f};

// How an instanced mesh is coloured. The mesh's own uvs (0..1) are mapped into Uv; the texture
// colour is multiplied by Color. ScaleWithGlobal lets the global "_Scale" value widen the mesh
// along its local x and y: each local axis is multiplied by 1 + ScaleWithGlobal * (_Scale - 1),
// so a weight of 0 ignores the value and 1 follows it fully (roads stay readable zoomed out).
struct Material {
    TextureId Texture = 0; // 0 draws the device's white texture
    UvRect Uv = FullUv;
    glm::vec4 Color{1.0f};
    glm::vec2 ScaleWithGlobal{0.0f};
};

} // namespace wf
