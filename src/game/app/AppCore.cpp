/*
 * Brings the application up in one coroutine that OnStart launches and does not wait for.
 * Preloading, manager registration and system initialisation are awaited in turn, because each
 * stage must be finished before the flag behind AppInitialized turns true. That flag is static
 * state shared with the loader screen. It is set before the configuration is resolved, so code
 * waiting for it must not count on the developer switches being applied yet.
 */
#include "game/app/AppCore.h"

#include "framework/core/Manager.h"
#include "framework/core/Operations.h"
#include "framework/ecs/Systems.h"
#include "game/app/OnGameLaunchOperation.h"
#include "game/app/PreloadOperation.h"
#include "game/config/MConfig.h"
#include "platform/core/Log.h"
#if WAYFARE_HAS_DEV_PANEL
#include "platform/devpanel/DevPanel.h"
#endif
#include "platform/loop/RunState.h"
#include "platform/loop/Time.h"

namespace wf {

ObservableValue<bool>& AppCore::AppInitialized() {
    static ObservableValue<bool> initialized{false};
    // The flag is a function-local static and outlives a single run, so its reset is handed to
    // RunState when the flag is first used.
    static const RunState::Reset reset{&AppCore::ResetForNewRun};
    return initialized;
}

void AppCore::ResetForNewRun() {
    AppInitialized().SetSilently(false);
}

void AppCore::ApplyLogSwitches(const DevConfig& dev, bool developmentBuild) {
    // The three tests run in turn and the last match decides: a release build without the panel
    // but with both force switches set goes off, off, then on. If none matches, the log keeps its
    // state.
    if (!developmentBuild && !dev.EnableDevPanel) {
        wf::Log::SetEnabled(false);
    }
    if (dev.ForceDebugLogDisable) {
        wf::Log::SetEnabled(false);
    }
    if (dev.ForceDebugLogEnable) {
        wf::Log::SetEnabled(true);
    }
}

void AppCore::OnStart() {
    StartSequence().Forget();
}

AsyncTask<> AppCore::StartSequence() {
    Time::SetTargetFrameRate(60);
    Time::SetRunInBackground(false);
    Log("Start sequence: preloading");
    co_await Operations::Run<PreloadOperation>();
    co_await Managers::AllManagersRegistration();
    Log("Start sequence: every catalogued manager registered");
    co_await Systems::AllSystemsInitialization();
    AppInitialized().SetValue(true);
    Log("AppInitialized");

    MConfig* config = co_await Managers::ResolveAsync<MConfig>();
    if (config) {
        const DevConfig& dev = config->Dev();
        if (dev.EnableDevPanel) {
            InitialiseDevPanel();
        }
        ApplyLogSwitches(dev, wf::Log::IsDevelopmentBuild());
    } else {
        // Without configuration nothing of the developer switches applies; the log stays as it is
        // so the failure that kept MConfig away can be read.
        LogError("No configuration: the developer switches are not applied");
    }
    Log("Start sequence: launching the game");
    // Not awaited: the start sequence ends here while the launch operation goes on by itself.
    Operations::Run<OnGameLaunchOperation>().Forget();
}

void AppCore::InitialiseDevPanel() {
    // The browser build is made without Dear ImGui, so without the panel at all.
#if WAYFARE_HAS_DEV_PANEL
    if (DevPanel* panel = DevPanel::Installed()) {
        panel->Enable();
        _devOptionsListed = panel->AddOptions(_devOptions);
        Log("The developer panel is ready: F1 opens it");
        return;
    }
#endif
    // Reached in a build without the panel and also when none is installed; the return above skips
    // it after success.
    LogWarning("The developer panel was asked for, but this build has none: its options are not shown");
}

} // namespace wf
