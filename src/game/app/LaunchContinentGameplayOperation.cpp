#include "game/app/LaunchContinentGameplayOperation.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/data/MapDefinition.h"
#include "game/map/scene/BadgeBounds.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "platform/async/Awaiters.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace wf {

namespace {

void Include(ViewRect& rect, glm::vec2 p) {
    rect.Min = glm::min(rect.Min, p);
    rect.Max = glm::max(rect.Max, p);
}

// The badge nearest to `from`, of another area that can be bought now.
std::optional<glm::vec2> NearestOffer(const CArea& except, glm::vec2 from) {
    std::optional<glm::vec2> nearest;
    for (const CArea* area : CArea::GetAllComponents()) {
        const AreaState state = area->State.Value();
        if (area == &except || !area->AreaUnlock ||
            (state != AreaState::CanUnlockForMoney && state != AreaState::CanUnlockForFree)) {
            continue;
        }
        const glm::vec2 badge(area->AreaUnlock->GetTransform().Position());
        if (!nearest || glm::distance(badge, from) < glm::distance(*nearest, from)) {
            nearest = badge;
        }
    }
    return nearest;
}

} // namespace

AsyncTask<> LaunchContinentGameplayOperation::Run(LaunchContinentGameplayOperationArgs /*args*/) {
    MCamera* camera = co_await Managers::ResolveAsync<MCamera>();
    MData* data = co_await Managers::ResolveAsync<MData>();
    if (UIManager* ui = Managers::Resolve<UIManager>()) {
        co_await ui->ShowWindow<UIWGameplay>(true);
    }
    co_await NextFrame();
    if (!camera || !data) {
        co_return; // their time-outs were logged
    }
    const int areaId = data->CCData.LastUnlockedArea;
    const MConfig* config = Managers::Resolve<MConfig>();
    const bool fit = config && config->Camera().FitLaunchToScreen;
    for (CArea* area : CArea::GetAllComponents()) {
        if (area->UniqueID == areaId && area->AreaUnlock) {
            glm::vec3 target = area->AreaUnlock->GetTransform().Position();
            if (!fit) {
                camera->MoveAndZoomSmoothlyTo(target, CameraSize, MoveSeconds);
                co_return;
            }
            // The badge and every city of the area: what the player reaches for next, and the
            // nearest badge that offers a purchase now, where the view can hold it at a size a
            // finger can still tap.
            ViewRect reach{glm::vec2(target), glm::vec2(target)};
            for (const CCity* city : area->Cities) {
                Include(reach, glm::vec2(city->GetTransform().Position()));
            }
            // The designers' view (the badge, at their size) where it already shows every city's
            // disc clear of the top panel at a finger's tap; else the framing for this screen.
            const ViewRect discs{reach.Min - glm::vec2(MapRules::CityRadius),
                                 reach.Max + glm::vec2(MapRules::CityRadius)};
            glm::vec3 centre(glm::vec2(target), MCamera::CameraZ);
            float size = CameraSize;
            if (size > camera->TapSize(MapRules::CityTapRadius) || !camera->Shows(centre, size, discs)) {
                std::tie(centre, size) = camera->FrameToReach(reach, CameraSize, MapRules::CityTapRadius);
                if (const std::optional<glm::vec2> next = NearestOffer(*area, glm::vec2(target))) {
                    ViewRect wider = reach;
                    Include(wider, *next);
                    const auto withNext = camera->FrameToReach(wider, CameraSize, MapRules::CityTapRadius);
                    if (withNext.second <= camera->TapSize(MapRules::CityTapRadius)) {
                        std::tie(centre, size) = withNext;
                    }
                }
            }
            // No badge and no city's tap area half on the screen: each shows whole or not at all.
            std::vector<ViewRect> whole = BadgeBounds::Shown();
            for (const CCity* city : area->Cities) {
                const glm::vec2 p(city->GetTransform().Position());
                whole.push_back(
                    {p - glm::vec2(MapRules::CityTapRadius), p + glm::vec2(MapRules::CityTapRadius)});
            }
            centre = camera->ClearOfEdges(centre, size, whole, discs);
            camera->MoveAndZoomSmoothlyTo(centre, size, MoveSeconds);
            co_return;
        }
    }
    wf::Log::Error("Couldn't find pref for last unlocked area");
}

AsyncTask<> OpenContinentSelectionModeOperation::Run() {
    MData* data = co_await Managers::ResolveAsync<MData>();
    if (data) {
        data->SaveContinentData();
    }
}

} // namespace wf
