#include "platform/loop/Engine.h"

#include "platform/async/RoutineRunner.h"
#include "platform/core/Log.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneRuntime.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

namespace {
// A frame longer than this (a breakpoint, a stall) counts as this long, so the game does not jump.
constexpr double MaxDelta = 0.1;
// Physics steps per frame at most, so a slow frame does not snowball into slower ones.
constexpr int MaxFixedSteps = 5;
} // namespace

Engine::Engine(std::unique_ptr<Backend> backend) : _run(*this), _backend(std::move(backend)) {
    if (!_backend) {
        throw std::invalid_argument("backend");
    }
    _scenes = std::make_unique<SceneManager>();
    _lastRealTime = _backend->RealTimeSeconds();
}

Engine::~Engine() {
    // Scenes unload while the manager, the run and the backend still exist, because the hooks
    // called on the way out may reach them through the engine.
    _scenes->UnloadAll();
    _run.StopWaiting();
    _scenes.reset();
}

// Limits are tested before each frame, so a limit of 0 frames runs none, and a frame once begun is
// finished even when it passes the time limit. Each way out of the loop ends in the quit notices.
void Engine::Run(RunLimits limits) {
    long long frames = 0;
    double start = _backend->RealTimeSeconds();
    while (!_quitRequested) {
        if (limits.Frames >= 0 && frames >= limits.Frames) {
            break;
        }
        if (limits.Seconds >= 0.0 && _backend->RealTimeSeconds() - start >= limits.Seconds) {
            break;
        }
        RunFrame();
        ++frames;
    }
    NotifyQuit();
}

void Engine::SetDrawnFrameInterval(int frames) {
    if (frames < 1) {
        throw std::invalid_argument("frames");
    }
    _drawnFrameInterval = frames;
    _framesSinceDrawn = 0; // the next frame is drawn, so a change shows at once
}

void Engine::NotifyQuit() {
    if (_quitNotified) {
        return;
    }
    _quitNotified = true;
    ForEachCreated([](Behaviour& b) { b.CallHook(&Behaviour::OnApplicationQuit); });
}

void Engine::NotifyPause(bool paused) {
    // Set before the hooks run, so a behaviour that asks Paused() inside its hook gets the new
    // state.
    _paused = paused;
    ForEachCreated([paused](Behaviour& b) {
        AmbientToken::Scope scope(b._lifetimeToken);
        b.OnApplicationPause(paused);
    });
}

void Engine::NotifyFocus(bool focused) {
    ForEachCreated([focused](Behaviour& b) {
        AmbientToken::Scope scope(b._lifetimeToken);
        b.OnApplicationFocus(focused);
    });
}

void Engine::ForEachCreated(const std::function<void(Behaviour&)>& f) {
    auto& list = SceneRuntime::Instance().Behaviours();
    // The starting size keeps out behaviours added by a hook; the second test against the current
    // size guards against a list that shrank. Indexing stays valid if the list reallocates, where
    // an iterator would not.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        if (Behaviour* b = list[i]; b && b->_created && !b->_destroyed) {
            f(*b);
        }
    }
}

void Engine::ForEachRunning(FrameHook hook, void (Behaviour::*call)()) {
    // Behaviours made during the pass start next frame.
    SceneRuntime::HookPass pass(SceneRuntime::Instance(), hook);
    while (Behaviour* b = pass.Next()) {
        if (b->_enabledCalled && b->_started) {
            b->CallHook(call);
        }
    }
}

void Engine::StartPass() {
    // Only the behaviours enabled since the last pass; those an OnStart enables start in this pass
    // too, in a round of their own.
    SceneRuntime& runtime = SceneRuntime::Instance();
    const std::vector<Behaviour*>& waiting = runtime.WaitingToStart();
    while (runtime.SortWaiting()) {
        // The count is fixed for the round, so behaviours an OnStart enables are left for the next
        // turn of the outer loop.
        const size_t n = waiting.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = waiting[i]; // read again each time: a hook may destroy the ones after it
            if (!b) {
                continue;
            }
            runtime.TakeWaiting(*b);
            if (b->_enabledCalled && !b->_started) {
                // Marked before the hook runs, so nothing that happens inside OnStart can start
                // the same behaviour twice.
                b->_started = true;
                b->CallHook(&Behaviour::OnStart);
            }
        }
    }
}

