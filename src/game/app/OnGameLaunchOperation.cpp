/*
 * Waits for the player data, looks up the start continent and sets its launch going, then fades
 * and fires GameplayLaunched. The launch runs alongside the rest, so the signal does not tell that
 * the camera move has started.
 */
#include "game/app/OnGameLaunchOperation.h"

#include "framework/core/Manager.h"
#include "framework/core/Operations.h"
#include "framework/ui/UIManager.h"
#include "game/app/LaunchContinentGameplayOperation.h"
#include "game/app/events/Events.h"
#include "game/data/MData.h"
#include "game/map/components/CContinent.h"
#include "platform/async/Awaiters.h"

namespace wf {

AsyncTask<> OnGameLaunchOperation::Run() {
    co_await Managers::ResolveAsync<MData>();
    const int startContinentId = 0;
    CContinent* continent = nullptr;
    for (CContinent* c : CContinent::GetAllComponents()) {
        if (c->UniqueID == startContinentId) {
            continent = c;
            break;
        }
    }
    if (!continent) {
        LogError("No continent with target ID was found!");
    } else {
        Log("Launching continent " + std::to_string(startContinentId));
    }
    // The continent is null here when the search found none; the launch still goes ahead.
    LaunchContinentGameplayOperationArgs args{continent};
    Operations::Run<LaunchContinentGameplayOperation>(args).Forget();
    co_await NextFrame();
    // Without a UI manager the fade is skipped, but the signal below still fires.
    if (UIManager* ui = Managers::Resolve<UIManager>()) {
        co_await ui->FadeOut(1.0f);
        ui->SetFadeColor(Color(0.0f, 0.0f, 0.0f, 1.0f)); // later fades go to black
    }
    Events::GameplayLaunched().Execute();
}

} // namespace wf
