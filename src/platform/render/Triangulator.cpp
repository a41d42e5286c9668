#include "platform/render/Triangulator.h"

#include <cmath>

namespace wf {

namespace {

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

} // namespace

float Triangulator::SignedArea(std::span<const glm::vec2> points) {
    double twice = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        glm::vec2 a = points[i], b = points[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(twice * 0.5);
}

bool Triangulator::EarClip(std::span<const glm::vec2> points, std::vector<std::uint32_t>& out) {
    const std::size_t n = points.size();
    if (n < 3)
        return false;
    float area = SignedArea(points);
    if (area == 0.0f || !std::isfinite(area))
        return false;

    // Work on a counter-clockwise ring of indices; a clockwise polygon is walked backwards.
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i)
        ring[i] = std::uint32_t(area > 0.0f ? i : n - 1 - i);

    // Tolerance for "is this corner convex" relative to the polygon's size, so collinear points
    // on long edges are not taken for ears of zero area.
    const float epsilon = std::abs(area) * 1e-7f;
    bool clean = true;
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        std::size_t ip = (i + m - 1) % m, in = (i + 1) % m;
        glm::vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
        bool ear = Cross(a, b, c) > epsilon;
        if (ear) {
            for (std::size_t k = 0; k < m && ear; ++k) {
                if (k == ip || k == i || k == in)
                    continue;
                glm::vec2 p = points[ring[k]];
                if (p == a || p == b || p == c)
                    continue; // a bridge back to the same point is not inside
                ear = !InTriangle(p, a, b, c);
            }
        }
        if (!ear && guard >= m) {
            // A whole lap without an ear: the polygon crosses itself or is degenerate here.
            // Clip the corner anyway so the loop ends and most of the shape is still covered.
            ear = true;
            clean = false;
        }
        if (ear) {
            out.push_back(ring[ip]);
            out.push_back(ring[i]);
            out.push_back(ring[in]);
            ring.erase(ring.begin() + std::ptrdiff_t(i));
            guard = 0;
            if (i >= ring.size())
                i = 0;
        } else {
            ++guard;
            i = in;
        }
    }
    out.push_back(ring[0]);
    out.push_back(ring[1]);
    out.push_back(ring[2]);
    return clean;
}

} // namespace wf
