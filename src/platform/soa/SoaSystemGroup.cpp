/*
 * Drives a list of systems through a one-way state, Building to Initialized to Destroyed, which
 * decides what each call may do. Both Add overloads append to one run order, whoever owns the
 * system, and Init, Run and Destroy walk that order forwards. Init counts the systems that
 * finished, and Destroy uses the count to reach just those.
 */
#include "platform/soa/SoaSystemGroup.h"

namespace wf {

SoaSystemGroup::SoaSystemGroup(SoaWorld& world) : _world(world) {}

SoaSystemGroup::~SoaSystemGroup() {
    Destroy();
}

SoaSystemGroup& SoaSystemGroup::Add(std::unique_ptr<ISoaSystem> system) {
    if (!system) {
        throw std::invalid_argument("system: SoaSystemGroup::Add: null system");
    }
    RequireBuilding();
    _systems.push_back(system.get());
    _owned.push_back(std::move(system));
    return *this;
}

SoaSystemGroup& SoaSystemGroup::Add(ISoaSystem& system) {
    RequireBuilding();
    _systems.push_back(&system);
    return *this;
}

void SoaSystemGroup::Init() {
    RequireBuilding();
    // Set before the loop so that Destroy, called from the catch, does not return early, and so
    // that an Add from inside a hook throws instead of growing the vector being walked.
    _state = State::Initialized;
    try {
        for (ISoaSystem* system : _systems) {
            system->Init(*this);
            // Counted only after Init returns: if the third of five systems throws, the count is 2
            // and Destroy reaches indices 0 and 1.
            ++_initializedCount;
        }
    } catch (...) {
        // A half-initialised group must not run; the systems that did initialise get their Destroy.
        Destroy();
        throw;
    }
}

void SoaSystemGroup::Run() {
    if (_state != State::Initialized) {
        throw std::logic_error(_state == State::Building ? "SoaSystemGroup::Run before Init"
                                                         : "SoaSystemGroup::Run after Destroy");
    }
    for (ISoaSystem* system : _systems) {
        system->Run(*this);
    }
}

void SoaSystemGroup::Destroy() noexcept {
    if (_state != State::Initialized) {
        _state = State::Destroyed;
        return;
    }
    _state = State::Destroyed;
    for (std::size_t i = 0; i < _initializedCount; ++i) {
        _systems[i]->Destroy(*this);
    }
}

void SoaSystemGroup::RequireBuilding() const {
    if (_state == State::Initialized) {
        throw std::logic_error("SoaSystemGroup: systems are added and initialised only before Init");
    }
    if (_state == State::Destroyed) {
        throw std::logic_error("SoaSystemGroup: the group is destroyed");
    }
}

} // namespace wf
