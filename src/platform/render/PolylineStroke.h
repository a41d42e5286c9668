// Builds the triangle strip of a polyline of some width: line renderers and polygon outlines.
//
// Joins are mitred, with the mitre clamped so sharp corners do not spike; the colour runs along a
// gradient by the distance travelled. Output is appended, so callers can build straight into a
// frame's buffers without allocating.
#pragma once

#include "platform/math/Gradient.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace wf {

class PolylineStroke {
public:
    // Appends two vertices per point and two triangles per segment (closed: one more segment back
    // to the first point). Points repeated in a row are skipped. Nothing is appended for fewer than
    // two distinct points or a width that is not positive. Returns the number of vertices appended.
    // Uvs run u 0..1 along the line and v 0..1 across it.
    static std::size_t Append(std::span<const glm::vec3> points, float width, bool closed,
                              const Gradient& gradient, std::vector<Vertex>& vertices,
                              std::vector<std::uint32_t>& indices);

    // Mitres longer than this many half widths are clamped.
    static constexpr float MitreLimit = 3.0f;
    // How far a stroke of width can reach past its points (a clamped mitre), for bounds.
    static constexpr float Reach(float width) { return width * 0.5f * MitreLimit; }
};

} // namespace wf
