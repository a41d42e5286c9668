/*
 * Turns local shapes into world-space ones and answers containment, distance, overlap and
 * moving-circle queries about them. Placement is applied once, when a shape is placed, so the
 * queries work purely in world coordinates. Boxes and polygons share one form, a flat vertex list
 * cut into closed paths by PathEnds, which ForEachEdge walks for the polygon queries. Sweep tests
 * for overlap at the start before handing over to the circle or polygon routine, as both need a
 * start clear of the shape. Sweep directions must have unit length, or the returned distances are
 * not world distances.
 */
#include "platform/physics2d/Geometry2D.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace wf {
namespace {

// Positive when b lies counter-clockwise of a, and zero when they are parallel.
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

glm::vec2 Transform(const Placement2D& placement, glm::vec2 local) {
    const float c = std::cos(placement.Rotation);
    const float s = std::sin(placement.Rotation);
    // Scale comes before rotation, so it acts along the local axes. With position (1, 0), a
    // quarter turn and scale (2, 1), local (1, 0) becomes (2, 0), then (0, 2), and lands at (1,
    // 2).
    const glm::vec2 scaled = placement.Scale * local;
    return placement.Position + glm::vec2(c * scaled.x - s * scaled.y, s * scaled.x + c * scaled.y);
}

glm::vec2 ClosestOnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    const glm::vec2 e = b - a;
    const float lengthSq = glm::dot(e, e);
    // A zero-length segment is a single point; leaving here avoids dividing by zero.
    if (lengthSq <= 0.0f) {
        return a;
    }
    const float u = std::clamp(glm::dot(p - a, e) / lengthSq, 0.0f, 1.0f);
    return a + e * u;
}

// Distance along the unit direction at which a ray from `origin` enters the circle; nothing when it
// misses, starts inside, or only meets it beyond `maxDistance`.
std::optional<float> RayEntersCircle(glm::vec2 origin, glm::vec2 direction, float maxDistance,
                                     glm::vec2 centre, float radius) {
    const glm::vec2 m = origin - centre;
    // Points on the ray meet the circle where t² + 2bt + c = 0; the t² factor is 1 because the
    // direction has unit length. The smaller root is the entry. For m = (-5, 0), direction (1, 0)
    // and radius 2, b is -5, c is 21, the discriminant is 4 and t is 3.
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f || b > 0.0f) {
        return std::nullopt; // inside already, or moving away
    }
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) {
        return std::nullopt;
    }
    const float t = std::max(-b - std::sqrt(discriminant), 0.0f);
    if (t > maxDistance) {
        return std::nullopt;
    }
    return t;
}

// Calls edge(a, b, index) for every edge of every path.
template <class F> void ForEachEdge(const WorldShape2D& shape, F&& edge) {
    // Each entry of PathEnds is one past its path's last vertex: ends 4 and 7 mean vertices 0..3
    // and 4..6. The last vertex of a path pairs with its first. An empty path repeats the previous
    // end and yields no edge.
    std::uint32_t begin = 0;
    for (const std::uint32_t end : shape.PathEnds) {
        for (std::uint32_t i = begin; i < end; ++i) {
            const std::uint32_t next = i + 1 == end ? begin : i + 1;
            edge(shape.Vertices[i], shape.Vertices[next], i);
        }
        begin = end;
    }
}

std::optional<SweepContact2D> SweepCircleShape(const WorldShape2D& shape, glm::vec2 origin,
                                               glm::vec2 direction, float maxDistance, float radius) {
    // Adding the moving radius to the shape's turns the sweep into a ray test for the moving
    // centre. Radii 2 and 1 with centres 10 apart, approached head-on, touch after 7.
    const auto t = RayEntersCircle(origin, direction, maxDistance, shape.Centre, shape.Radius + radius);
    if (!t) {
        return std::nullopt;
    }
    const glm::vec2 centroid = origin + direction * *t;
    const glm::vec2 outward = centroid - shape.Centre;
    const float length = glm::length(outward);
    const glm::vec2 normal = length > 0.0f ? outward / length : -direction;
    return SweepContact2D{*t, shape.Centre + normal * shape.Radius, normal};
}

