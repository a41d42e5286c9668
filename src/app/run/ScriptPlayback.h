// --script: plays the script's lines into the engine before each frame, resolving cities, badges
// and buttons through the game's script world. A line that cannot be played ends the run, and is
// its stop reason.
#pragma once

#include "app/run/RunDriver.h"
#include "game/playtest/GameScriptWorld.h"
#include "platform/loop/ScriptPlayer.h"

namespace wf {

class Engine;

class ScriptPlayback final : public RunDriver {
public:
    // The player comes loaded and checked against the world's kinds (before the window opened).
    ScriptPlayback(Engine& engine, ScriptPlayer player) : _engine(engine), _player(std::move(player)) {}

    bool BeforeFrame(long long frame) override;
    std::string StopReason() const override;

private:
    Engine& _engine;
    ScriptPlayer _player;
    GameScriptWorld _world;
};

} // namespace wf
