// The broad phase of the 2D queries: a uniform grid of square cells over the colliders' bounds, each
// cell listing the colliders whose box touches it. Rebuilt whole from a list of boxes (cheap: two
// passes, no per-cell allocation); a query visits only the cells that a swept circle can reach.
//
// Owns its cell arrays; knows colliders only by index. A collider spanning several cells is listed
// in each, so a visit may name an index more than once: callers drop repeats.
#pragma once

#include "platform/physics2d/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace wf {

class UniformGrid2D {
public:
    // At most this many cells along either axis, which bounds memory for very spread-out worlds.
    static constexpr int MaxCellsPerAxis = 256;

    // Replaces the contents with every box whose `present` flag is set, index i for box i.
    void Build(std::span<const Aabb2D> boxes, std::span<const std::uint8_t> present);

    // Calls visit(index) for the colliders of every cell that a circle of `radius` moving from `a` to
    // `b` can touch. Conservative: colliders near the path may be named too, never one is missed.
    template <class F> void VisitSweep(glm::vec2 a, glm::vec2 b, float radius, F&& visit) const;

    // Calls visit(index) for the colliders of every cell the box touches.
    template <class F> void VisitBox(const Aabb2D& box, F&& visit) const;

    // Side of one cell in world units (0 while empty).
    float CellSize() const { return _cellSize; }

private:
    int Column(float x) const {
        return std::clamp(static_cast<int>(std::floor((x - _origin.x) / _cellSize)), 0, _columns - 1);
    }
    int Row(float y) const {
        return std::clamp(static_cast<int>(std::floor((y - _origin.y) / _cellSize)), 0, _rows - 1);
    }
    template <class F> void VisitCells(int row, int column0, int column1, F&& visit) const;

    Aabb2D _bounds;
    glm::vec2 _origin{0.0f};
    float _cellSize = 0.0f;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint32_t> _cellStart; // _rows * _columns + 1 offsets into _entries
    std::vector<std::uint32_t> _entries;   // collider indices, cell after cell
    std::vector<float> _extentScratch;
    std::vector<std::uint32_t> _cursorScratch;
};

template <class F> void UniformGrid2D::VisitCells(int row, int column0, int column1, F&& visit) const {
    const std::uint32_t* start = _cellStart.data() + static_cast<std::size_t>(row) * _columns;
    for (std::uint32_t k = start[column0]; k < start[column1 + 1]; ++k) {
        visit(_entries[k]); // cells of one row are contiguous, so one run covers the column range
    }
}

template <class F> void UniformGrid2D::VisitSweep(glm::vec2 a, glm::vec2 b, float radius, F&& visit) const {
    if (_columns == 0) {
        return;
    }
    // A little slack so that rounding at cell borders never drops a collider that the path touches.
    const float reach = radius + _cellSize * 1e-3f;
    const Aabb2D swept = Aabb2D{glm::min(a, b), glm::max(a, b)}.Expanded(reach);
    if (!swept.Overlaps(_bounds)) {
        return;
    }
    const glm::vec2 d = b - a;
    const int row0 = Row(swept.Min.y);
    const int row1 = Row(swept.Max.y);
    for (int row = row0; row <= row1; ++row) {
        // The part of the path whose circle can reach this row's band of y.
        float xMin = std::min(a.x, b.x);
        float xMax = std::max(a.x, b.x);
        if (d.y != 0.0f) {
            const float bandLow = _origin.y + static_cast<float>(row) * _cellSize - reach;
            const float bandHigh = bandLow + _cellSize + 2.0f * reach;
            float t0 = (bandLow - a.y) / d.y;
            float t1 = (bandHigh - a.y) / d.y;
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            t0 = std::max(t0, 0.0f);
            t1 = std::min(t1, 1.0f);
            if (t0 > t1) {
                continue;
            }
            const float x0 = a.x + d.x * t0;
            const float x1 = a.x + d.x * t1;
            xMin = std::min(x0, x1);
            xMax = std::max(x0, x1);
        }
        VisitCells(row, Column(xMin - reach), Column(xMax + reach), visit);
    }
}

template <class F> void UniformGrid2D::VisitBox(const Aabb2D& query, F&& visit) const {
    const Aabb2D box = query.Expanded(_cellSize * 1e-3f);
    if (_columns == 0 || !box.Overlaps(_bounds)) {
        return;
    }
    const int column0 = Column(box.Min.x);
    const int column1 = Column(box.Max.x);
    for (int row = Row(box.Min.y); row <= Row(box.Max.y); ++row) {
        VisitCells(row, column0, column1, visit);
    }
}

} // namespace wf
