/*
 * Moves a behaviour between created, running and destroyed by comparing what its object and its
 * own switch ask for with the hooks already called. RefreshActivation brings it up and down,
 * DestroyNow ends it for good, and both set each flag before calling the hook it stands for, so a
 * hook that re-enters them finds the new state and is not called twice. CallHook logs a standard
 * exception from a hook, and the transition around it carries on.
 */
#include "platform/scene/Behaviour.h"

#include "platform/async/RoutineRunner.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"

#include <exception>
#include <string_view>

namespace wf {
namespace {

// The log line's context: the object's name, or none before the behaviour is attached.
std::string_view NameOf(const SceneObject* object) {
    return object ? std::string_view(object->Name()) : std::string_view();
}

} // namespace

Behaviour::Behaviour()
    : _activationEpoch(std::make_shared<int>(0)), _lifetimeToken(_lifetime.Token()),
      _life(std::make_shared<LifeFlag>()) {}

Behaviour::~Behaviour() {
    // Repeats the end of DestroyNow for a behaviour freed without it; no hook is called, since the
    // derived part is already gone.
    _life->alive = false;
    _lifetime.Cancel();
    SceneRuntime::Instance().Unregister(*this);
}

Transform& Behaviour::GetTransform() const {
    return _object->GetTransform();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    RefreshActivation();
}

Subscription Behaviour::StartRoutine(FrameRoutine routine) {
    // Only the object's state counts here: a behaviour that is merely disabled can still start
    // routines.
    if (!_object || !_object->ActiveInHierarchy() || _destroyed) {
        Log::Warning("A routine was started on a behaviour whose object is switched off; it does not run",
                     NameOf(_object));
        return {};
    }
    // The routine runs up to its first wait inside Start, so the lifetime token must be in place
    // before that call.
    AmbientToken::Scope scope(_lifetimeToken);
    return RoutineRunner::Instance().Start(std::move(routine), _life, _activationEpoch);
}

void Behaviour::StopAllRoutines() {
    ++*_activationEpoch;
}

void Behaviour::Destroy() {
    if (_destroyQueued || _destroyed) {
        return;
    }
    _destroyQueued = true;
    SceneRuntime::Instance().QueueDestroy(*this);
}

void Behaviour::OnFixedUpdate() {
    SceneRuntime::Instance().DropHookUser(*this, FrameHook::FixedUpdate);
}

void Behaviour::OnUpdate() {
    SceneRuntime::Instance().DropHookUser(*this, FrameHook::Update);
}

void Behaviour::OnLateUpdate() {
    SceneRuntime::Instance().DropHookUser(*this, FrameHook::LateUpdate);
}

void Behaviour::CallHook(void (Behaviour::*hook)()) {
    // Coroutines started inside a hook belong to this behaviour; an error ends the hook only.
    // The hook may destroy its own object (a scene load): the memory stays until it returns.
    FreeHold hold;
    AmbientToken::Scope scope(_lifetimeToken);
    try {
        (this->*hook)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled error in a behaviour: ") + e.what(), NameOf(_object));
    }
}

void Behaviour::RefreshActivation() {
    if (_destroyed || !_object || SceneRuntime::Instance().InBatch()) {
        return;
    }
    bool objectActive = _object->ActiveInHierarchy();
    if (objectActive && !_created) {
        _created = true;
        SceneRuntime::Instance().Register(*this);
        CallHook(&Behaviour::OnCreated);
        // objectActive was read before OnCreated ran and may be stale. A change to _enabled needs
        // no check here, as it is read afresh below.
        if (_destroyed || !_object->ActiveInHierarchy()) {
            return; // OnCreated switched things off or destroyed us
        }
    }
    bool shouldRun = objectActive && _enabled && _created && !_destroyed;
    // If OnCreated switched the behaviour off and on again, the nested call has already set
    // _enabledCalled, so OnEnabled is not repeated.
    if (shouldRun && !_enabledCalled) {
        _enabledCalled = true;
        SceneRuntime::Instance().RunningChanged(*this);
        RunningChanged();
        if (!_started) {
            SceneRuntime::Instance().QueueStart(*this);
        }
        CallHook(&Behaviour::OnEnabled);
    } else if (!shouldRun && _enabledCalled) {
        _enabledCalled = false;
        SceneRuntime::Instance().RunningChanged(*this);
        RunningChanged();
        // SetEnabled(false) on an active object skips this, so its routines keep their epoch and
        // go on.
        if (!objectActive) {
            ++*_activationEpoch; // routines stop when the object is switched off
        }
        CallHook(&Behaviour::OnDisabled);
    }
}

void Behaviour::DestroyNow() {
    if (_destroyed) {
        return;
    }
    // When the whole object is destroyed, its RefreshActivation(false) has already done this step.
    if (_enabledCalled) {
        _enabledCalled = false;
        SceneRuntime::Instance().RunningChanged(*this);
        RunningChanged();
        CallHook(&Behaviour::OnDisabled);
    }
    // Comes after OnDisabled, so routines started in that hook are stopped too; with _destroyed
    // set, OnDestroyed can start no new ones.
    ++*_activationEpoch;
    _destroyed = true;
    if (_created) {
        CallHook(&Behaviour::OnDestroyed);
    }
    // Left until after OnDestroyed, which therefore still sees live weak references and an
    // uncancelled token.
    _life->alive = false;
    _lifetime.Cancel();
    SceneRuntime::Instance().Unregister(*this);
}

} // namespace wf
