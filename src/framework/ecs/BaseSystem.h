// The base of every system: a behaviour whose hooks the world calls in order, each frame, each
// physics step and late in each frame, while the system is active.
//
// Lifecycle (the platform hooks are sealed; a system overrides the OnSystem... hooks):
//   created:  Initialized set false; the class's declarations read (DeclareSystem); catalogued
//             with the world under its concrete type;
//   enabled:  Initialization() starts (it awaits OnSystemEnable()); when it has finished the system
//             joins the world's active list and Initialized becomes true. Runs on every enable.
//             A system switched off before its initialisation finished does not become active.
//   disabled: LifetimeDisposables cleared, the system leaves the active list, OnSystemDisable().
//   destroyed: its type leaves the catalogue.
// Coroutines started inside any of its hooks carry the system's lifetime token (they end when the
// system is destroyed), even when the world is the one calling the hook.
#pragma once

#include "framework/core/MBWithLog.h"
#include "framework/ecs/SystemDeclarations.h"
#include "platform/async/AsyncTask.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace wf {

class EcsWorld;

class BaseSystem : public MBSystemWithLog {
public:
    // Subscriptions for the time the system is enabled; cleared when it is disabled.
    SubscriptionBag LifetimeDisposables;
    // True once the system's first initialisation has finished and it became active; set false
    // only when the system is created.
    ObservableValue<bool> Initialized{false};

    // Position in the active list, lower first (from SystemExecutionOrder; 0 without it).
    int8_t ExecutionOrder() const { return _executionOrder; }
    // The system's tags (from SystemTags), without duplicates.
    const std::vector<std::string>& Tags() const { return _tags; }
    bool HasTag(const std::string& tag) const;

    // Logs "Missing required system: <b>Name</b>" for every RequireAnotherSystems type that is not
    // catalogued.
    void CheckForDependentSystems() const;

    // Attaches a system of every class marked with MarkRegisterAutomatically to the world's object,
    // unless a system of that class is catalogued already ("System {0} is already registered.").
    static void RegisterAutomatically();
    // Marks system class T for RegisterAutomatically (call it at start-up).
    template <class T> static void MarkRegisterAutomatically() {
        static_assert(std::is_base_of_v<BaseSystem, T> && !std::is_abstract_v<T>,
                      "only concrete system classes register automatically");
        AddAutomaticRegistration(typeid(T), [](SceneObject& o) { o.AddBehaviour<T>(); });
    }

    // Entries the world calls; each only forwards to its hook.
    void i_OnSystemPreUpdate() { OnSystemPreUpdate(); }
    void i_OnSystemUpdate() { OnSystemUpdate(); }
    void i_OnSystemPostUpdate() { OnSystemPostUpdate(); }
    void i_OnSystemPreFixedUpdate() { OnSystemPreFixedUpdate(); }
    void i_OnSystemFixedUpdate() { OnSystemFixedUpdate(); }
    void i_OnSystemPostFixedUpdate() { OnSystemPostFixedUpdate(); }
    void i_OnSystemPreLateUpdate() { OnSystemPreLateUpdate(); }
    void i_OnSystemLateUpdate() { OnSystemLateUpdate(); }
    void i_OnSystemPostLateUpdate() { OnSystemPostLateUpdate(); }
    void i_UpdateEntitiesRegistration() { OnSystemUpdateEntitiesRegistration(); }

protected:
    // The class's declarations (execution order, tags, required systems, components).
    virtual void DeclareSystem(SystemDeclarations& /*declarations*/) const {}

    // Awaits OnSystemEnable(); runs on every enable.
    virtual AsyncTask<> Initialization();
    // Late in every frame, after the world's matching pass.
    virtual void OnSystemUpdateEntitiesRegistration() {}

    // The system's own set-up on every enable; it is not active until this completes.
    virtual AsyncTask<> OnSystemEnable() { co_return; }
    // The system's own tear-down on every disable.
    virtual void OnSystemDisable() {}

    virtual void OnSystemPreUpdate() {}
    virtual void OnSystemUpdate() {}
    virtual void OnSystemPostUpdate() {}
    virtual void OnSystemPreFixedUpdate() {}
    virtual void OnSystemFixedUpdate() {}
    virtual void OnSystemPostFixedUpdate() {}
    virtual void OnSystemPreLateUpdate() {}
    virtual void OnSystemLateUpdate() {}
    virtual void OnSystemPostLateUpdate() {}

    // The declarations read when the system was created.
    const SystemDeclarations& Declarations() const { return _declarations; }
    // The world, or null once shut-down began (no warning).
    static EcsWorld* World();
    // True while the enable that started with `epoch` is still the current one and running.
    bool IsCurrentEnable(int epoch) const { return epoch == _enableEpoch && IsActiveAndEnabled(); }
    int EnableEpoch() const { return _enableEpoch; }

    void OnCreated() final;
    void OnEnabled() final;
    void OnStart() final {}
    void OnDisabled() final;
    void OnApplicationQuit() final;
    void OnDestroyed() final;
    // The world drives the ordered passes; a system never relies on its own engine updates.
    void OnUpdate() final {}
    void OnFixedUpdate() final {}
    void OnLateUpdate() final {}

private:
    // Framework-only extension points of the lifecycle (OnEntitySystem).
    virtual void AfterSystemCreated() {}
    virtual void BeforeSystemDisabled() {}

    AsyncTask<> EnableFlow(int epoch);
    static void AddAutomaticRegistration(std::type_index type, std::function<void(SceneObject&)> attach);

    int8_t _executionOrder = 0;
    std::vector<std::string> _tags;
    SystemDeclarations _declarations;
    int _enableEpoch = 0;
};

} // namespace wf
