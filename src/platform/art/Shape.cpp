/*
 * Builds shapes as closures that compute a signed distance when called with a point. Primitives
 * capture their numbers; combinators take other shapes by value and own them, so a composed shape
 * is a tree whose evaluation runs from the outermost closure down to the primitives. Nothing is
 * cached, so each call walks the tree again.
 */
#include "platform/art/Shape.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>
#include <utility>

namespace wf::shape {

Shape Circle(glm::vec2 centre, float radius) {
    return {[=](glm::vec2 p) { return glm::length(p - centre) - radius; }};
}

Shape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius) {
    // Limits the radius so inner never goes negative: a half size of (5, 2) with radius 3 gets
    // radius 2 and inner (3, 0).
    radius = std::min({radius, halfSize.x, halfSize.y});
    const glm::vec2 inner = halfSize - glm::vec2(radius);
    return {[=](glm::vec2 p) {
        const glm::vec2 q = glm::abs(p - centre) - inner;
        // The first term measures outside the inner box, the second is negative within it. At the
        // centre of that example q is (-3, 0), so both are 0 and the result is -2, the depth to
        // the nearest side.
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }};
}

Shape Polygon(std::vector<glm::vec2> points) {
    if (points.size() < 3) {
        throw std::invalid_argument("points: a polygon needs at least three points");
    }
    return {[pts = std::move(points)](glm::vec2 p) {
        // Nearest edge for the distance, crossing parity for the sign.
        float best = glm::dot(p - pts[0], p - pts[0]);
        bool inside = false;
        // j trails i by one and starts at the last point, which closes the polygon.
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const glm::vec2 e = pts[j] - pts[i];
            const glm::vec2 w = p - pts[i];
            const float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            const glm::vec2 b = w - e * t;
            best = std::min(best, glm::dot(b, b));
            const bool c1 = p.y >= pts[i].y;
            const bool c2 = p.y < pts[j].y;
            const bool c3 = e.x * w.y > e.y * w.x;
            // An edge counts when it spans p.y and p lies on the matching side, for either
            // direction of the edge. One y test includes its end and the other does not, so a
            // vertex level with p is not counted twice.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                inside = !inside;
            }
        }
        // best holds squared distances, so one square root at the end is enough.
        return (inside ? -1.0f : 1.0f) * std::sqrt(best);
    }};
}

Shape Segment(glm::vec2 a, glm::vec2 b, float radius) {
    return {[=](glm::vec2 p) {
        const glm::vec2 pa = p - a;
        const glm::vec2 ba = b - a;
        const float len2 = glm::dot(ba, ba);
        // When a and b coincide, h is 0 and the capsule becomes a disc around a.
        const float h = len2 > 0.0f ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(pa - ba * h) - radius;
    }};
}

Shape Ring(glm::vec2 centre, float radius, float halfThickness) {
    return {[=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - halfThickness; }};
}

Shape Arc(glm::vec2 centre, float radius, float halfThickness, float angle, float halfAngle) {
    const glm::vec2 sc(std::sin(halfAngle), std::cos(halfAngle));
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {[=](glm::vec2 p) {
        // Into the arc's frame, where it is symmetric about +y.
        glm::vec2 d = p - centre;
        // With angle 0 the point d = (5, 0) becomes q = (0, 5), so the arc's middle direction
        // lands on +y. Taking abs of x then folds both halves onto one.
        glm::vec2 q(-s * d.x + c * d.y, c * d.x + s * d.y);
        q.x = std::abs(q.x);
        // sc points at the arc's end. Beyond halfAngle the distance is to that end point, which
        // gives the round cap; within it, to the centre line.
        const float k =
            sc.y * q.x > sc.x * q.y ? glm::length(q - sc * radius) : std::abs(glm::length(q) - radius);
        return k - halfThickness;
    }};
}

Shape Union(std::vector<Shape> shapes) {
    // The closure starts from list.front(), so it needs at least one shape.
    WF_ASSERT(!shapes.empty(), "a union of no shapes");
    return {[list = std::move(shapes)](glm::vec2 p) {
        float d = list.front()(p);
        for (std::size_t i = 1; i < list.size(); ++i) {
            d = std::min(d, list[i](p));
        }
        return d;
    }};
}

Shape Intersect(Shape a, Shape b) {
    return {[a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), b(p)); }};
}

Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside, so this is a's intersection with everything outside
    // b.
    return {[a = std::move(a), b = std::move(b)](glm::vec2 p) { return std::max(a(p), -b(p)); }};
}

Shape Offset(Shape s, float r) {
    return {[s = std::move(s), r](glm::vec2 p) { return s(p) - r; }};
}

Shape Outline(Shape s, float halfThickness) {
    return {[s = std::move(s), halfThickness](glm::vec2 p) { return std::abs(s(p)) - halfThickness; }};
}

Shape Translate(Shape s, glm::vec2 by) {
    // Moving the shape by +by means sampling it at p - by.
    return {[s = std::move(s), by](glm::vec2 p) { return s(p - by); }};
}

Shape Rotate(Shape s, glm::vec2 pivot, float angle) {
    const float c = std::cos(angle);
    const float sn = std::sin(angle);
    return {[s = std::move(s), pivot, c, sn](glm::vec2 p) {
        const glm::vec2 d = p - pivot;
        // The point turns by -angle, which turns the shape by +angle. At a quarter turn an offset
        // of (0, 1) samples (1, 0), so what lay at +x appears at +y.
        return s(pivot + glm::vec2(c * d.x + sn * d.y, -sn * d.x + c * d.y));
    }};
}

} // namespace wf::shape
