// What the UI toolkit draws after the world: screen-space quads, 9-slice images and text, in the
// order they are added (canvases in hierarchy order, then their graphics in hierarchy order).
//
// Positions are drawable pixels, origin bottom-left. Consecutive items of one kind and texture
// share a draw call. There is no scissor and no depth: later items draw over earlier ones.
#pragma once

#include "platform/render/FrameGeometry.h"

#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace wf {

class UiPass {
public:
    // One added item, as the Renderer batches it.
    struct Item {
        DrawKind Kind = DrawKind::UiImage;
        TextureId Texture = 0;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
        std::uint32_t VertexCount = 0;
    };

    UiPass(FrameGeometry& geometry, TextureId white) : _geometry(geometry), _white(white) {}

    // An axis-aligned rectangle from min to max showing the uv region, tinted by color.
    void AddQuad(TextureId texture, glm::vec2 min, glm::vec2 max, const UvRect& uv, const glm::vec4& color);
    // A 9-slice image: the corners keep their size, the edges stretch along one axis, the middle
    // along both. Borders are (left, bottom, right, top), in pixels on screen and in uv units in
    // the texture; a rectangle smaller than its borders shrinks them in proportion.
    void AddSliced(TextureId texture, glm::vec2 min, glm::vec2 max, const UvRect& uv,
                   const glm::vec4& borderPixels, const glm::vec4& borderUv, const glm::vec4& color);
    // Triangles given in some local space, placed on screen by toScreen (text, rotated images).
    // Throws std::invalid_argument when an index is out of range.
    void AddTriangles(DrawKind kind, TextureId texture, std::span<const Vertex> vertices,
                      std::span<const std::uint32_t> indices, const glm::mat4& toScreen,
                      const glm::vec4& tint);

    const std::vector<Item>& Items() const { return _items; }
    void Clear() { _items.clear(); }

private:
    void Push(DrawKind kind, TextureId texture, std::uint32_t firstIndex, std::uint32_t firstVertex);

    FrameGeometry& _geometry;
    TextureId _white;
    std::vector<Item> _items;
};

} // namespace wf
