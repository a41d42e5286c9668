// A behaviour that writes down every lifecycle hook it hears, for the scene graph and frame loop
// tests that check the order of hooks across objects.
#pragma once

#include "platform/scene/Behaviour.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wf::test {

// Writes "<name>.<Hook>" into a shared journal for every lifecycle hook; per-frame hooks only when
// asked (they would drown the rest). Tests hang extra actions on any hook through `On`.
class HookRecorder : public Behaviour {
public:
    HookRecorder(std::vector<std::string>& journal, std::string name, bool recordFrames = false)
        : _journal(&journal), _name(std::move(name)), _recordFrames(recordFrames) {}

    std::map<std::string, std::function<void(HookRecorder&)>> On;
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

} // namespace wf::test
