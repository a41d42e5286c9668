// Helpers shared by the engine core tests: an engine on the headless backend, a behaviour that
// writes down every hook it hears, and small coroutines that note how far they got.
#pragma once

#include "platform/async/Awaiters.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wf::test {

// An engine on a fresh headless backend; the backend stays reachable for clock moves and events.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(MakeBackend(backend)) {}

    Scene& ActiveScene() { return engine.Scenes().ActiveScene(); }
    SceneObject& Create(const std::string& name) { return ActiveScene().CreateObject(name); }

    HeadlessBackend* backend = nullptr;
    Engine engine;

private:
    static std::unique_ptr<Backend> MakeBackend(HeadlessBackend*& out) {
        auto b = std::make_unique<HeadlessBackend>();
        out = b.get();
        return b;
    }
};

// Writes "<name>.<Hook>" into a shared journal for every lifecycle hook; per-frame hooks only when
// asked (they would drown the rest). Tests hang extra actions on any hook through `On`.
class Recorder : public Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string name, bool recordFrames = false)
        : _journal(&journal), _name(std::move(name)), _recordFrames(recordFrames) {}

    std::map<std::string, std::function<void(Recorder&)>> On;
    int Updates = 0;
    int FixedUpdates = 0;
    int LateUpdates = 0;

protected:
    void OnCreated() override { Note("Created"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnStart() override { Note("Start"); }
    void OnFixedUpdate() override {
        ++FixedUpdates;
        NoteFrame("FixedUpdate");
    }
    void OnUpdate() override {
        ++Updates;
        NoteFrame("Update");
    }
    void OnLateUpdate() override {
        ++LateUpdates;
        NoteFrame("LateUpdate");
    }
    void OnDisabled() override { Note("Disabled"); }
    void OnDestroyed() override { Note("Destroyed"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const std::string& hook) {
        _journal->push_back(_name + "." + hook);
        Run(hook);
    }
    void NoteFrame(const std::string& hook) {
        if (_recordFrames) {
            _journal->push_back(_name + "." + hook);
        }
        Run(hook);
    }
    void Run(const std::string& hook) {
        auto it = On.find(hook);
        if (it != On.end()) {
            auto action = it->second; // the action may replace itself
            action(*this);
        }
    }

    std::vector<std::string>* _journal;
    std::string _name;
    bool _recordFrames;
};

// How far a test coroutine got: whether the code after its wait ran, and how it ended.
struct Progress {
    bool Resumed = false;
    bool Cancelled = false;
    bool Failed = false;
    long long ResumedFrame = -1;
    long long ResumedFixedStep = -1;
};

// Runs `wait` (a function making the awaitable) and notes what happened after it.
template <class MakeWait> AsyncTask<> AwaitAndNote(MakeWait makeWait, std::shared_ptr<Progress> p) {
    try {
        co_await makeWait();
        p->Resumed = true;
        p->ResumedFrame = Time::FrameCount();
        p->ResumedFixedStep = Time::FixedStepCount();
    } catch (const OperationCanceledError&) {
        p->Cancelled = true;
        throw;
    } catch (...) {
        p->Failed = true;
        throw;
    }
}

} // namespace wf::test
