/*
 * Appends UI geometry to a shared FrameGeometry and records one item per add call. Each add method
 * notes the buffer sizes, appends its vertices and indices, then calls Push, which takes the
 * differences as the item's counts, so nothing else may append in between. Clear drops the items
 * but leaves the geometry to its holder.
 */
#include "platform/render/UiPass.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace wf {

void UiPass::Push(DrawKind kind, TextureId texture, std::uint32_t firstIndex, std::uint32_t firstVertex) {
    // Texture 0 becomes the white texture, so an untextured item shows its plain colour.
    _items.push_back({kind, texture == 0 ? _white : texture, firstIndex,
                      std::uint32_t(_geometry.Indices.size()) - firstIndex,
                      std::uint32_t(_geometry.Vertices.size()) - firstVertex});
}

void UiPass::AddQuad(TextureId texture, glm::vec2 min, glm::vec2 max, const UvRect& uv,
                     const glm::vec4& color) {
    auto firstIndex = std::uint32_t(_geometry.Indices.size());
    auto firstVertex = std::uint32_t(_geometry.Vertices.size());
    _geometry.AppendQuad({min.x, min.y, 0.0f}, {max.x, min.y, 0.0f}, {max.x, max.y, 0.0f},
                         {min.x, max.y, 0.0f}, uv, PackColor(color));
    Push(DrawKind::UiImage, texture, firstIndex, firstVertex);
}

void UiPass::AddSliced(TextureId texture, glm::vec2 min, glm::vec2 max, const UvRect& uv,
                       const glm::vec4& borderPixels, const glm::vec4& borderUv, const glm::vec4& color) {
    glm::vec2 size = max - min;
    glm::vec4 border = glm::max(borderPixels, glm::vec4(0.0f));
    // Shrink the borders when the rectangle cannot hold them, keeping their ratio.
    float fitX =
        border.x + border.z > size.x && border.x + border.z > 0.0f ? size.x / (border.x + border.z) : 1.0f;
    // Each axis is fitted by itself. Borders of 30 and 10 in a width of 20 give 20 / 40 = 0.5, so
    // they become 15 and 5 and the middle column has no width left.
    float fitY =
        border.y + border.w > size.y && border.y + border.w > 0.0f ? size.y / (border.y + border.w) : 1.0f;
    // A rectangle whose max lies below its min has a negative size, which could give a negative
    // fit and push the borders outwards.
    fitX = std::max(fitX, 0.0f);
    fitY = std::max(fitY, 0.0f);
    const float xs[4] = {min.x, min.x + border.x * fitX, max.x - border.z * fitX, max.x};
    const float ys[4] = {min.y, min.y + border.y * fitY, max.y - border.w * fitY, max.y};
    // A region may run backwards (atlas uvs are top-down, v0 is the bottom edge here): step inwards.
    const float du = uv.z >= uv.x ? 1.0f : -1.0f, dv = uv.w >= uv.y ? 1.0f : -1.0f;
    // The uv borders are not scaled by the fit, so a shrunken border still shows its whole strip
    // of texture. With borders of 0.1, a region from 0.2 to 0.6 is cut at 0.3 and 0.5, and one
    // from 0.6 to 0.2 at 0.5 and 0.3.
    const float us[4] = {uv.x, uv.x + du * borderUv.x, uv.z - du * borderUv.z, uv.z};
    const float vs[4] = {uv.y, uv.y + dv * borderUv.y, uv.w - dv * borderUv.w, uv.w};

    auto firstIndex = std::uint32_t(_geometry.Indices.size());
    auto firstVertex = std::uint32_t(_geometry.Vertices.size());
    std::uint32_t packed = PackColor(color);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row])
                continue; // an empty slice: nothing to draw
            _geometry.AppendQuad({xs[col], ys[row], 0.0f}, {xs[col + 1], ys[row], 0.0f},
                                 {xs[col + 1], ys[row + 1], 0.0f}, {xs[col], ys[row + 1], 0.0f},
                                 {us[col], vs[row], us[col + 1], vs[row + 1]}, packed);
        }
    }
    // An item is recorded even when every slice was empty; its counts are then zero.
    Push(DrawKind::UiImage, texture, firstIndex, firstVertex);
}

void UiPass::AddTriangles(DrawKind kind, TextureId texture, std::span<const Vertex> vertices,
                          std::span<const std::uint32_t> indices, const glm::mat4& toScreen,
                          const glm::vec4& tint) {
    auto firstIndex = std::uint32_t(_geometry.Indices.size());
    auto firstVertex = std::uint32_t(_geometry.Vertices.size());
    // Checked before anything is appended, so a throw leaves geometry and items as they were.
    CheckIndices(vertices.size(), indices);
    bool tinted = tint != glm::vec4(1.0f);
    for (const Vertex& v : vertices) {
        // Only x and y are kept and w is not divided out, so toScreen has to be affine.
        glm::vec4 p = toScreen * glm::vec4(v.Position, 1.0f);
        _geometry.Vertices.push_back({{p.x, p.y, 0.0f}, v.Uv, tinted ? TintPacked(v.Color, tint) : v.Color});
    }
    // Incoming indices count from the caller's first vertex: index 2 becomes 102 when 100 vertices
    // were already stored.
    for (std::uint32_t i : indices)
        _geometry.Indices.push_back(firstVertex + i);
    Push(kind, texture, firstIndex, firstVertex);
}

} // namespace wf
