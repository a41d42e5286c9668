// A behaviour: code attached to a scene object, called by the engine at fixed moments.
//
// Lifecycle, in order: OnCreated (once, when its object is first active), OnEnabled (each time it
// becomes active and enabled), OnStart (once, before its first update), OnFixedUpdate / OnUpdate /
// OnLateUpdate while active and enabled, OnDisabled (each time it stops being active and enabled),
// OnDestroyed (once, when it or its object is destroyed, if it was ever created). Application
// pause, focus and quit notices reach every created behaviour that is not destroyed.
//
// The base's OnFixedUpdate, OnUpdate and OnLateUpdate tell the engine that the class does not use
// that hook, and the engine stops calling it on this behaviour. So an override never calls the
// base's default of these three (there is nothing in it to call).
//
// Lifetime: a behaviour owns a cancellation token, cancelled when it is destroyed; every
// coroutine started inside one of its hooks carries it. Routines started on it stop when its
// object is switched off or destroyed.
#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/reactive/Subscription.h"
#include "platform/scene/LifeFlag.h"

#include <array>
#include <coroutine>
#include <memory>

namespace wf {

class BehaviourType;
class SceneObject;
class Transform;
class FrameRoutine;

class Behaviour {
public:
    Behaviour();
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    SceneObject& Object() const { return *_object; }
    // Whether it was added to an object yet (a behaviour is made first, then added).
    bool Attached() const { return _object != nullptr; }
    // Its class's type table (set when added to its object): what it is, without a run-time cast.
    const BehaviourType& Type() const { return *_type; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    // Switching a behaviour off calls OnDisabled (if it was running); on again, OnEnabled.
    void SetEnabled(bool enabled);
    // Enabled, its object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const { return _enabledCalled; }
    bool IsCreated() const { return _created; }
    bool IsDestroyed() const { return _destroyed; }

    // Cancelled when this behaviour is destroyed.
    const CancellationToken& LifetimeToken() const { return _lifetimeToken; }
    const std::shared_ptr<LifeFlag>& Life() const { return _life; }

    // Runs the routine now until its first wait, then each frame as it asks; it stops when the
    // object is switched off or destroyed, or when the handle is disposed.
    Subscription StartRoutine(FrameRoutine routine);
    void StopAllRoutines();

    // Destroys this behaviour at the end of the frame.
    void Destroy();

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate();
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Told, before OnEnabled or OnDisabled, each time IsActiveAndEnabled flips: for engine parts
    // that keep sets of running behaviours (the draw order keeps the renderers shown). Not a game
    // hook: the game uses OnEnabled and OnDisabled.
    virtual void RunningChanged() {}

private:
    friend class SceneObject;
    friend class SceneRuntime;
    friend class Engine;

    // Brings the hooks in line with the object's state: created, enabled or disabled.
    void RefreshActivation();
    void DestroyNow();
    void CallHook(void (Behaviour::*hook)());

    SceneObject* _object = nullptr;
    const BehaviourType* _type = nullptr; // set when added to its object
    bool _enabled = true;
    bool _created = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _destroyed = false;
    bool _destroyQueued = false;
    // Place in each of SceneRuntime's lists (every created behaviour, one per frame hook of a
    // running behaviour, the ones waiting to start), or -1 when off it. The place among every
    // created behaviour is the creation order the hook lists keep.
    std::array<int, 5> _slots{-1, -1, -1, -1, -1};

protected:
    // A place an engine part that keeps records of its own for some behaviours (the renderers'
    // grid) keeps for this one, -1 when it has none: here, where it costs no room.
    int _partSlot = -1;

private:
    // Bumped each time the behaviour stops running; routines compare it to know they must stop.
    std::shared_ptr<int> _activationEpoch;
    CancellationTokenSource _lifetime;
    CancellationToken _lifetimeToken;
    std::shared_ptr<LifeFlag> _life;
};

} // namespace wf
