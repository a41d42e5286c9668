#include "platform/render/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace wf {

namespace {

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Corners by the cell of a grid over the polygon's box, about one cell per corner.
class CornerGrid {
public:
    explicit CornerGrid(std::span<const glm::vec2> points) {
        for (const glm::vec2& p : points) {
            _min = glm::min(_min, p);
            _max = glm::max(_max, p);
        }
        _side = std::clamp(int(std::sqrt(double(points.size()))), 1, 1024);
        _cells.resize(std::size_t(_side) * std::size_t(_side));
    }

    void Add(std::uint32_t corner, glm::vec2 p) {
        _cells[std::size_t(Row(p.y)) * std::size_t(_side) + std::size_t(Column(p.x))].push_back(corner);
    }

    // Every corner added in a cell that the box lo-hi touches.
    template <class F> void Visit(glm::vec2 lo, glm::vec2 hi, F&& visit) const {
        for (int row = Row(lo.y), lastRow = Row(hi.y); row <= lastRow; ++row)
            for (int column = Column(lo.x), lastColumn = Column(hi.x); column <= lastColumn; ++column)
                for (std::uint32_t corner :
                     _cells[std::size_t(row) * std::size_t(_side) + std::size_t(column)])
                    visit(corner);
    }

private:
    // Worked out in double and clamped before the cast: the box may be as wide as a float goes.
    int Cell(float v, float lo, float hi) const {
        const double span = double(hi) - double(lo);
        const double t = span > 0.0 ? (double(v) - double(lo)) / span * _side : 0.0;
        return int(std::clamp(t, 0.0, double(_side - 1)));
    }
    int Column(float x) const { return Cell(x, _min.x, _max.x); }
    int Row(float y) const { return Cell(y, _min.y, _max.y); }

    glm::vec2 _min{INFINITY}, _max{-INFINITY};
    int _side = 1;
    std::vector<std::vector<std::uint32_t>> _cells;
};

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

    // Work on a counter-clockwise ring of indices, linked both ways so a clipped corner leaves in
    // one step; a clockwise polygon is walked backwards.
    std::vector<std::uint32_t> ring(n);
    std::vector<std::uint32_t> prev(n), next(n);
    for (std::size_t i = 0; i < n; ++i) {
        ring[i] = std::uint32_t(area > 0.0f ? i : n - 1 - i);
        prev[i] = std::uint32_t((i + n - 1) % n);
        next[i] = std::uint32_t((i + 1) % n);
    }
    auto at = [&](std::uint32_t corner) { return points[ring[corner]]; };

    // A corner is convex when it turns left by more than float noise: the sine of its turn above
    // 1e-6, so collinear points on long edges are not taken for ears of zero area. Measured against
    // the corner's own edges, not the polygon's size: on an outline of 100 000 points every edge is
    // tiny beside the whole, and no corner would count as convex.
    auto turnsLeft = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return Cross(a, b, c) > 1e-6f * glm::length(b - a) * glm::length(c - b);
    };
    auto convex = [&](std::uint32_t corner) {
        return turnsLeft(at(prev[corner]), at(corner), at(next[corner]));
    };

    // Only a corner that is not convex can lie inside an ear of a simple polygon, so an ear is tried
    // against those alone, found through a grid over the polygon's box: the work per ear is the
    // corners near it, not every corner left, which keeps an outline of 100 000 points from costing
    // the square of its points (it costs about N^1.5: late ears are long and cover many cells). A
    // corner that turns convex or is clipped stays in its cell and is skipped there.
    CornerGrid grid(points);
    std::vector<std::uint8_t> blocking(n, 0), gridded(n, 0), clipped(n, 0);
    auto mark = [&](std::uint32_t corner) {
        blocking[corner] = convex(corner) ? 0 : 1;
        if (blocking[corner] && !gridded[corner]) {
            gridded[corner] = 1;
            grid.Add(corner, at(corner));
        }
    };
    for (std::uint32_t corner = 0; corner < n; ++corner)
        mark(corner);

    auto isEar = [&](std::uint32_t corner) {
        const std::uint32_t ip = prev[corner], in = next[corner];
        const glm::vec2 a = at(ip), b = at(corner), c = at(in);
        if (!turnsLeft(a, b, c))
            return false;
        bool ear = true;
        grid.Visit(glm::min(glm::min(a, b), c), glm::max(glm::max(a, b), c), [&](std::uint32_t k) {
            if (!ear || clipped[k] || !blocking[k] || k == ip || k == corner || k == in)
                return;
            const glm::vec2 p = at(k);
            if (p == a || p == b || p == c)
                return; // a bridge back to the same point is not inside
            ear = !InTriangle(p, a, b, c);
        });
        return ear;
    };

    bool clean = true;
    std::size_t guard = 0;
    std::size_t left = n;
    std::uint32_t i = 0;
    while (left > 3) {
        bool ear = isEar(i);
        if (!ear && guard >= left) {
            // A whole lap without an ear: the polygon crosses itself or is degenerate here.
            // Clip the corner anyway so the loop ends and most of the shape is still covered.
            ear = true;
            clean = false;
        }
        if (ear) {
            const std::uint32_t ip = prev[i], in = next[i];
            out.push_back(ring[ip]);
            out.push_back(ring[i]);
            out.push_back(ring[in]);
            clipped[i] = 1;
            next[ip] = in;
            prev[in] = ip;
            --left;
            mark(ip);
            mark(in);
            guard = 0;
            i = in;
        } else {
            ++guard;
            i = next[i];
        }
    }
    out.push_back(ring[prev[i]]);
    out.push_back(ring[i]);
    out.push_back(ring[next[i]]);
    return clean;
}

} // namespace wf