void Engine::HandleEvent(const PlatformEvent& e) {
    switch (e.Type) {
    case PlatformEventType::Quit:
        RequestQuit();
        return;
    case PlatformEventType::Pause:
        // A repeated report of the same pause state is dropped here, while focus reports are
        // passed on each time.
        if (e.Paused != _paused) {
            NotifyPause(e.Paused);
        }
        return;
    case PlatformEventType::Focus:
        NotifyFocus(e.Focused);
        return;
    default:
        if (_overlay && _overlay->TakeEvent(e)) {
            return;
        }
        _platformEvents.Execute(e);
        return;
    }
}

void Engine::FixedSteps(double scaledDelta) {
    _fixedAccumulator += scaledDelta;
    int steps = 0;
    Time::State& t = Time::S();
    while (_fixedAccumulator + 1e-9 >= Time::FixedStep && steps < MaxFixedSteps) {
        _fixedAccumulator -= Time::FixedStep;
        ++steps;
        t.inFixed = true;
        t.fixedSteps++;
        t.fixedTime += Time::FixedStep;
        t.fixedUnscaledTime += Time::FixedUnscaledDeltaTime();
        ForEachRunning(FrameHook::FixedUpdate, &Behaviour::OnFixedUpdate);
        _run.GetScheduler().RunPhase(SchedulerPhase::FixedStep);
        RoutineRunner::Instance().RunPhase(SchedulerPhase::FixedStep);
        t.inFixed = false;
    }
    if (steps == MaxFixedSteps) {
        _fixedAccumulator = std::min(_fixedAccumulator, Time::FixedStep);
    }
}

void Engine::RunFrame() {
    {
        // Code running in the frame may destroy what it runs in; freeing waits for the frame's end.
        FreeHold hold;
        RunPasses();
    }
    SceneRuntime::Instance().FlushDestroyQueue();
}

void Engine::RunPasses() {
    Time::State& t = Time::S();
    double delta = _backend->SimulatedFrameSeconds();
    if (delta > 0.0) {
        _backend->WaitForNextFrame(delta); // the simulated clock moves one frame on
    } else {
        int fps = t.targetFrameRate;
        _backend->WaitForNextFrame(fps > 0 ? 1.0 / fps : 0.0);
        double now = _backend->RealTimeSeconds();
        delta = std::clamp(now - _lastRealTime, 0.0, MaxDelta);
        _lastRealTime = now;
    }
    if (_firstFrame) {
        _firstFrame = false;
        delta = 0.0; // the first frame has no frame before it
    } else {
        t.frame++;
    }
    t.realtime = _backend->RealTimeSeconds();

    _events.clear();
    _backend->PumpEvents(_events);
    _events.insert(_events.end(), _injected.begin(), _injected.end());
    _injected.clear();
    for (const PlatformEvent& e : _events) {
        HandleEvent(e);
    }

    if (_paused && !t.runInBackground) {
        t.delta = t.unscaledDelta = 0.0;
        _backend->Present();
        return;
    }

    t.unscaledDelta = delta;
    t.delta = delta * t.scale;
    t.unscaledTime += t.unscaledDelta;
    t.time += t.delta;

    StartPass();
    FixedSteps(t.delta);

    ForEachRunning(FrameHook::Update, &Behaviour::OnUpdate);
    _run.GetScheduler().RunPhase(SchedulerPhase::Update);
    RoutineRunner::Instance().RunPhase(SchedulerPhase::Update);
    _everyUpdate.Execute();

    ForEachRunning(FrameHook::LateUpdate, &Behaviour::OnLateUpdate);
    _run.GetScheduler().RunPhase(SchedulerPhase::Late);
    RoutineRunner::Instance().RunPhase(SchedulerPhase::Late);

    const bool drawn = _framesSinceDrawn == 0;
    _framesSinceDrawn = (_framesSinceDrawn + 1) % _drawnFrameInterval;
    if (!drawn) {
        return;
    }
    _drawing.Execute();
    if (_overlay) {
        _overlay->Draw();
    }
    _backend->Present();
}

} // namespace wf
