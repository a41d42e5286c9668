/*
 * Keeps one record per city circle and refills the instanced batch from those records each frame.
 * CreateView makes the record and UpdateView fills in its place and scale, so a moved or resized
 * circle shows only after another UpdateView. All three view calls do nothing while there is no
 * world.
 */
#include "game/cars/LSCityView.h"

#include "game/cars/ViewRecords.h"
#include "game/map/components/CCity.h"
#include "game/map/components/MapDepth.h"
#include "platform/scene/Transform.h"

namespace wf {

void LSCityView::Init(SoaSystemGroup& systems) {
    Start(systems, "CityCircles",
          InstancedBatch::AtlasMaterial(_settings.CircleSprite, _settings.CircleColor), MapDepth::CityCircle,
          _settings.MaxCitiesCount);
}

void LSCityView::Run(SoaSystemGroup& /*systems*/) {
    Refill([](const LCCityView& city, const ViewRect& bounds) {
        return city.ShouldDraw && bounds.Contains(glm::vec2(city.WorldPosition));
    });
}

void LSCityView::CreateView(CCity& city) {
    if (_world) {
        ViewRecords::Renew<LCCityView>(*_world, city.ViewEntity).ShouldDraw = city.DrawViaMeshInstancing;
    }
}

void LSCityView::UpdateView(CCity& city) {
    LCCityView* view = _world ? _world->TryGet<LCCityView>(city.ViewEntity) : nullptr;
    if (!view || !city.WhiteCircleT) {
        return; // registered before this renderer came: its own sprite renderer draws the circle
    }
    view->WorldPosition = city.WhiteCircleT->Position();
    // The quaternion takes w first, so this is no rotation: a circle needs only its position and
    // scale.
    view->TSRMatrix = ViewRecords::Tsr(view->WorldPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                       city.WhiteCircleT->LossyScale());
}

void LSCityView::DeleteView(CCity& city) {
    if (_world) {
        ViewRecords::Delete(*_world, city.ViewEntity);
    }
}

} // namespace wf
