// The exact narrow phase of the 2D queries: world-space shapes, and analytic tests of a point, a
// circle and a swept circle (a line is a circle of radius 0) against them.
//
// Shapes here are already placed in the world; PhysicsWorld2D builds them from a collider's local
// shape and placement. Owns nothing beyond the vertex lists of the shapes it is handed.
#pragma once

#include "platform/physics2d/Collider2D.h"

#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace wf {

// Axis-aligned box, Min <= Max on both axes.
struct Aabb2D {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};

    // True when the boxes share at least a point (touching counts).
    bool Overlaps(const Aabb2D& other) const {
        return Min.x <= other.Max.x && other.Min.x <= Max.x && Min.y <= other.Max.y && other.Min.y <= Max.y;
    }
    // The box grown by `margin` on every side.
    Aabb2D Expanded(float margin) const { return {Min - glm::vec2(margin), Max + glm::vec2(margin)}; }
};

// A collider in world space: a circle, or closed paths (even-odd fill) flattened into one list.
struct WorldShape2D {
    bool IsCircle = true;
    glm::vec2 Centre{0.0f};
    float Radius = 0.0f;
    std::vector<glm::vec2> Vertices;     // polygon: every path's vertices, one path after another
    std::vector<std::uint32_t> PathEnds; // polygon: one past the last vertex of each path

    // Smallest axis-aligned box around the shape.
    Aabb2D Bounds() const;
};

// First contact of a swept circle with a shape.
struct SweepContact2D {
    float Distance = 0.0f; // 0 when the circle overlapped the shape at the start
    glm::vec2 Point{0.0f}; // on the shape's surface; the start when Distance is 0
    glm::vec2 Normal{0.0f};
};

class Geometry2D {
public:
    // Points this close to a boundary count as on it (world units): casts that start on an edge
    // report the collider, as one that starts inside does.
    static constexpr float TouchEpsilon = 1e-5f;

    // Builds the world-space form of a local shape under a placement.
    static WorldShape2D PlaceCircle(const CircleShape2D& shape, const Placement2D& placement);
    static WorldShape2D PlaceBox(const BoxShape2D& shape, const Placement2D& placement);
    static WorldShape2D PlacePolygon(const PolygonShape2D& shape, const Placement2D& placement);

    // True when the circle (centre, radius >= 0) shares a point with the shape, boundary included.
    static bool Overlaps(const WorldShape2D& shape, glm::vec2 centre, float radius);

    // The first contact of a circle of `radius` (0 for a line) moving from `origin` along the unit
    // vector `direction` for at most `maxDistance`; nothing when it never touches. A circle that
    // overlaps the shape at the start is a contact at distance 0 with Normal = -direction.
    static std::optional<SweepContact2D> Sweep(const WorldShape2D& shape, glm::vec2 origin,
                                               glm::vec2 direction, float maxDistance, float radius);

    // Even-odd point-in-polygon test over every path (boundary points may go either way).
    static bool PolygonContains(const WorldShape2D& shape, glm::vec2 point);

    // Squared distance from the point to the nearest edge of a polygon shape; `nearest` receives the
    // closest boundary point.
    static float SquaredDistanceToEdges(const WorldShape2D& shape, glm::vec2 point, glm::vec2& nearest);
};

} // namespace wf
