// Managers: one scene object per application-wide service, registered in the ManagersContainer
// under its own type once its asynchronous initialisation has finished.
//
// Manager<> is the root of all managers; Manager<T> (T the concrete manager) carries the catalogue
// and registration protocol in the lifecycle hooks, which it seals: a concrete manager puts its
// set-up in ManagerInitialization and its tear-down in OnManagerDisable, and cannot declare its own
// lifecycle handlers (the compiler refuses an override of a final hook).
//
// A lower part reaches a part built above it through an interface: a small abstract class declared
// beside its user. The part above provides it, Managers::Provide<I>(impl), and keeps the returned
// handle for as long as it serves (a behaviour in a bag it clears when disabled); a manager lists
// its interfaces instead, Manager<T, I...>, and they are provided with its registration and
// withdrawn with it. The user resolves it each time it needs it, Managers::Resolve<I>() (or through
// Needs<I>, which also reports the absence), and keeps no pointer to it across frames.
#pragma once

#include "framework/core/ManagersContainer.h"
#include "platform/core/TypeName.h"
#include "platform/reactive/SubscriptionBag.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <string>
#include <type_traits>
#include <vector>

namespace wf {

template <class T = void, class... Provided> class Manager;

// The static facade over the container.
class Managers {
public:
    // A registered manager of any type (UIManager included: it is not a Manager<T>), or the
    // implementation provided for the interface T; null when there is none right now.
    template <class T> static T* Resolve() {
        auto* c = ManagersContainer::Available();
        if (!c) {
            return nullptr;
        }
        if constexpr (std::is_base_of_v<Manager<>, T>) {
            return c->template Resolve<T>();
        } else {
            return static_cast<T*>(c->ProvidedService(typeid(T)));
        }
    }
    // Provides `impl` as the interface I until the handle is disposed (or `impl`, when it is a
    // behaviour, is destroyed). Refused with an error while another implementation is provided.
    template <class I, class Impl> static Subscription Provide(Impl& impl) {
        static_assert(std::is_abstract_v<I> && std::has_virtual_destructor_v<I>,
                      "an interface is a small abstract class with a virtual destructor");
        static_assert(!std::is_base_of_v<Manager<>, I>, "managers register themselves");
        auto* c = ManagersContainer::Available();
        if (!c) {
            return {};
        }
        I& service = impl;
        std::shared_ptr<LifeFlag> life;
        if constexpr (requires { impl.Life(); }) {
            life = impl.Life();
        }
        return c->Provide(typeid(I), static_cast<void*>(&service), std::move(life));
    }
    template <class T> static AsyncTask<T*> ResolveAsync() {
        auto* c = ManagersContainer::Available();
        if (!c) {
            co_return nullptr;
        }
        co_return co_await c->template ResolveAsync<T>(ManagersContainer::DEFAULT_TIMEOUT);
    }
    static AsyncTask<> AllManagersRegistration();

    // Awaits each manager in turn (the container's time-out each) and stores what came in `out`;
    // when any is missing, `owner` logs one error naming them all: "<M>, <N> are not available:
    // <consequence>". True when every one came.
    //
    // Keeping the pointers is sound for the scene's own parts: the managers live on the scene's
    // Managers object, made before the systems, screens and operations that use them, and a scene
    // destroys its objects newest first, so a manager outlives everything that resolved it there.
    // A manager switched off meanwhile is unregistered but still there. Interfaces of the parts
    // above are different: they come and go with their providers, and are resolved at each use.
    template <class... M>
    static AsyncTask<bool> ResolveAllAsync(const MBWithLog& owner, std::string consequence, M*&... out) {
        std::vector<std::string> missing;
        (co_await ResolveInto(out, missing), ...);
        if (!missing.empty()) {
            owner.LogError(fmt::format("{} {} not available: {}", fmt::join(missing, ", "),
                                       missing.size() == 1 ? "is" : "are", consequence));
        }
        co_return missing.empty();
    }

private:
    template <class M> static AsyncTask<> ResolveInto(M*& out, std::vector<std::string>& missing) {
        out = co_await ResolveAsync<M>();
        if (!out) {
            missing.push_back(ShortTypeName<M>());
        }
    }
};

template <> class Manager<void> : public MBWithLog {};

// T the concrete manager; Provided the interfaces it implements, provided while it is registered.
template <class T, class... Provided> class Manager : public Manager<>, public Provided... {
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
        Register(*c);
    }

    // Cancels the coming registration and withdraws an existing one.
    void AbortRegistration() {
        _skipRegistrationOnEnable = true;
        LifetimeDisposables.Clear();
        Unregister();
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
        Unregister();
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
                Register(*c);
            }
        }
    }

    // Registers the manager and, once it is the one registered under T, provides its interfaces.
    void Register(ManagersContainer& c) {
        c.template RegisterManager<T>(static_cast<T*>(this));
        if (c.template Resolve<T>() == static_cast<T*>(this)) {
            _provided.Clear();
            (_provided.Add(Managers::Provide<Provided>(static_cast<T&>(*this))), ...);
        }
    }
    void Unregister() {
        _provided.Clear();
        if (auto* c = Container()) {
            c->template UnregisterManager<T>(static_cast<T*>(this));
        }
    }

    // The provisions of the Provided interfaces while the manager is registered.
    SubscriptionBag _provided;
    bool _skipRegistrationOnEnable = false;
};

} // namespace wf
