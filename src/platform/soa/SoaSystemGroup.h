// An ordered group of systems over one struct-of-arrays world, with their shared services.
//
// Lifecycle: Add systems, Init once (every system's Init, in order), Run any number of times
// (every system's Run, in order), Destroy once (the Destroy of every system whose Init ran, in the
// same order). The destructor destroys a group that is still initialised. Systems are either
// owned by the group (unique_ptr) or only observed (a reference: the caller keeps the system alive
// until the group is destroyed), so a scene behaviour can be a system too.
//
// Shared services are typed observers handed in by the group's owner and read by systems in their
// hooks; the group does not own them. An exception from Init or Run propagates to the caller; a
// failing Init first destroys the systems initialised before it and leaves the group destroyed.
#pragma once

#include "platform/soa/ISoaSystem.h"
#include "platform/soa/SoaWorld.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace wf {

class SoaSystemGroup {
public:
    // A group over `world`, which must outlive it.
    explicit SoaSystemGroup(SoaWorld& world);
    ~SoaSystemGroup();
    SoaSystemGroup(const SoaSystemGroup&) = delete;
    SoaSystemGroup& operator=(const SoaSystemGroup&) = delete;

    // Appends a system the group owns. Throws std::invalid_argument ("system") for null, and
    // std::logic_error once the group is initialised.
    SoaSystemGroup& Add(std::unique_ptr<ISoaSystem> system);
    // Appends a system the caller owns and keeps alive until the group is destroyed. Throws
    // std::logic_error once the group is initialised.
    SoaSystemGroup& Add(ISoaSystem& system);

    // Makes `service` available to the systems as Shared<T>(); replaces an earlier T.
    template <class T> SoaSystemGroup& SetShared(T& service) {
        for (auto& [type, pointer] : _shared) {
            if (*type == typeid(T)) {
                pointer = &service;
                return *this;
            }
        }
        _shared.emplace_back(&typeid(T), &service);
        return *this;
    }
    // The service of type T, or null when none was set.
    template <class T> T* TryShared() const {
        for (const auto& [type, pointer] : _shared) {
            if (*type == typeid(T)) {
                return static_cast<T*>(pointer);
            }
        }
        return nullptr;
    }
    // The service of type T. Throws std::logic_error when none was set.
    template <class T> T& Shared() const {
        if (T* service = TryShared<T>()) {
            return *service;
        }
        throw std::logic_error(std::string("SoaSystemGroup: no shared service of type ") + typeid(T).name());
    }

    // Calls every system's Init in order. Throws std::logic_error when called a second time or
    // after Destroy; rethrows what an Init throws, after destroying the group.
    void Init();
    // Calls every system's Run in order. Throws std::logic_error before Init or after Destroy.
    void Run();
    // Calls Destroy, in order, on every system whose Init ran; later calls do nothing.
    void Destroy() noexcept;

    SoaWorld& World() const { return _world; }
    bool IsInitialized() const { return _state == State::Initialized; }
    std::size_t SystemCount() const { return _systems.size(); }

private:
    enum class State { Building, Initialized, Destroyed };

    void RequireBuilding() const;

    SoaWorld& _world;
    std::vector<ISoaSystem*> _systems;               // run order; owned or observed
    std::vector<std::unique_ptr<ISoaSystem>> _owned; // the ones the group owns
    std::vector<std::pair<const std::type_info*, void*>> _shared;
    std::size_t _initializedCount = 0; // systems whose Init has run
    State _state = State::Building;
};

} // namespace wf
