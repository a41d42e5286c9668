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
// The grid keeps a record only for the renderers that run and the members of sprite layers (found
// through Behaviour's spare place), so the tens of thousands switched off cost it no room.
//
// The grid narrows the renderers down; the frame still tests each one found against the view with
// its exact WorldBounds, so what is drawn is what a test of every renderer would draw.
#pragma once

#include "platform/render/OrthographicCamera.h"
#include "platform/render/components/RendererBehaviour.h"

#include <algorithm>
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
    static void SetDrawnBy(RendererBehaviour& renderer, RendererBehaviour* drawer);
    static void WorldChanged(Transform& transform);
    // Files every renderer marked stale again, by its reach now.
    static void Refresh();

    // The cells a renderer is filed in (none: Column1 < Column0).
    struct Cells {
        std::int16_t Column0 = 0, Row0 = 0, Column1 = -1, Row1 = -1;
        bool operator==(const Cells&) const = default;
    };
    struct Record {
        RendererBehaviour* Renderer = nullptr; // null: a free record
        Cells In;
        int StaleSlot = -1; // place among those to file again, -1 when not waiting
        // The layer that draws it: its record and that record's generation then (a layer destroyed
        // first leaves the link stale, not dangling).
        int DrawnBy = -1;
        std::uint32_t DrawnByGeneration = 0;
        std::uint32_t Generation = 0; // bumped each time the record is freed
        int Members = 0;              // records drawn by this one
        int NextFree = -1;
        bool Counted = false;    // running, as the grid counts it
        bool Everywhere = false; // on the list visited every frame
    };
    struct State {
        std::vector<Record> Records;
        int FirstFree = -1;
        std::unordered_map<std::uint64_t, std::vector<int>> Cells; // record numbers
        std::vector<int> Everywhere;                               // visited every frame
        std::vector<int> Stale;                                    // to file again before the next look
        std::size_t Running = 0;
    };
    static State& S();
    static int SlotOf(const RendererBehaviour& renderer) { return renderer._partSlot; }
    // The renderer's record, made if it has none.
    static Record& RecordOf(RendererBehaviour& renderer);
    // Frees the renderer's record once nothing needs it (always, when it is going).
    static void Release(RendererBehaviour& renderer, bool going = false);
    // The record of the layer drawing record's renderer, or null.
    static Record* DrawerOf(const Record& record);
    static void Queue(int record);
    static void Unfile(Record& record);
    static std::uint64_t Key(int column, int row) {
        return (std::uint64_t(std::uint32_t(column)) << 32) | std::uint32_t(row);
    }
    // The cells rect touches (those past the 32 000th from the origin stand for all beyond); false
    // when they are more than limit (or rect is no number).
    static bool CellsOf(const ViewRect& rect, Cells& cells, std::int64_t limit);
};

template <class F> void RendererGrid::ForEachNear(const ViewRect& view, F&& visit) {
    Refresh();
    State& s = S();
    for (int record : s.Everywhere) {
        visit(*s.Records[std::size_t(record)].Renderer);
    }
    Cells in;
    const bool fewCells = CellsOf(view, in, std::int64_t(s.Cells.size()));
    // A renderer in several cells is named from one: the first of its cells the view covers.
    const auto visitCell = [&](int column, int row, const std::vector<int>& cell) {
        for (int record : cell) {
            const Record& r = s.Records[std::size_t(record)];
            if (column == std::max<int>(r.In.Column0, in.Column0) &&
                row == std::max<int>(r.In.Row0, in.Row0)) {
                visit(*r.Renderer);
            }
        }
    };
    if (fewCells) {
        for (int row = in.Row0; row <= in.Row1; ++row) {
            for (int column = in.Column0; column <= in.Column1; ++column) {
                if (const auto cell = s.Cells.find(Key(column, row)); cell != s.Cells.end()) {
                    visitCell(column, row, cell->second);
                }
            }
        }
        return;
    }
    // A view over more cells than hold anything: look at those that do.
    for (const auto& [key, cell] : s.Cells) {
        const int column = int(std::int32_t(key >> 32)), row = int(std::int32_t(key & 0xffffffffu));
        if (column >= in.Column0 && column <= in.Column1 && row >= in.Row0 && row <= in.Row1) {
            visitCell(column, row, cell);
        }
    }
}

} // namespace wf
