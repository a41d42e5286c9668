/*
 * Keeps a record for each renderer that runs or takes part in a sprite layer, and files the
 * running ones under the cells they reach. Starting, moving and changing only queue a record;
 * Refresh, which ForEachNear runs first, files the queued ones, so many changes between two looks
 * cost one filing. Records refer to each other by index, because the vector may move them, and a
 * generation tells a reused record from the one a link was made to.
 */
#include "platform/render/components/RendererGrid.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace wf {

RendererGrid::State& RendererGrid::S() {
    // Built on first use, which is also the one time the transform watcher is installed.
    static State state = [] {
        Transform::SetWorldWatcher(&RendererGrid::WorldChanged);
        return State{};
    }();
    return state;
}

std::size_t RendererGrid::Running() {
    return S().Running;
}

bool RendererGrid::CellsOf(const ViewRect& rect, Cells& cells, std::int64_t limit) {
    // Clamped where a cell number still fits the renderer's record: cells beyond stand for all
    // that lies further, which keeps every overlap an overlap.
    static constexpr float Far = 32000.0f;
    // Floor rather than a plain cast, so negative positions get their own cells: x from -1 to 17
    // covers columns -1 to 2.
    const auto cell = [](float v) { return std::int16_t(std::clamp(std::floor(v / CellSize), -Far, Far)); };
    if (!(rect.Min.x <= rect.Max.x && rect.Min.y <= rect.Max.y)) {
        cells = {};
        return false; // NaN or inverted: where it is cannot be said
    }
    cells.Column0 = cell(rect.Min.x);
    cells.Row0 = cell(rect.Min.y);
    cells.Column1 = cell(rect.Max.x);
    cells.Row1 = cell(rect.Max.y);
    // Needs 64 bits: the clamped grid is 64001 cells a side, over four billion in all. The cells
    // stay filled in when the count passes limit, and ForEachNear goes on to use them.
    const std::int64_t count =
        (std::int64_t(cells.Column1) - cells.Column0 + 1) * (std::int64_t(cells.Row1) - cells.Row0 + 1);
    return count <= limit;
}

RendererGrid::Record& RendererGrid::RecordOf(RendererBehaviour& renderer) {
    State& s = S();
    if (renderer._partSlot < 0) {
        int slot = s.FirstFree;
        if (slot >= 0) {
            s.FirstFree = s.Records[std::size_t(slot)].NextFree;
        } else {
            slot = int(s.Records.size());
            s.Records.emplace_back();
        }
        Record& r = s.Records[std::size_t(slot)];
        // The generation survives the reset, so links made to the record's former holder still
        // fail to match.
        const std::uint32_t generation = r.Generation;
        r = Record{};
        r.Generation = generation;
        r.Renderer = &renderer;
        renderer._partSlot = slot;
    }
    return s.Records[std::size_t(renderer._partSlot)];
}

RendererGrid::Record* RendererGrid::DrawerOf(const Record& record) {
    State& s = S();
    if (record.DrawnBy < 0) {
        return nullptr;
    }
    Record& drawer = s.Records[std::size_t(record.DrawnBy)];
    return drawer.Renderer && drawer.Generation == record.DrawnByGeneration ? &drawer : nullptr;
}

void RendererGrid::Release(RendererBehaviour& renderer, bool going) {
    State& s = S();
    const int slot = renderer._partSlot;
    if (slot < 0) {
        return;
    }
    Record& r = s.Records[std::size_t(slot)];
    // Still needed while it runs, while a live layer draws it, or while members hold its index.
    if (!going && (r.Counted || DrawerOf(r) || r.Members > 0)) {
        return;
    }
    Unfile(r);
    // The last entry takes the freed place in the queue, and its record must learn the new place.
    if (r.StaleSlot >= 0) {
        const int last = s.Stale.back();
        s.Stale[std::size_t(r.StaleSlot)] = last;
        s.Records[std::size_t(last)].StaleSlot = r.StaleSlot;
        s.Stale.pop_back();
    }
    const std::uint32_t generation = r.Generation + 1;
    r = Record{};
    r.Generation = generation;
    r.NextFree = s.FirstFree;
    s.FirstFree = slot;
    renderer._partSlot = -1;
}

void RendererGrid::Queue(int record) {
    State& s = S();
    Record& r = s.Records[std::size_t(record)];
    // Only running records wait for filing, and StaleSlot keeps one from being queued twice.
    if (r.Counted && r.StaleSlot < 0) {
        r.StaleSlot = int(s.Stale.size());
        s.Stale.push_back(record);
    }
}

void RendererGrid::Shown(RendererBehaviour& renderer) {
    State& s = S();
    const bool running = renderer.IsActiveAndEnabled();
    // Having no record counts as not running, so a repeated notice changes nothing and Running
    // stays in step.
    if (running == (SlotOf(renderer) >= 0 && s.Records[std::size_t(SlotOf(renderer))].Counted)) {
        return;
    }
    Record& r = RecordOf(renderer);
    r.Counted = running;
    if (running) {
        ++s.Running;
        Queue(renderer._partSlot);
    } else {
        --s.Running;
        // Taken out of the cells at once, as ForEachNear visits whatever is filed without checking
        // Counted. The record itself may stay, for its layer or its members.
        Unfile(r);
        Release(renderer);
    }
}

