#include "game/map/data/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <iterator>
#include <set>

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
    // Neighbouring edges share a point; they are only wrong when one folds back along the other.
    for (int shared = 0; shared < n; ++shared) {
        const int before = (shared + n - 1) % n, after = (shared + 1) % n;
        const P v = ToP(polygon[shared]), a = ToP(polygon[before]), b = ToP(polygon[after]);
        const double dot = (a.X - v.X) * (b.X - v.X) + (a.Y - v.Y) * (b.Y - v.Y);
        if (Orient(a, v, b) == 0.0 && dot > 0.0)
            return std::make_pair(std::min(before, shared), std::max(before, shared));
    }
    // Any other two edges must not touch at all. A sweep from west to east keeps the edges under
    // the sweep line in their order from south to north; as long as none touch, two edges can
    // only come to touch after they have been next to each other in that order, so each edge is
    // tried only against its neighbours when it enters and they are tried against each other when
    // it leaves: n log n work however the edges lie (a search narrowed by x alone meets every edge
    // of a coast whose edges all run from west to east).
    struct Edge {
        P Left, Right; // Left first by x, then by y
    };
    std::vector<Edge> edges(n);
    auto before = [](P a, P b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); };
    for (int i = 0; i < n; ++i) {
        const P a = ToP(polygon[i]), b = ToP(polygon[(i + 1) % n]);
        edges[i] = before(b, a) ? Edge{b, a} : Edge{a, b};
    }
    auto adjacent = [n](int i, int j) {
        const int lo = std::min(i, j), hi = std::max(i, j);
        return hi == lo + 1 || (lo == 0 && hi == n - 1);
    };
    auto touch = [&](int i, int j) {
        return !adjacent(i, j) &&
               SegmentsTouch(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n]);
    };
    // South to north at the sweep line, for edges that are both under it and touch no other: the
    // one that starts further west is the line the other's ends are measured against.
    auto below = [&](int i, int j) {
        if (i == j)
            return false;
        const Edge& e = edges[i];
        const Edge& f = edges[j];
        const bool iFirst = before(e.Left, f.Left) || (e.Left.X == f.Left.X && e.Left.Y == f.Left.Y && i < j);
        const Edge& base = iFirst ? e : f;
        const Edge& other = iFirst ? f : e;
        int side = Sign(Orient(base.Left, base.Right, other.Left));
        if (side == 0)
            side = Sign(Orient(base.Left, base.Right, other.Right));
        if (side == 0)
            return i < j; // on one line: they touch, and are next to each other to be found
        return iFirst ? side > 0 : side < 0;
    };
    struct Event {
        P At;
        bool Leaves;
        int Edge;
    };
    std::vector<Event> events;
    events.reserve(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        events.push_back({edges[i].Left, false, i});
        events.push_back({edges[i].Right, true, i});
    }
    // At one point, edges enter before others leave, so edges meeting there are under the line
    // together.
    std::sort(events.begin(), events.end(), [&](const Event& l, const Event& r) {
        if (l.At.X != r.At.X || l.At.Y != r.At.Y)
            return before(l.At, r.At);
        return !l.Leaves && r.Leaves;
    });
    std::set<int, decltype(below)> line(below);
    std::vector<std::set<int, decltype(below)>::iterator> where(n, line.end());
    auto found = [](int i, int j) { return std::make_pair(std::min(i, j), std::max(i, j)); };
    for (const Event& event : events) {
        const int i = event.Edge;
        if (!event.Leaves) {
            const auto next = line.lower_bound(i);
            if (next != line.end() && touch(i, *next))
                return found(i, *next);
            if (next != line.begin() && touch(i, *std::prev(next)))
                return found(i, *std::prev(next));
            where[i] = line.insert(next, i);
        } else {
            const auto at = where[i];
            const auto next = std::next(at);
            if (at != line.begin() && next != line.end() && touch(*std::prev(at), *next))
                return found(*std::prev(at), *next);
            line.erase(at);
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
