// A behaviour of which exactly one instance lives for the whole run, found or created on demand.
//
// Instance finds an existing T in the scenes or makes a scene object named after T that survives
// scene loads. Initialization runs once per T, on creation or first Instance, whichever is first.
// After the application-quit notice or the singleton's destruction, Instance gives nothing (with a
// warning): code that runs during shut-down checks for it.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"
#include "platform/loop/Engine.h"
#include "platform/loop/RunState.h"

namespace wf {

template <class T> class Singleton : public MBWithLog {
public:
    static T* Instance() {
        RegisterReset();
        if (_shuttingDown) {
            Log::Warning("[Singleton] Instance '" + FullTypeName<T>() +
                         "' already destroyed. Returning null.");
            return nullptr;
        }
        if (!_instance) {
            if (!Engine::HasCurrent()) {
                return nullptr;
            }
            _instance = Engine::Current().Scenes().FindBehaviour<T>(true);
            if (!_instance) {
                SceneObject& obj = Engine::Current().Scenes().ActiveScene().CreateObject(ShortTypeName<T>());
                obj.SetDontDestroyOnLoad();
                _instance = &obj.AddBehaviour<T>();
            }
            if (!_initialized) {
                _initialized = true;
                _instance->Initialization();
            }
        }
        return _instance;
    }
    // True once shut-down began (application quit or the singleton destroyed): Instance gives nothing.
    static bool IsShuttingDown() { return _shuttingDown; }

    // Forgets the run's state (a new engine in tests).
    static void ResetForNewRun() {
        _instance = nullptr;
        _initialized = false;
        _shuttingDown = false;
    }

protected:
    virtual void Initialization() {}

    void OnApplicationQuit() override { _shuttingDown = true; }
    void OnDestroyed() override {
        _shuttingDown = true;
        if (_instance == this) {
            _instance = nullptr;
        }
    }
    void OnCreated() override {
        RegisterReset();
        if (!_instance) {
            _instance = static_cast<T*>(this);
        }
        if (!_initialized) {
            _initialized = true;
            Initialization();
        }
    }

private:
    static void RegisterReset() { static const RunState::Reset reset{&Singleton::ResetForNewRun}; }

    static inline T* _instance = nullptr;
    static inline bool _initialized = false;
    static inline bool _shuttingDown = false;
};

} // namespace wf
