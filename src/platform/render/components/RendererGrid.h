// Where the running renderers draw: a grid of square cells over the world, each cell listing the
// renderers whose reach (RendererBehaviour::ReachBounds) touches it, so a frame finds what may lie
// in the camera's view by looking at the few cells under it, not at every renderer of the map.
//
// A renderer is registered when it starts running and taken out when it stops or is destroyed.
// Its registration is made again, before the next frame looks, whenever its reach may have changed:
// its transform's world matrix changed (the transform is watched: Transform::SetWorldWatcher), or
// the renderer announced a change of what it draws (RendererBehaviour::BoundsChanged: a sprite's
// size or pivot, a line's points or width, a polygon's outline, a text's layout). A renderer that
// cannot say where it draws (an instanced batch, text not laid out yet) or whose reach spans more
// than MaxCellsPerItem cells is on a list every frame visits.
//
// The grid narrows the renderers down; the frame still tests each one found against the view with
// its exact WorldBounds, so what is drawn is what a test of every renderer would draw.
#pragma once

#include "platform/render/OrthographicCamera.h"
#include "platform/render/components/RendererBehaviour.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace wf {

class Transform;

class RendererGrid {
public:
    // Side of a cell in world units: a phone's view of the map at its usual zoom covers a few.
    static constexpr float CellSize = 8.0f;
    // A reach over more cells than this is visited every frame instead (the sea, a zoomed-out view's
    // worth of map): listing it in every cell would cost more than testing it.
    static constexpr int MaxCellsPerItem = 64;

    // Calls visit(renderer) once for every running renderer whose reach may touch view (and every
    // one that cannot say), after bringing the registrations up to date. No order.
    template <class F> static void ForEachNear(const ViewRect& view, F&& visit);
    // Renderers running (registered or waiting to be).
    static std::size_t Running();

private:
    friend class RendererBehaviour;
    static void Shown(RendererBehaviour& renderer);
    static void Stale(RendererBehaviour& renderer);
    static void Left(RendererBehaviour& renderer);
    static void WorldChanged(Transform& transform);
    // Registers every renderer marked stale again, by its reach now.
    static void Refresh();
    static void Unregister(RendererBehaviour& renderer);

    using Cells = RendererBehaviour::GridCells;
    struct State {
        std::unordered_map<std::uint64_t, std::vector<RendererBehaviour*>> Cells;
        std::vector<RendererBehaviour*> Everywhere; // visited every frame
        std::vector<RendererBehaviour*> Stale;      // to register again before the next look
        std::vector<std::uint64_t> ViewCells;       // reused
        std::size_t Running = 0;
        unsigned Stamp = 0; // a look's mark, so a renderer in several cells is visited once
    };
    static State& S();
    static std::uint64_t Key(int column, int row) {
        return (std::uint64_t(std::uint32_t(column)) << 32) | std::uint32_t(row);
    }
    // The cells rect touches; false when it spans more than MaxCellsPerItem (or is no number).
    static bool CellsOf(const ViewRect& rect, Cells& cells, std::int64_t limit);
};

template <class F> void RendererGrid::ForEachNear(const ViewRect& view, F&& visit) {
    Refresh();
    State& s = S();
    const unsigned stamp = ++s.Stamp;
    for (RendererBehaviour* r : s.Everywhere) {
        visit(*r);
    }
    const auto visitCell = [&](const std::vector<RendererBehaviour*>& cell) {
        for (RendererBehaviour* r : cell) {
            if (r->_gridStamp != stamp) {
                r->_gridStamp = stamp;
                visit(*r);
            }
        }
    };
    Cells in;
    if (CellsOf(view, in, std::int64_t(s.Cells.size()))) {
        for (int row = in.Row0; row <= in.Row1; ++row) {
            for (int column = in.Column0; column <= in.Column1; ++column) {
                if (const auto cell = s.Cells.find(Key(column, row)); cell != s.Cells.end()) {
                    visitCell(cell->second);
                }
            }
        }
        return;
    }
    // A view over more cells than hold anything: look at those that do.
    for (const auto& [key, cell] : s.Cells) {
        const int column = int(std::int32_t(key >> 32)), row = int(std::int32_t(key & 0xffffffffu));
        if (column >= in.Column0 && column <= in.Column1 && row >= in.Row0 && row <= in.Row1) {
            visitCell(cell);
        }
    }
}

} // namespace wf
