// Polygon and segment tests on the map plane, shared by the map loader's checks and the generator.
//
// All work is done in double precision on float input, so that points that are equal in the file
// are equal here and shared borders between two areas never look like crossings.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace wf {

struct MapGeometry {
    using Polygon = std::vector<glm::vec2>;

    // The signed area of the polygon; positive when its points run counter-clockwise.
    static double SignedArea(const Polygon& polygon);

    // True when the point lies strictly inside the polygon (even-odd rule; points on an edge may go either
    // way).
    static bool Contains(const Polygon& polygon, glm::vec2 point);

    // Distance from the point to the nearest edge of the polygon.
    static double DistanceToOutline(const Polygon& polygon, glm::vec2 point);

    // Distance from the point to the segment a-b.
    static double DistanceToSegment(glm::vec2 point, glm::vec2 a, glm::vec2 b);

    // True when the two segments share at least one point (touching counts).
    static bool SegmentsTouch(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

    // True when the two segments cross at a single point inside both (touching and overlapping do not count).
    static bool SegmentsCrossProperly(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

    // A pair of edges (edge i runs from point i to point i+1, lower index first) that meet although they
    // are not neighbours, or that fold back onto each other although they are; nothing for a simple polygon.
    static std::optional<std::pair<int, int>> FindSelfIntersection(const Polygon& polygon);

    // Index of the first point equal to its successor (a zero-length edge), or -1.
    static int FindRepeatedPoint(const Polygon& polygon);

    // True when the segment a-b stays inside the polygon: it crosses no edge and its midpoint is inside.
    static bool SegmentInside(const Polygon& polygon, glm::vec2 a, glm::vec2 b);

    // Lower-left and upper-right corners of the points.
    static std::pair<glm::vec2, glm::vec2> BoundingBox(const Polygon& polygon);
};

} // namespace wf
