// The start sequence of the main scene: frame rate, preload, every manager registered, every
// system initialised, AppInitialized, the developer switches, then the game launch. Owns the
// developer options the developer panel lists while the main scene runs.
#pragma once

#include "framework/core/MBWithLog.h"
#include "game/dev/DevPanelOptions.h"
#include "platform/async/AsyncTask.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Subscription.h"

namespace wf {

struct DevConfig;

class AppCore : public MBWithLog {
public:
    // Becomes true once in the run, when every manager has registered and every system has
    // initialised. The loader screen waits for it.
    static ObservableValue<bool>& AppInitialized();

    // Applies the developer switches to the log, in their stated order (ForceDebugLogEnable wins).
    static void ApplyLogSwitches(const DevConfig& dev, bool developmentBuild);

protected:
    void OnStart() override;

private:
    AsyncTask<> StartSequence();
    // EnableDevPanel: lets F1 open the engine's developer panel with the game's options.
    void InitialiseDevPanel();
    static void ResetForNewRun();

    DevPanelOptions _devOptions;
    Subscription _devOptionsListed; // ends before _devOptions, so the panel never sees them gone
};

} // namespace wf
