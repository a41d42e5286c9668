// The vertices and indices one frame's batched items are written into. The Renderer owns one and
// clears it each frame, keeping its capacity, so a steady frame allocates nothing.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

namespace wf {

struct FrameGeometry {
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices; // absolute indices into Vertices

    void Clear() {
        Vertices.clear();
        Indices.clear();
    }

    // Appends the quad with corners a (uv0) -> b -> c (uv2) -> d, as two triangles.
    void AppendQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const UvRect& uv, std::uint32_t color) {
        auto base = std::uint32_t(Vertices.size());
        Vertices.push_back({a, {uv.x, uv.y}, color});
        Vertices.push_back({b, {uv.z, uv.y}, color});
        Vertices.push_back({c, {uv.z, uv.w}, color});
        Vertices.push_back({d, {uv.x, uv.w}, color});
        Indices.insert(Indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Appends a sprite's rectangle of size, its pivot (0..1) at the origin of place.
    void AppendSprite(const glm::mat4& place, glm::vec2 size, glm::vec2 pivot, const UvRect& uv,
                      std::uint32_t color) {
        const glm::vec2 lo = -pivot * size, hi = lo + size;
        // Corners lie in the local z = 0 plane: two columns and the translation place them.
        const glm::vec3 ox(place[0]), oy(place[1]), t(place[3]);
        auto at = [&](float x, float y) { return t + ox * x + oy * y; };
        AppendQuad(at(lo.x, lo.y), at(hi.x, lo.y), at(hi.x, hi.y), at(lo.x, hi.y), uv, color);
    }
};

} // namespace wf
