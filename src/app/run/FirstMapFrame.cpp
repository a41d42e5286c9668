#include "app/run/FirstMapFrame.h"

#include "game/app/AppLoader.h"
#include "game/app/GameScenes.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

#include <chrono>
#include <fmt/format.h>

namespace wf {

// The program's start as near as we can read it: the first of our static initialisers, before
// main and before any of the game's start-up (only the loader's linking of the libraries is
// earlier), so the first-frame figure counts everything a player waits for.
__attribute__((init_priority(101))) static const std::chrono::steady_clock::time_point ProgramStarted =
    std::chrono::steady_clock::now();

void FirstMapFrame::AfterFrame(long long frame) {
    if (_shownFrame >= 0 || _engine.Scenes().ActiveScene().Name() != GameScenes::MainSceneName ||
        AppLoader::Covers()) {
        return;
    }
    _shownFrame = frame;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - ProgramStarted;
    Log::Info(fmt::format("First frame of the map drawn {:.1f} ms after the program started (frame {})",
                          took.count(), frame));
}

} // namespace wf
