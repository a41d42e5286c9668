#include "game/map/data/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace wf {

namespace {

struct P {
    double X, Y;
};

P ToP(glm::vec2 v) {
    return {static_cast<double>(v.x), static_cast<double>(v.y)};
}

double Orient(P a, P b, P c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

int Sign(double v) {
    return (v > 0.0) - (v < 0.0);
}

// c lies on the segment a-b, given that the three are collinear.
bool OnSegment(P a, P b, P c) {
    return std::min(a.X, b.X) <= c.X && c.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= c.Y &&
           c.Y <= std::max(a.Y, b.Y);
}

} // namespace

double MapGeometry::SignedArea(const Polygon& polygon) {
    double sum = 0.0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const P a = ToP(polygon[i]);
        const P b = ToP(polygon[(i + 1) % n]);
        sum += a.X * b.Y - b.X * a.Y;
    }
    return sum * 0.5;
}

bool MapGeometry::Contains(const Polygon& polygon, glm::vec2 point) {
    const P p = ToP(point);
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const P a = ToP(polygon[i]);
        const P b = ToP(polygon[j]);
        if ((a.Y > p.Y) != (b.Y > p.Y)) {
            const double x = a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            if (p.X < x)
                inside = !inside;
        }
    }
    return inside;
}

double MapGeometry::DistanceToSegment(glm::vec2 point, glm::vec2 a, glm::vec2 b) {
    const P p = ToP(point), s = ToP(a), e = ToP(b);
    const double dx = e.X - s.X, dy = e.Y - s.Y;
    const double lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0.0 ? ((p.X - s.X) * dx + (p.Y - s.Y) * dy) / lengthSq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double cx = s.X + t * dx - p.X, cy = s.Y + t * dy - p.Y;
    return std::sqrt(cx * cx + cy * cy);
}

double MapGeometry::DistanceToOutline(const Polygon& polygon, glm::vec2 point) {
    double best = INFINITY;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        best = std::min(best, DistanceToSegment(point, polygon[i], polygon[(i + 1) % n]));
    return best;
}

bool MapGeometry::SegmentsTouch(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const P pa = ToP(a), pb = ToP(b), pc = ToP(c), pd = ToP(d);
    const int o1 = Sign(Orient(pa, pb, pc)), o2 = Sign(Orient(pa, pb, pd));
    const int o3 = Sign(Orient(pc, pd, pa)), o4 = Sign(Orient(pc, pd, pb));
    if (o1 != o2 && o3 != o4)
        return true;
    return (o1 == 0 && OnSegment(pa, pb, pc)) || (o2 == 0 && OnSegment(pa, pb, pd)) ||
           (o3 == 0 && OnSegment(pc, pd, pa)) || (o4 == 0 && OnSegment(pc, pd, pb));
}

bool MapGeometry::SegmentsCrossProperly(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const P pa = ToP(a), pb = ToP(b), pc = ToP(c), pd = ToP(d);
    const int o1 = Sign(Orient(pa, pb, pc)), o2 = Sign(Orient(pa, pb, pd));
    const int o3 = Sign(Orient(pc, pd, pa)), o4 = Sign(Orient(pc, pd, pb));
    return o1 * o2 < 0 && o3 * o4 < 0;
}

int MapGeometry::FindRepeatedPoint(const Polygon& polygon) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        if (polygon[i] == polygon[(i + 1) % n])
            return static_cast<int>(i);
    return -1;
}

std::optional<std::pair<int, int>> MapGeometry::FindSelfIntersection(const Polygon& polygon) {
    const int n = static_cast<int>(polygon.size());
    if (n < 3)
        return std::nullopt;
    // Edge boxes first: most pairs are far apart, and maps carry thousands of points.
    struct Box {
        double MinX, MinY, MaxX, MaxY;
    };
    std::vector<Box> boxes(n);
    for (int i = 0; i < n; ++i) {
        const P a = ToP(polygon[i]), b = ToP(polygon[(i + 1) % n]);
        boxes[i] = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int l, int r) { return boxes[l].MinX < boxes[r].MinX; });
    for (int oi = 0; oi < n; ++oi) {
        const int i = order[oi];
        for (int oj = oi + 1; oj < n && boxes[order[oj]].MinX <= boxes[i].MaxX; ++oj) {
            const int j = order[oj];
            if (boxes[j].MinY > boxes[i].MaxY || boxes[j].MaxY < boxes[i].MinY)
                continue;
            const int lo = std::min(i, j), hi = std::max(i, j);
            const bool adjacent = hi == lo + 1 || (lo == 0 && hi == n - 1);
            if (adjacent) {
                // Neighbouring edges share a point; they are only wrong when one folds back along the other.
                const int shared = (hi == lo + 1) ? hi : 0;
                const int before = (shared + n - 1) % n, after = (shared + 1) % n;
                const P v = ToP(polygon[shared]), a = ToP(polygon[before]), b = ToP(polygon[after]);
                const double dot = (a.X - v.X) * (b.X - v.X) + (a.Y - v.Y) * (b.Y - v.Y);
                if (Orient(a, v, b) == 0.0 && dot > 0.0)
                    return std::make_pair(lo, hi);
                continue;
            }
            if (SegmentsTouch(polygon[lo], polygon[(lo + 1) % n], polygon[hi], polygon[(hi + 1) % n]))
                return std::make_pair(lo, hi);
        }
    }
    return std::nullopt;
}

bool MapGeometry::SegmentInside(const Polygon& polygon, glm::vec2 a, glm::vec2 b) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
        if (SegmentsTouch(a, b, polygon[i], polygon[(i + 1) % n]))
            return false;
    return Contains(polygon, (a + b) * 0.5f);
}

std::pair<glm::vec2, glm::vec2> MapGeometry::BoundingBox(const Polygon& polygon) {
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec2& p : polygon) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

} // namespace wf
