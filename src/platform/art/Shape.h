// Signed-distance shapes that the generated art is composed of.
//
// A Shape maps a point (in the canvas's design units, y down) to its signed distance from the
// outline: negative inside, positive outside. The primitives are exact distances so outlines and
// anti-aliased edges computed from them keep a constant width; the combinators (union, subtract,
// round, ...) keep the sign exact and the distance a close bound, which is all edges need.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace wf {

struct Shape {
    std::function<float(glm::vec2)> Distance;

    float operator()(glm::vec2 p) const { return Distance(p); }
};

namespace shape {

// A disc of the given centre and radius.
Shape Circle(glm::vec2 centre, float radius);
// An axis-aligned box from its centre and half size, corners rounded by radius (0 = sharp).
Shape RoundedBox(glm::vec2 centre, glm::vec2 halfSize, float radius = 0.0f);
// A closed polygon of any winding, convex or not (at least three points).
Shape Polygon(std::vector<glm::vec2> points);
// A capsule: every point within radius of the segment a-b (a line with round caps).
Shape Segment(glm::vec2 a, glm::vec2 b, float radius);
// A ring (circle outline) of the given centre line radius and half thickness.
Shape Ring(glm::vec2 centre, float radius, float halfThickness);
// An arc of a ring: the part of Ring whose direction from the centre lies within halfAngle
// (radians) of the direction angle (0 = +x, pi/2 = +y which is down), with round ends.
Shape Arc(glm::vec2 centre, float radius, float halfThickness, float angle, float halfAngle);

Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
// a with b cut out of it.
Shape Subtract(Shape a, Shape b);
// Grows the shape by r (shrinks for negative r), rounding its corners.
Shape Offset(Shape s, float r);
// The band of half width halfThickness around the outline: a stroke of the shape.
Shape Outline(Shape s, float halfThickness);
Shape Translate(Shape s, glm::vec2 by);
// Turns the shape by angle radians about pivot.
Shape Rotate(Shape s, glm::vec2 pivot, float angle);

} // namespace shape
} // namespace wf