std::optional<SweepContact2D> SweepPolygonShape(const WorldShape2D& shape, glm::vec2 origin,
                                                glm::vec2 direction, float maxDistance, float radius) {
    // The circle starts clear of the polygon, so its first contact is with an edge: the earliest
    // entry of the ray into the capsule of radius `radius` around any edge.
    float best = std::numeric_limits<float>::infinity();
    glm::vec2 bestEdgeNormal{0.0f};
    // Each edge offers up to two candidates, the circle around its start corner and its side
    // pushed out by `radius`; the smallest distance over all edges wins. `best` stays infinite
    // when nothing is hit.
    ForEachEdge(shape, [&](glm::vec2 a, glm::vec2 b, std::uint32_t) {
        const glm::vec2 e = b - a;
        const float lengthSq = glm::dot(e, e);
        if (radius > 0.0f) {
            // Each vertex is the start of one edge, so testing `a` covers every corner.
            if (const auto t = RayEntersCircle(origin, direction, maxDistance, a, radius); t && *t < best) {
                best = *t;
                // Marks a corner hit. The real normal there depends on where the circle ends up,
                // so it is worked out after the loop.
                bestEdgeNormal = glm::vec2(0.0f);
            }
        }
        const float denominator = Cross(direction, e);
        if (lengthSq <= 0.0f || denominator == 0.0f) {
            return; // a degenerate edge or one parallel to the ray: its end corners are met instead
        }
        glm::vec2 normal = glm::vec2(-e.y, e.x) / std::sqrt(lengthSq);
        if (glm::dot(normal, direction) > 0.0f) {
            normal = -normal; // only the side facing the ray can be entered first
        }
        // Solves origin + t * direction = a + normal * radius + u * e. Crossing with e removes u,
        // and crossing with direction removes t. From (0, 0) along (1, 0) with radius 1 and an
        // edge from (5, -1) to (5, 1), w is (4, -1) and the denominator 2, so t is 4 and u is 0.5.
        const glm::vec2 w = a + normal * radius - origin;
        const float t = Cross(w, e) / denominator;
        const float u = Cross(w, direction) / denominator;
        // u outside 0..1 misses the straight side, where a corner circle may still be met.
        if (u >= 0.0f && u <= 1.0f && t >= 0.0f && t <= maxDistance && t < best) {
            best = t;
            bestEdgeNormal = normal;
        }
    });
    if (!std::isfinite(best)) {
        return std::nullopt;
    }
    const glm::vec2 centroid = origin + direction * best;
    glm::vec2 point;
    // Called for `point`, the boundary point nearest to the circle's final centre; the returned
    // distance is not needed.
    Geometry2D::SquaredDistanceToEdges(shape, centroid, point);
    // Without a radius the centre lies on the edge itself, so the direction from `point` to it
    // would be zero or rounding noise. The edge's own normal is used instead.
    if (radius <= 0.0f) {
        return SweepContact2D{best, centroid,
                              bestEdgeNormal != glm::vec2(0.0f) ? bestEdgeNormal : -direction};
    }
    const glm::vec2 outward = centroid - point;
    const float length = glm::length(outward);
    const glm::vec2 normal = length > 0.0f ? outward / length : bestEdgeNormal;
    return SweepContact2D{best, point, normal};
}

} // namespace

Aabb2D WorldShape2D::Bounds() const {
    if (IsCircle) {
        return {Centre - glm::vec2(Radius), Centre + glm::vec2(Radius)};
    }
    WF_ASSERT(!Vertices.empty(), "a polygon shape has vertices");
    // Starting from a real vertex keeps the origin out of the box when the shape lies away from
    // it.
    Aabb2D box{Vertices.front(), Vertices.front()};
    for (const glm::vec2 v : Vertices) {
        box.Min = glm::min(box.Min, v);
        box.Max = glm::max(box.Max, v);
    }
    return box;
}

WorldShape2D Geometry2D::PlaceCircle(const CircleShape2D& shape, const Placement2D& placement) {
    WorldShape2D world;
    world.IsCircle = true;
    world.Centre = Transform(placement, shape.Offset);
    // The absolute values keep the radius positive under mirroring: radius 0.5 with scale (-3, 2)
    // gives 1.5.
    world.Radius = shape.Radius * std::max(std::abs(placement.Scale.x), std::abs(placement.Scale.y));
    return world;
}

