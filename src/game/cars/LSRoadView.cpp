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
    // A road is drawn while its quad's rectangle meets the view: a long one crossing the view with
    // both ends outside it still does.
    Refill([](const LCRoadView& road, const ViewRect& bounds) {
        return road.ShouldDraw && road.Bounds.Overlaps(bounds);
    });
}

void LSRoadView::CreateView(CRoad& road) {
    if (_world) {
        ViewRecords::Renew<LCRoadView>(*_world, road.ViewEntity);
    }
}

void LSRoadView::UpdateView(CRoad& road) {
    if (!_world || !road.SquareT) {
        return;
    }
    LCRoadView* view = _world->TryGet<LCRoadView>(road.ViewEntity);
    if (!view) {
        view = &ViewRecords::Renew<LCRoadView>(*_world, road.ViewEntity);
    }
    const Transform& square = *road.SquareT;
    view->WorldPosition = square.Position();
    view->Place(ViewRecords::Tsr(view->WorldPosition, square.Rotation(), square.LossyScale()));
    view->ShouldDraw = true;
}

void LSRoadView::DeleteView(CRoad& road) {
    if (_world) {
        ViewRecords::Delete(*_world, road.ViewEntity);
    }
}

} // namespace wf
