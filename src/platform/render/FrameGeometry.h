// The vertices and indices one frame's batched items are written into. The Renderer owns one and
// clears it each frame, keeping its capacity, so a steady frame allocates nothing.
#pragma once

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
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
};

} // namespace wf
