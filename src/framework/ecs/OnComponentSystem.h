// A system over the entities carrying component T, that also keeps the list of their T components.
//
// Kept for old code: new systems derive from OnEntitySystem and read components with
// entity.EComponent<T>(). T is always required; further types come from the declarations.
#pragma once

#include "framework/ecs/Entity.h"
#include "framework/ecs/EntityComponent.h"
#include "framework/ecs/OnEntitySystem.h"

namespace wf {

template <class T>
class [[deprecated("derive from OnEntitySystem and use Entity::EComponent<T>()")]] OnComponentSystem
    : public OnEntitySystem {
public:
    // The T components of the members the system has been told about.
    const EcsReadOnlyList<T*>& AffectedComponents() const {
        return _affectedComponents;
    }

protected:
    virtual void OnComponentRegistered(T & /*component*/) {}
    virtual void OnComponentUnregistered(T & /*component*/) {}

    std::vector<std::type_index> AdditionalRequiredComponents() const final {
        return {std::type_index(typeid(T))};
    }

    void OnEntityRegistered(Entity & entity) final {
        if (T* c = entity.EComponent<T>()) {
            OnComponentRegistered(*c);
            _affectedComponents.Add(c);
        }
    }
    void OnEntityUnregistered(Entity & entity) final {
        if (T* c = entity.EComponent<T>()) {
            _affectedComponents.Remove(c);
            OnComponentUnregistered(*c);
        }
    }

private:
    void BeforeSystemEnabled() final {
        _affectedComponents.Clear();
    }
    void BeforeSystemDisabled() final {
        _affectedComponents.Clear();
        OnEntitySystem::BeforeSystemDisabled();
    }

    EcsReadOnlyList<T*> _affectedComponents{10};
};

} // namespace wf
