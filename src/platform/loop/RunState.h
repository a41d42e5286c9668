// The one owner of process-wide state: everything the code reaches without a handle belongs to the
// run of one engine, begins clean with it and is cleared when it ends.
//
// The engine makes its RunState before anything else of its own and destroys it last. A run owns:
//   - the current engine (Engine::Current) and the scheduler coroutines park on;
//   - the clock (Time): frame count, the four time bases, time scale, target frame rate;
//   - the routine runner: no routine of one run is stepped in another;
//   - every reset registered by code above the frame loop: singletons, the manager container, the
//     operations, the component lists, the object templates, the advertising SDK, shader globals,
//     the player store's built-in memory store, the data manager's folder and version, the
//     installed config records.
// Each reset runs when a run begins and again when it ends, after the scenes are gone, so a second
// engine in the same process (tests make them all the time) starts as the first did, and nothing of
// a finished run is left for anyone to call.
//
// Adding process-wide state: keep it in a function-local static and put a RunState::Reset beside
// it, `static const RunState::Reset reset{&ClearMyState};`. That is the only way; no new global
// without it.
//
// Needing no reset, because an owner already ends them: registries that behaviours join when
// enabled and leave when disabled (cameras, canvases, raycasters, event systems, colliders), the
// scene runtime (emptied as the scenes unload), the art library (owned by the drawing), an
// installed player store (PlayerStore::Scope, which outlives the runs on it), the game's event
// signals (each subscription is held, and disposed, by its subscriber). Not run state at all:
// the log (the program opens and closes it) and type ids, which are code.
#pragma once

#include "platform/async/Scheduler.h"

namespace wf {

class Engine;

class RunState {
public:
    using ResetFunction = void (*)();

    // Registers a reset of process-wide state for every later run boundary; the same function twice
    // is kept once. Construct it as a static beside the state it clears.
    struct Reset {
        explicit Reset(ResetFunction reset);
    };

    // Begins the engine's run; throws std::logic_error while another run is going on.
    explicit RunState(Engine& engine);
    // Stops what is still waiting, then clears every piece of process-wide state.
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    // The run going on, if any.
    static bool HasCurrent() { return CurrentRun() != nullptr; }
    static RunState& Current();

    Engine& GetEngine() { return _engine; }
    Scheduler& GetScheduler() { return _scheduler; }

    // Cancels every parked coroutine and stops every routine (the engine calls it while its scenes
    // still exist, since a cancelled task may look at them on its way out).
    void StopWaiting();

private:
    static RunState*& CurrentRun();
    static void ResetAll();

    Engine& _engine;
    Scheduler _scheduler;
};

} // namespace wf
