// Managers: one scene object per application-wide service, registered in the ManagersContainer
// under its own type once its asynchronous initialisation has finished.
//
// Manager<> is the root of all managers; Manager<T> (T the concrete manager) carries the catalogue
// and registration protocol in the lifecycle hooks, which it seals: a concrete manager puts its
// set-up in ManagerInitialization and its tear-down in OnManagerDisable, and cannot declare its own
// lifecycle handlers (the compiler refuses an override of a final hook).
#pragma once

#include "framework/core/ManagersContainer.h"
#include "platform/reactive/SubscriptionBag.h"

namespace wf {

template <class T = void> class Manager;

// The static facade over the container.
class Managers {
public:
    // Any registered type, UIManager included (it is not a Manager<T>).
    template <class T> static T* Resolve() {
        auto* c = ManagersContainer::Available();
        return c ? c->template Resolve<T>() : nullptr;
    }
    template <class T> static AsyncTask<T*> ResolveAsync() {
        auto* c = ManagersContainer::Available();
        if (!c) {
            co_return nullptr;
        }
        co_return co_await c->template ResolveAsync<T>(ManagersContainer::DEFAULT_TIMEOUT);
    }
    static AsyncTask<> AllManagersRegistration();
};

template <> class Manager<void> : public MBWithLog {};

template <class T> class Manager : public Manager<> {
public:
    // Every subscription the manager makes for its lifetime; cleared when it is disabled.
    SubscriptionBag LifetimeDisposables;

    static T* Resolve() { return Managers::Resolve<T>(); }

    // Registers now, before the initialisation has finished; it is then not registered again.
    void ForceRegistration() {
        _skipRegistrationOnEnable = true;
        auto* c = Container();
        if (!c) {
            return;
        }
        if (c->template Resolve<T>()) {
            wf::Log::Info("[Manager]: Manager " + ShortTypeName<T>() + " is already registered.");
            return;
        }
        c->template RegisterManager<T>(static_cast<T*>(this));
    }

    // Cancels the coming registration and withdraws an existing one.
    void AbortRegistration() {
        _skipRegistrationOnEnable = true;
        LifetimeDisposables.Clear();
        if (auto* c = Container()) {
            c->template UnregisterManager<T>(static_cast<T*>(this));
        }
    }

protected:
    // The manager's own set-up, awaited before registration; runs again on every enable.
    virtual AsyncTask<> ManagerInitialization() { co_return; }
    // The manager's own tear-down when disabled.
    virtual void OnManagerDisable() {}

    void OnCreated() final {
        if (auto* c = Container()) {
            c->AddManagerToCatalog(typeid(*this));
        }
    }
    void OnEnabled() final {
        _skipRegistrationOnEnable = false;
        EnableFlow().Forget();
    }
    void OnDisabled() final {
        if (auto* c = Container()) {
            c->template UnregisterManager<T>(static_cast<T*>(this));
        }
        LifetimeDisposables.Clear();
        OnManagerDisable();
    }
    void OnDestroyed() final {
        if (auto* c = Container()) {
            c->RemoveManagerFromCatalog(typeid(*this));
        }
    }
    void OnStart() final {}

private:
    static ManagersContainer* Container() { return ManagersContainer::Available(); }

    AsyncTask<> EnableFlow() {
        co_await ManagerInitialization();
        // A manager switched off while it was initialising stays unregistered until its next enable.
        if (!_skipRegistrationOnEnable && IsActiveAndEnabled()) {
            if (auto* c = Container()) {
                c->template RegisterManager<T>(static_cast<T*>(this));
            }
        }
    }

    bool _skipRegistrationOnEnable = false;
};

} // namespace wf
