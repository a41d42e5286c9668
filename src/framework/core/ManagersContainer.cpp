/*
 * Three independent tables are kept here: registered managers, the catalogue of expected types,
 * and provided interfaces. A registration is stored and then published through an observable
 * value, which is what ends a pending ResolveAsync. The catalogue only tells the start-up walk
 * which types to await. Provisions carry an id, so that a handle can withdraw nothing but its own.
 */
#include "framework/core/ManagersContainer.h"

#include "framework/core/Manager.h"
#include "platform/async/Awaiters.h"
#include "platform/core/TypeName.h"
#include "platform/loop/Time.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

namespace {
std::string TypeNameOf(std::type_index type) {
    return ShortTypeNameFromMangled(type.name());
}
} // namespace

void ManagersContainer::RegisterManager(std::type_index type, Manager<>* manager) {
    if (!manager) {
        throw std::invalid_argument("manager");
    }
    // The first instance keeps its place; a refused one is not published, so no waiter receives
    // it.
    if (_registeredManagers.count(type)) {
        wf::Log::Error("[ManagersContainer]: Couldn't register manager " +
                       fmt::format("{} -> {}! ", TypeNameOf(type), manager->Object().Name()) +
                       "Another instance of this manager is already registered.");
        return;
    }
    _registeredManagers.emplace(type, manager);
    wf::Log::Info("[ManagersContainer]: Registered manager " + TypeNameOf(type) + " -> " +
                  manager->Object().Name());
    // Published after the map entry is made, so a subscriber that calls Resolve in response
    // already finds the manager.
    _newRegisteredManager.SetValue(manager);
}

void ManagersContainer::UnregisterManager(std::type_index type, Manager<>* manager) {
    if (!manager) {
        throw std::invalid_argument("manager");
    }
    // Erasing an absent type does nothing, which lets a manager disabled before its registration
    // come through here too.
    _registeredManagers.erase(type);
}

Manager<>* ManagersContainer::Resolve(std::type_index type) const {
    auto it = _registeredManagers.find(type);
    return it == _registeredManagers.end() ? nullptr : it->second;
}

AsyncTask<Manager<>*> ManagersContainer::ResolveAsync(std::type_index type, float timeOut) {
    if (Manager<>* m = Resolve(type)) {
        co_return m;
    }
    // The subscription first delivers the current value: a manager of this type registered last
    // (even if unregistered since) is taken at once.
    Manager<>* found = nullptr;
    // Compares the dynamic type exactly, so a manager of a class derived from the awaited one does
    // not match. The first match is kept and later ones are ignored.
    Subscription sub = _newRegisteredManager.Subscribe([&found, type](Manager<>* const& m) {
        if (!found && m && std::type_index(typeid(*m)) == type) {
            found = m;
        }
    });
    if (!found) {
        // Real time keeps the time-out independent of the time scale: a wait of 30 begun at 12
        // gives up at the first check at or after 42.
        double deadline = Time::RealtimeSinceStartup() + double(timeOut);
        co_await WaitUntil([&] { return found || Time::RealtimeSinceStartup() >= deadline; });
    }
    // The callback writes to the local variable found, so the subscription has to end before this
    // coroutine does.
    sub.Dispose();
    if (!found) {
        wf::Log::Error("[ManagersContainer]: Awaiting for " + TypeNameOf(type) + " Manager timed out!");
    }
    co_return found;
}

void ManagersContainer::AddManagerToCatalog(std::type_index type) {
    if (_catalogedManagersTypes.count(type)) {
        wf::Log::Error("[ManagersContainer]: Couldn't add " + TypeNameOf(type) + " manager to catalog " +
                       "Another instance of this manager is already added.");
        return;
    }
    // The set and the vector change together, here and on removal; the set answers the duplicate
    // test, the vector keeps the order.
    _catalogedManagersTypes.insert(type);
    _catalogOrder.push_back(type);
}

void ManagersContainer::RemoveManagerFromCatalog(std::type_index type) {
    _catalogedManagersTypes.erase(type);
    std::erase(_catalogOrder, type);
}

// Walks a copy because the catalogue may change during an await, which would invalidate the
// iterators. Time-outs add up: two missing types can take 60 seconds. A missing manager does not
// stop the walk.
AsyncTask<> ManagersContainer::AllManagersRegistrationAwaiter() {
    std::vector<std::type_index> types = _catalogOrder; // as they are when the walk starts
    for (std::type_index type : types) {
        co_await ResolveAsync(type, DEFAULT_TIMEOUT);
    }
}

Subscription ManagersContainer::Provide(std::type_index type, void* service,
                                        std::shared_ptr<LifeFlag> providerLife) {
    if (!service) {
        throw std::invalid_argument("service");
    }
    auto it = _provisions.find(type);
    // An entry whose provider has died no longer counts as held and is overwritten below.
    if (it != _provisions.end() && it->second.Held()) {
        wf::Log::Error("[ManagersContainer]: Couldn't provide " + TypeNameOf(type) +
                       "! Another implementation of it is already provided.");
        return {};
    }
    // If provision 1 dies and provision 2 replaces it, disposing of the first handle finds id 2
    // and leaves the entry alone.
    const uint64_t id = ++_lastProvisionId;
    _provisions[type] = Provision{service, std::move(providerLife), id};
    // The handle may outlive the container (a test's fake, shut-down order): it then does nothing.
    WeakRef<ManagersContainer> self(this);
    return Subscription([self, type, id] {
        if (ManagersContainer* c = self.Get()) {
            c->Withdraw(type, id);
        }
    });
}

void ManagersContainer::Withdraw(std::type_index type, uint64_t id) {
    auto it = _provisions.find(type);
    // A later provision of the same interface is not this handle's to withdraw.
    if (it != _provisions.end() && it->second.Id == id) {
        _provisions.erase(it);
    }
}

void* ManagersContainer::ProvidedService(std::type_index type) const {
    auto it = _provisions.find(type);
    // A dead provider's entry may still be in the map, so finding one is not enough.
    return it != _provisions.end() && it->second.Held() ? it->second.Service : nullptr;
}

// Completes without waiting once shut-down has begun.
AsyncTask<> Managers::AllManagersRegistration() {
    if (auto* c = ManagersContainer::Available()) {
        co_await c->AllManagersRegistrationAwaiter();
    }
}

} // namespace wf
