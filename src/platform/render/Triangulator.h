// Turns simple polygons (convex or concave, either winding) into triangles by ear clipping.
//
// Area fills are triangulated once, when their outline changes, never per frame.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

namespace wf {

class Triangulator {
public:
    // Appends (n - 2) triangles of indices into points, counter-clockwise on screen, to out.
    // Returns false when the polygon is degenerate (fewer than 3 points, no area, or it crosses
    // itself): the triangles then still cover it as well as they can, and the caller should log.
    static bool EarClip(std::span<const glm::vec2> points, std::vector<std::uint32_t>& out);
    // Signed area: positive for counter-clockwise points (x right, y up).
    static float SignedArea(std::span<const glm::vec2> points);
};

} // namespace wf