void RendererGrid::Stale(RendererBehaviour& renderer) {
    State& s = S();
    if (SlotOf(renderer) < 0) {
        return; // neither running nor drawn by another: nothing filed depends on it
    }
    const Record& r = s.Records[std::size_t(SlotOf(renderer))];
    // Does nothing for a member that is switched off, yet its layer is still queued below.
    Queue(SlotOf(renderer));
    // A layer's reach covers its members: one that moves or changes moves the layer's.
    if (DrawerOf(r)) {
        Queue(r.DrawnBy);
    }
}

void RendererGrid::SetDrawnBy(RendererBehaviour& renderer, RendererBehaviour* drawer) {
    State& s = S();
    if (SlotOf(renderer) >= 0) {
        // Off the layer it had.
        Record& r = s.Records[std::size_t(SlotOf(renderer))];
        if (Record* old = DrawerOf(r)) {
            // Lowered before Release, which keeps any record that still has members.
            --old->Members;
            r.DrawnBy = -1;
            Release(*old->Renderer);
        }
        r.DrawnBy = -1;
    }
    if (drawer) {
        // The comma makes the record before its slot is read. The slot, unlike a reference, stays
        // good if the next call grows the vector.
        const int drawerSlot = (RecordOf(*drawer), SlotOf(*drawer));
        Record& r = RecordOf(renderer); // may move the records: the drawer is read again below
        Record& d = s.Records[std::size_t(drawerSlot)];
        ++d.Members;
        r.DrawnBy = drawerSlot;
        r.DrawnByGeneration = d.Generation;
        // Refresh watches only running renderers, so a switched-off member has to be watched from
        // here.
        renderer.GetTransform().Watch();
    } else {
        Release(renderer);
    }
}

void RendererGrid::Left(RendererBehaviour& renderer) {
    State& s = S();
    if (SlotOf(renderer) < 0) {
        return;
    }
    Record& r = s.Records[std::size_t(SlotOf(renderer))];
    if (Record* drawer = DrawerOf(r)) {
        Queue(r.DrawnBy); // the layer's reach loses it
        --drawer->Members;
        r.DrawnBy = -1;
        Release(*drawer->Renderer);
    }
    if (r.Counted) {
        r.Counted = false;
        --s.Running;
    }
    // Forced, even if members still point here: their links carry the old generation, which
    // DrawerOf reads as no drawer.
    Release(renderer, true);
}

void RendererGrid::WorldChanged(Transform& transform) {
    for (const auto& b : transform.Object().Behaviours()) {
        if (auto* r = b->Type().Cast<RendererBehaviour>(b.get())) {
            Stale(*r);
        }
    }
}

void RendererGrid::Unfile(Record& record) {
    State& s = S();
    const int slot = int(&record - s.Records.data());
    if (record.Everywhere) {
        std::erase(s.Everywhere, slot);
        record.Everywhere = false;
    }
    const Cells& in = record.In;
    for (int row = in.Row0; row <= in.Row1; ++row) {
        for (int column = in.Column0; column <= in.Column1; ++column) {
            const auto cell = s.Cells.find(Key(column, row));
            if (cell == s.Cells.end()) {
                continue;
            }
            std::vector<int>& list = cell->second;
            // A record is listed once per cell, so one find is enough. Swapping with the last
            // entry loses the order, which ForEachNear does not promise.
            if (const auto at = std::find(list.begin(), list.end(), slot); at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
            // Dropping empty cells keeps Cells.size() the number of occupied ones, the limit
            // ForEachNear holds a view against.
            if (list.empty()) {
                s.Cells.erase(cell);
            }
        }
    }
    // Back to no cells, so a renderer switched on again in the same place is not mistaken for one
    // still filed.
    record.In = {};
}

void RendererGrid::Refresh() {
    State& s = S();
    // Index by index: working out a reach reads transforms, which tells nobody of anything.
    for (std::size_t i = 0; i < s.Stale.size(); ++i) {
        const int slot = s.Stale[i];
        Record& r = s.Records[std::size_t(slot)];
        // Cleared before anything else, so a later change can queue the record again.
        r.StaleSlot = -1;
        if (!r.Counted) {
            continue;
        }
        RendererBehaviour& renderer = *r.Renderer;
        Transform& transform = renderer.GetTransform();
        transform.Watch();
        transform.LocalToWorld(); // read: its next change is told
        ViewRect reach;
        Cells cells;
        // A reach of (0, 0)..(64, 56) touches 9 columns and 8 rows, 72 cells, which is over the
        // limit of 64 and goes on the everywhere list.
        const bool placed = renderer.ReachBounds(reach) && CellsOf(reach, cells, MaxCellsPerItem);
        // A sprite moving from x 1..3 to 4..6 stays in column 0, so if its rows are also unchanged
        // the cell lists are left alone.
        if (placed ? !r.Everywhere && cells == r.In : r.Everywhere) {
            continue; // still where it was filed
        }
        Unfile(r);
        if (!placed) {
            s.Everywhere.push_back(slot);
            r.Everywhere = true;
            continue;
        }
        for (int row = cells.Row0; row <= cells.Row1; ++row) {
            for (int column = cells.Column0; column <= cells.Column1; ++column) {
                s.Cells[Key(column, row)].push_back(slot);
            }
        }
        r.In = cells;
    }
    s.Stale.clear();
}

} // namespace wf
