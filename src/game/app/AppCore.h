// The start sequence of the main scene: frame rate, preload, every manager registered, every
// system initialised, AppInitialized, the developer switches, then the game launch.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/async/AsyncTask.h"
#include "platform/reactive/ObservableValue.h"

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
    static void ResetForNewRun();
};

} // namespace wf
