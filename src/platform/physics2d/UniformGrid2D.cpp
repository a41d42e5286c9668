/*
 * Sorts collider boxes into a uniform grid held in two flat arrays: one list with the entries of
 * cell after cell, and the offset where each cell's run begins. One pass over the boxes measures
 * them to choose the cell size, a second counts the entries per cell and a third writes them. Each
 * build starts afresh and reuses the scratch vectors.
 */
#include "platform/physics2d/UniformGrid2D.h"

#include "platform/core/Assert.h"

namespace wf {

void UniformGrid2D::Build(std::span<const Aabb2D> boxes, std::span<const std::uint8_t> present) {
    WF_ASSERT(boxes.size() == present.size(), "one presence flag per box");
    _entries.clear();
    _cellStart.clear();
    _extentScratch.clear();
    bool any = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!present[i]) {
            continue;
        }
        const Aabb2D& box = boxes[i];
        // The first present box seeds the union; starting from a default box would pull in the
        // world origin.
        _bounds = any ? Aabb2D{glm::min(_bounds.Min, box.Min), glm::max(_bounds.Max, box.Max)} : box;
        any = true;
        _extentScratch.push_back(std::max(box.Max.x - box.Min.x, box.Max.y - box.Min.y));
    }
    if (!any) {
        _columns = _rows = 0;
        _cellSize = 0.0f;
        return;
    }

    // About one collider per cell, but never cells smaller than a typical collider: then most
    // colliders sit in one to four cells and a cast visits few empty ones.
    const glm::vec2 size = glm::max(_bounds.Max - _bounds.Min, glm::vec2(1e-4f));
    const auto middle = _extentScratch.begin() + static_cast<std::ptrdiff_t>(_extentScratch.size() / 2);
    std::nth_element(_extentScratch.begin(), middle, _extentScratch.end());
    const float perCollider = std::sqrt(size.x * size.y / static_cast<float>(_extentScratch.size()));
    // For 100 boxes of size 1 spread over 200 by 50, perCollider is sqrt(10000 / 100) = 10, which
    // beats the median extent of 1 and gives 20 by 5 cells if the cap allows. The last term widens
    // the cells so that the longer axis fits within MaxCellsPerAxis.
    _cellSize = std::max({perCollider, *middle, std::max(size.x, size.y) / MaxCellsPerAxis});
    _origin = _bounds.Min;
    _columns = std::clamp(static_cast<int>(std::ceil(size.x / _cellSize)), 1, MaxCellsPerAxis);
    _rows = std::clamp(static_cast<int>(std::ceil(size.y / _cellSize)), 1, MaxCellsPerAxis);

    // Count per cell, turn counts into start offsets, then fill: each collider goes into every cell
    // its box touches.
    _cellStart.assign(static_cast<std::size_t>(_rows) * _columns + 1, 0);
    const auto forEachCell = [&](const Aabb2D& box, auto&& cell) {
        const int column0 = Column(box.Min.x);
        const int column1 = Column(box.Max.x);
        for (int row = Row(box.Min.y); row <= Row(box.Max.y); ++row) {
            for (int column = column0; column <= column1; ++column) {
                cell(static_cast<std::size_t>(row) * _columns + column);
            }
        }
    };
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (present[i]) {
            forEachCell(boxes[i], [&](std::size_t cell) { ++_cellStart[cell + 1]; });
        }
    }
    // Counts sit one place ahead, so the running sum yields starts: counts 2, 0, 3 are held as 0,
    // 2, 0, 3 and become 0, 2, 2, 5. Cell c ends where c + 1 begins.
    for (std::size_t c = 1; c < _cellStart.size(); ++c) {
        _cellStart[c] += _cellStart[c - 1];
    }
    _entries.resize(_cellStart.back());
    // Filling advances a copy, since _cellStart must keep the starts.
    _cursorScratch.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (present[i]) {
            forEachCell(boxes[i], [&](std::size_t cell) {
                _entries[_cursorScratch[cell]++] = static_cast<std::uint32_t>(i);
            });
        }
    }
}

} // namespace wf
