/*
 * Keeps one record per road and draws those whose ShouldDraw is set, without looking at the view
 * rectangle. A record starts hidden in CreateView, and UpdateView copies the transform of the
 * road's square into it and shows it. The matrix is a copy, so a later change of the square needs
 * another UpdateView.
 */
#include "game/cars/LSRoadView.h"

#include "game/cars/ViewRecords.h"
#include "game/map/components/CRoad.h"
#include "game/map/components/MapDepth.h"
#include "platform/scene/Transform.h"

namespace wf {

void LSRoadView::Init(SoaSystemGroup& systems) {
    Start(systems, "Roads", InstancedBatch::AtlasMaterial(_settings.RoadSprite, _settings.RoadColor),
          MapDepth::Road, _settings.MaxRoadsCount);
}

void LSRoadView::Run(SoaSystemGroup& /*systems*/) {
    Refill([](const LCRoadView& road, const ViewRect&) { return road.ShouldDraw; });
}

void LSRoadView::CreateView(CRoad& road) {
    if (_world) {
        ViewRecords::Renew<LCRoadView>(*_world, road.ViewEntity);
    }
}

void LSRoadView::UpdateView(CRoad& road) {
    // A road without its square keeps its record as it was, hidden if never placed.
    if (!_world || !road.SquareT) {
        return;
    }
    LCRoadView* view = _world->TryGet<LCRoadView>(road.ViewEntity);
    if (!view) {
        view = &ViewRecords::Renew<LCRoadView>(*_world, road.ViewEntity);
    }
    const Transform& square = *road.SquareT;
    view->WorldPosition = square.Position();
    view->TSRMatrix = ViewRecords::Tsr(view->WorldPosition, square.Rotation(), square.LossyScale());
    view->ShouldDraw = true;
}

void LSRoadView::DeleteView(CRoad& road) {
    if (_world) {
        ViewRecords::Delete(*_world, road.ViewEntity);
    }
}

} // namespace wf
