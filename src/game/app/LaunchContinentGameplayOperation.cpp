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
#include "game/ui/gameplay/UIWGameplay.h"
#include "platform/async/Awaiters.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

#include <glm/common.hpp>

namespace wf {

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
            // The badge and every city of the area: what the player reaches for next.
            ViewRect reach{glm::vec2(target), glm::vec2(target)};
            for (const CCity* city : area->Cities) {
                const glm::vec2 p(city->GetTransform().Position());
                reach.Min = glm::min(reach.Min, p);
                reach.Max = glm::max(reach.Max, p);
            }
            const auto [centre, size] = camera->FrameToReach(reach, CameraSize, MapRules::CityTapRadius);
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