WorldShape2D Geometry2D::PlaceBox(const BoxShape2D& shape, const Placement2D& placement) {
    const float c = std::cos(shape.Rotation);
    const float s = std::sin(shape.Rotation);
    const glm::vec2 half = shape.Size * 0.5f;
    WorldShape2D world;
    world.IsCircle = false;
    // The box turns about its own centre first, then takes its offset, then the placement. Storing
    // corners rather than a size and angle matters because an uneven scale can skew a turned box
    // into a parallelogram.
    for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y),
                                   glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y)}) {
        const glm::vec2 local =
            shape.Offset + glm::vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
        world.Vertices.push_back(Transform(placement, local));
    }
    world.PathEnds.push_back(4);
    return world;
}

WorldShape2D Geometry2D::PlacePolygon(const PolygonShape2D& shape, const Placement2D& placement) {
    WorldShape2D world;
    world.IsCircle = false;
    for (const auto& path : shape.Paths) {
        for (const glm::vec2 v : path) {
            world.Vertices.push_back(Transform(placement, v));
        }
        // The running vertex count is the exclusive end that ForEachEdge expects.
        world.PathEnds.push_back(static_cast<std::uint32_t>(world.Vertices.size()));
    }
    return world;
}

bool Geometry2D::PolygonContains(const WorldShape2D& shape, glm::vec2 point) {
    bool inside = false;
    ForEachEdge(shape, [&](glm::vec2 a, glm::vec2 b, std::uint32_t) {
        // Counts the edges crossed by a ray from `point` towards +x; an odd count means inside.
        // The strict comparison on both ends counts a vertex at exactly the ray's height as below
        // it or level, so a passing path is not counted twice there. Horizontal edges fail the
        // test, which keeps the division below from being by zero. The toggle is shared by all
        // paths, and that is what cuts holes.
        if ((a.y > point.y) != (b.y > point.y)) {
            const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x) {
                inside = !inside;
            }
        }
    });
    return inside;
}

// With no edges it returns infinity and leaves `nearest` unwritten. Among equally near edges the
// first one keeps its point.
float Geometry2D::SquaredDistanceToEdges(const WorldShape2D& shape, glm::vec2 point, glm::vec2& nearest) {
    float best = std::numeric_limits<float>::infinity();
    ForEachEdge(shape, [&](glm::vec2 a, glm::vec2 b, std::uint32_t) {
        const glm::vec2 q = ClosestOnSegment(a, b, point);
        const glm::vec2 d = point - q;
        const float distanceSq = glm::dot(d, d);
        if (distanceSq < best) {
            best = distanceSq;
            nearest = q;
        }
    });
    return best;
}

bool Geometry2D::Overlaps(const WorldShape2D& shape, glm::vec2 centre, float radius) {
    const float reach = radius + TouchEpsilon;
    if (shape.IsCircle) {
        const glm::vec2 d = centre - shape.Centre;
        const float limit = shape.Radius + reach;
        return glm::dot(d, d) <= limit * limit;
    }
    // A centre deep inside can be farther than `reach` from the outline, so the edge distance
    // alone would miss it.
    if (PolygonContains(shape, centre)) {
        return true;
    }
    glm::vec2 nearest;
    return SquaredDistanceToEdges(shape, centre, nearest) <= reach * reach;
}

std::optional<SweepContact2D> Geometry2D::Sweep(const WorldShape2D& shape, glm::vec2 origin,
                                                glm::vec2 direction, float maxDistance, float radius) {
    WF_ASSERT(radius >= 0.0f && maxDistance >= 0.0f, "a sweep has a non-negative radius and distance");
    // This has to come first: RayEntersCircle gives nothing for a start inside, so an overlapping
    // start could be reported as a miss. Such a hit has distance 0, the start itself as its point
    // and a normal facing back along the sweep.
    if (Overlaps(shape, origin, radius)) {
        return SweepContact2D{0.0f, origin, -direction};
    }
    if (maxDistance <= 0.0f) {
        return std::nullopt;
    }
    return shape.IsCircle ? SweepCircleShape(shape, origin, direction, maxDistance, radius)
                          : SweepPolygonShape(shape, origin, direction, maxDistance, radius);
}

} // namespace wf
