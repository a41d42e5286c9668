// The registry of application-wide managers: one per type, registered once its own initialisation
// has finished, resolved by type at once or by awaiting its registration with a time-out.
//
// It also keeps the catalogue of manager types whose objects exist, so start-up can wait until
// every one of them has registered.
//
// And the interfaces the parts built above provide to the parts below them: one implementation per
// interface type, held only while the provision's Subscription is active and, for a provider that
// is a behaviour, while it lives. Resolving never waits: a missing interface is a part not there.
#pragma once

#include "framework/core/Singleton.h"
#include "platform/async/AsyncTask.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Subscription.h"
#include "platform/scene/LifeFlag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <typeindex>
#include <vector>

namespace wf {

template <class T, class... Provided> class Manager;

class ManagersContainer : public Singleton<ManagersContainer> {
public:
    static constexpr float DEFAULT_TIMEOUT = 30.0f;

    // The container, or null once shut-down began (without the warning Instance gives then):
    // what code that may run during shut-down asks for.
    static ManagersContainer* Available() { return IsShuttingDown() ? nullptr : Instance(); }

    // Registers the manager under `type`; a second manager of a type is refused with an error.
    void RegisterManager(std::type_index type, Manager<void>* manager);
    // Removes the entry of `type`, whichever instance it holds.
    void UnregisterManager(std::type_index type, Manager<void>* manager);
    // The manager registered under the type, or null; never waits.
    Manager<void>* Resolve(std::type_index type) const;
    // Completes with the manager of exactly that type once registered, or null after the time-out
    // (real seconds), which is logged.
    AsyncTask<Manager<void>*> ResolveAsync(std::type_index type, float timeOut);

    void AddManagerToCatalog(std::type_index type);
    void RemoveManagerFromCatalog(std::type_index type);
    // Completes once every catalogued type has registered or timed out, one after another.
    AsyncTask<> AllManagersRegistrationAwaiter();

    template <class T> void RegisterManager(T* manager) { RegisterManager(typeid(T), manager); }
    template <class T> void UnregisterManager(T* manager) { UnregisterManager(typeid(T), manager); }
    template <class T> T* Resolve() const { return static_cast<T*>(Resolve(typeid(T))); }
    template <class T> AsyncTask<T*> ResolveAsync(float timeOut) {
        Manager<void>* m = co_await ResolveAsync(typeid(T), timeOut);
        co_return static_cast<T*>(m);
    }

    const std::set<std::type_index>& CatalogedTypes() const { return _catalogedManagersTypes; }

    // Holds `service` as the implementation of the interface `type` until the returned handle is
    // disposed or, when `providerLife` is given, the provider is gone. A second provider of an
    // interface that is held is refused with an error (its handle is empty). `service` must be the
    // interface's own pointer (ProvidedService gives it back as that type).
    Subscription Provide(std::type_index type, void* service, std::shared_ptr<LifeFlag> providerLife);
    // The implementation held for `type`, or null.
    void* ProvidedService(std::type_index type) const;

private:
    struct Provision {
        void* Service = nullptr;
        std::shared_ptr<LifeFlag> ProviderLife; // null for a provider that is not a behaviour
        uint64_t Id = 0;
        bool Held() const { return Service && (!ProviderLife || ProviderLife->alive); }
    };
    void Withdraw(std::type_index type, uint64_t id);

    std::map<std::type_index, Manager<void>*> _registeredManagers;
    ObservableValue<Manager<void>*> _newRegisteredManager{nullptr};
    // Iterated in insertion order (the set's order would be the type-info address order, which
    // changes between builds); kept unique by _catalogedManagersTypes.
    std::vector<std::type_index> _catalogOrder;
    std::set<std::type_index> _catalogedManagersTypes;
    std::map<std::type_index, Provision> _provisions;
    uint64_t _lastProvisionId = 0;
};

} // namespace wf
