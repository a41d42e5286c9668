#include "platform/render/components/RendererGrid.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace wf {

RendererGrid::State& RendererGrid::S() {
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
    // Far past any map, and inside int for the cell numbers.
    static constexpr float Far = 1e9f;
    const auto cell = [](float v) { return int(std::floor(std::clamp(v, -Far, Far) / CellSize)); };
    if (!(rect.Min.x <= rect.Max.x && rect.Min.y <= rect.Max.y)) {
        cells = {};
        return false; // NaN or inverted: where it is cannot be said
    }
    cells.Column0 = cell(rect.Min.x);
    cells.Row0 = cell(rect.Min.y);
    cells.Column1 = cell(rect.Max.x);
    cells.Row1 = cell(rect.Max.y);
    const std::int64_t count =
        (std::int64_t(cells.Column1) - cells.Column0 + 1) * (std::int64_t(cells.Row1) - cells.Row0 + 1);
    return count <= limit;
}

void RendererGrid::Shown(RendererBehaviour& renderer) {
    State& s = S();
    const bool running = renderer.IsActiveAndEnabled();
    if (running == renderer._gridCounted) {
        return;
    }
    renderer._gridCounted = running;
    if (running) {
        ++s.Running;
        Stale(renderer);
    } else {
        --s.Running;
        Unregister(renderer);
    }
}

void RendererGrid::Stale(RendererBehaviour& renderer) {
    State& s = S();
    if (renderer._gridCounted && renderer._staleSlot < 0) {
        renderer._staleSlot = int(s.Stale.size());
        s.Stale.push_back(&renderer);
    }
    // A layer's reach covers its members: one that moves or changes moves the layer's.
    if (RendererBehaviour* layer = renderer._drawnBy; layer && layer->_gridCounted && layer->_staleSlot < 0) {
        layer->_staleSlot = int(s.Stale.size());
        s.Stale.push_back(layer);
    }
}

void RendererGrid::Left(RendererBehaviour& renderer) {
    State& s = S();
    if (renderer._drawnBy) {
        Stale(*renderer._drawnBy);
    }
    if (renderer._gridCounted) {
        renderer._gridCounted = false;
        --s.Running;
    }
    Unregister(renderer);
    if (renderer._staleSlot >= 0) {
        RendererBehaviour* last = s.Stale.back();
        s.Stale[std::size_t(renderer._staleSlot)] = last;
        last->_staleSlot = renderer._staleSlot;
        s.Stale.pop_back();
        renderer._staleSlot = -1;
    }
}

void RendererGrid::WorldChanged(Transform& transform) {
    for (const auto& b : transform.Object().Behaviours()) {
        if (auto* r = b->Type().Cast<RendererBehaviour>(b.get())) {
            Stale(*r);
        }
    }
}

void RendererGrid::Unregister(RendererBehaviour& renderer) {
    State& s = S();
    if (renderer._gridEverywhere) {
        std::erase(s.Everywhere, &renderer);
        renderer._gridEverywhere = false;
    }
    const Cells& in = renderer._gridCells;
    for (int row = in.Row0; row <= in.Row1; ++row) {
        for (int column = in.Column0; column <= in.Column1; ++column) {
            const auto cell = s.Cells.find(Key(column, row));
            if (cell == s.Cells.end()) {
                continue;
            }
            std::vector<RendererBehaviour*>& list = cell->second;
            if (const auto at = std::find(list.begin(), list.end(), &renderer); at != list.end()) {
                *at = list.back();
                list.pop_back();
            }
            if (list.empty()) {
                s.Cells.erase(cell);
            }
        }
    }
    renderer._gridCells = {};
}

void RendererGrid::Refresh() {
    State& s = S();
    // Index by index: working out a reach reads transforms, which tells nobody of anything.
    for (std::size_t i = 0; i < s.Stale.size(); ++i) {
        RendererBehaviour& r = *s.Stale[i];
        r._staleSlot = -1;
        if (!r._gridCounted) {
            continue;
        }
        Transform& transform = r.GetTransform();
        transform.Watch();
        transform.LocalToWorld(); // read: its next change is told
        ViewRect reach;
        Cells cells;
        const bool placed = r.ReachBounds(reach) && CellsOf(reach, cells, MaxCellsPerItem);
        if (placed && !r._gridEverywhere && cells.Column0 == r._gridCells.Column0 &&
            cells.Row0 == r._gridCells.Row0 && cells.Column1 == r._gridCells.Column1 &&
            cells.Row1 == r._gridCells.Row1) {
            continue; // moved within its cells
        }
        if (!placed && r._gridEverywhere) {
            continue;
        }
        Unregister(r);
        if (!placed) {
            s.Everywhere.push_back(&r);
            r._gridEverywhere = true;
            continue;
        }
        for (int row = cells.Row0; row <= cells.Row1; ++row) {
            for (int column = cells.Column0; column <= cells.Column1; ++column) {
                s.Cells[Key(column, row)].push_back(&r);
            }
        }
        r._gridCells = cells;
    }
    s.Stale.clear();
}

} // namespace wf
