// The frame loop: events, physics steps, updates, late updates, drawing, deferred destruction.
//
// Each frame: backend events (quit, pause, focus; pointer events go to PlatformEvents) ->
// first-frame hooks of new behaviours -> physics steps of 0.02 s of game time (at most a few per
// frame) with their hooks, waits and routines -> update hooks, waits and routines -> late hooks,
// waits and routines -> drawing -> presenting -> deferred destruction. One engine exists at a
// time; it owns the scenes, and shutting it down destroys them with their hooks. Its RunState owns
// the process-wide state of the run (the clock, the scheduler, every registered reset).
#pragma once

#include "platform/loop/Backend.h"
#include "platform/loop/IEngineOverlay.h"
#include "platform/loop/RunState.h"
#include "platform/reactive/Signal.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"

#include <functional>
#include <memory>
#include <vector>

namespace wf {

struct RunLimits {
    long long Frames = -1; // stop after this many frames (-1: no limit)
    double Seconds = -1.0; // stop after this much real time (-1: no limit)
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the run going on (there must be one), and whether there is one.
    static Engine& Current() { return RunState::Current().GetEngine(); }
    static bool HasCurrent() { return RunState::HasCurrent(); }

    Backend& GetBackend() { return *_backend; }
    SceneManager& Scenes() { return *_scenes; }
    Scheduler& GetScheduler() { return _run.GetScheduler(); }

    // Runs frames until quit is requested or a limit is reached; then runs the quit path.
    void Run(RunLimits limits = {});
    // One whole frame.
    void RunFrame();
    // Headless tests: run n frames.
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            RunFrame();
        }
    }

    // Asks the loop to stop after this frame; every created behaviour hears OnApplicationQuit.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // The quit notices (once); Run calls it, tests may too.
    void NotifyQuit();

    // Tells every created behaviour of a pause or focus change (also used by scripted input).
    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    bool Paused() const { return _paused; }

    // Pointer, wheel, key and resize events of this frame, for the input event system.
    const Signal<PlatformEvent>& PlatformEvents() const { return _platformEvents; }
    // Injects an event as if the backend had reported it (scripted input).
    void InjectEvent(const PlatformEvent& e) { _injected.push_back(e); }
    // Called once per update pass, after the update hooks (timers, every-frame streams).
    const Signal<>& EveryUpdate() const { return _everyUpdate; }

    // Called on every frame that is drawn, before the overlay and presenting: what draws the frame
    // subscribes here and holds the subscription, so the engine never calls a drawing that is gone.
    const Signal<>& Drawing() const { return _drawing; }
    // Installs what is drawn over the game and takes input first (null removes it). It lives until
    // the scenes are gone and ends before the backend, so it may keep window resources.
    void SetOverlay(std::unique_ptr<IEngineOverlay> overlay) { _overlay = std::move(overlay); }
    IEngineOverlay* Overlay() const { return _overlay.get(); }
    // Draws (and presents) only one frame in `frames`, the next one and then every frames-th; the
    // rest run every pass but the drawing, so a headless run plays the same game faster. 1 draws
    // every frame (the default); below 1 is refused.
    void SetDrawnFrameInterval(int frames);
    int DrawnFrameInterval() const { return _drawnFrameInterval; }

private:
    void RunPasses();
    void HandleEvent(const PlatformEvent& e);
    // Calls `call` on every running behaviour that may use `hook` (see SceneRuntime).
    void ForEachRunning(FrameHook hook, void (Behaviour::*call)());
    void ForEachCreated(const std::function<void(Behaviour&)>& f);
    void StartPass();
    void FixedSteps(double scaledDelta);

    RunState _run; // first: the run begins before anything else of the engine and ends after it
    std::unique_ptr<Backend> _backend;
    std::unique_ptr<IEngineOverlay> _overlay; // after the backend, before the scenes: see SetOverlay
    std::unique_ptr<SceneManager> _scenes;
    Signal<PlatformEvent> _platformEvents;
    Signal<> _everyUpdate;
    Signal<> _drawing;
    std::vector<PlatformEvent> _events;
    std::vector<PlatformEvent> _injected;
    int _drawnFrameInterval = 1;
    long long _framesSinceDrawn = 0; // frames run since the last drawn one
    double _fixedAccumulator = 0.0;
    double _lastRealTime = 0.0;
    bool _quitRequested = false;
    bool _quitNotified = false;
    bool _paused = false;
    bool _firstFrame = true;
};

} // namespace wf
