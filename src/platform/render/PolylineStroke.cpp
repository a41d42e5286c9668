/*
 * Turns a line of points into a ribbon of triangles in the xy plane. A first pass counts the
 * distinct points and measures the line, since each vertex needs its fraction of the total length.
 * A second pass gives each distinct point a pair of vertices, pushed apart along the mitre of the
 * neighbouring segments, and a last loop joins consecutive pairs with indices. Z is carried
 * through but plays no part in lengths, directions or the test for repeats.
 */
#include "platform/render/PolylineStroke.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace wf {

namespace {

// The unit normal to the left of the direction of travel. The points must differ in xy, as
// normalizing a zero vector gives NaN; Append passes distinct neighbours only.
glm::vec2 Normal(glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = glm::normalize(to - from);
    return {-d.y, d.x};
}

} // namespace

std::size_t PolylineStroke::Append(std::span<const glm::vec3> points, float width, bool closed,
                                   const Gradient& gradient, std::vector<Vertex>& vertices,
                                   std::vector<std::uint32_t>& indices) {
    if (!(width > 0.0f) || points.size() < 2)
        return 0;
    // Distinct points only: a zero-length segment has no direction.
    auto same = [](const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y; };
    std::size_t repeats = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        repeats += same(points[i], points[i - 1]) ? 1 : 0;
    std::size_t distinct = points.size() - repeats;
    if (closed && distinct > 1 && same(points.back(), points.front()))
        --distinct; // an explicitly repeated first point closes the loop already
    if (distinct < 2)
        return 0;
    // With two points the closing segment would only retrace the first one, so the line is drawn
    // open.
    if (closed && distinct < 3)
        closed = false;

    // The k-th distinct point. Repeats are rare (a line renderer given a standing point), so
    // they pay a scan and the common case indexes the span directly.
    auto point = [&](std::size_t k) -> const glm::vec3& {
        if (repeats == 0)
            return points[k];
        std::size_t seen = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0 && same(points[i], points[i - 1]))
                continue;
            if (seen == k)
                return points[i];
            ++seen;
        }
        return points.back();
    };

    float total = 0.0f;
    for (std::size_t k = 1; k < distinct; ++k)
        total += glm::distance(glm::vec2(point(k - 1)), glm::vec2(point(k)));
    if (closed)
        total += glm::distance(glm::vec2(point(distinct - 1)), glm::vec2(point(0)));

    const float half = width * 0.5f;
    // Taken before anything is appended, so the indices stay right when the buffers already hold
    // other geometry.
    const auto base = std::uint32_t(vertices.size());
    // One key is one colour: pack it once instead of per point.
    const bool solid = gradient.Keys().ColorKeys.size() <= 1 && gradient.Keys().AlphaKeys.size() <= 1;
    const std::uint32_t solidColor = solid ? PackColor(gradient.Evaluate(0.0f)) : 0u;
    float travelled = 0.0f;
    // A closed line starts with the normal of its closing segment, so the first point is mitred
    // like the others. An open line uses its first segment twice, which cuts the end square; the
    // last point does the same through nIn.
    glm::vec2 nIn = closed ? Normal(glm::vec2(point(distinct - 1)), glm::vec2(point(0)))
                           : Normal(glm::vec2(point(0)), glm::vec2(point(1)));
    for (std::size_t k = 0; k < distinct; ++k) {
        const glm::vec3& p = point(k);
        bool hasNext = closed || k + 1 < distinct;
        glm::vec2 nOut = hasNext ? Normal(glm::vec2(p), glm::vec2(point((k + 1) % distinct))) : nIn;
        glm::vec2 mitre = nIn + nOut;
        float len = glm::length(mitre);
        glm::vec2 offset;
        if (len < 1e-6f) {
            offset = nOut * half; // a full turn back: square it off
        } else {
            mitre /= len;
            // The dot is the cosine of half the turn, and dividing by it keeps both edges half a
            // width from the line. A right angle gives 0.707, so the offset is 1.414 half widths;
            // the clamp at 3 sets in at turns of about 141 degrees.
            float scale = half / std::max(glm::dot(mitre, nOut), 1e-6f);
            offset = mitre * std::min(scale, half * MitreLimit);
        }
        if (k > 0)
            travelled += glm::distance(glm::vec2(point(k - 1)), glm::vec2(p));
        // An open line with segments of length 1 and 3 gets t 0, 0.25 and 1. When closed, the
        // total includes the closing segment, so the last point stays below 1.
        float t = total > 0.0f ? travelled / total : 0.0f;
        std::uint32_t color = solid ? solidColor : PackColor(gradient.Evaluate(t));
        vertices.push_back({{p.x + offset.x, p.y + offset.y, p.z}, {t, 1.0f}, color});
        vertices.push_back({{p.x - offset.x, p.y - offset.y, p.z}, {t, 0.0f}, color});
        nIn = nOut;
    }
    const std::size_t segments = closed ? distinct : distinct - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        // Point k owns vertices base + 2k (left) and base + 2k + 1 (right). The modulo matters
        // only for the closing segment: with three points, s = 2 joins pair 4, 5 back to pair 0,
        // 1.
        auto a = base + std::uint32_t(2 * s), b = base + std::uint32_t(2 * ((s + 1) % distinct));
        indices.insert(indices.end(), {a + 1, b + 1, b, a + 1, b, a});
    }
    return 2 * distinct;
}

} // namespace wf
