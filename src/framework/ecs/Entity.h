// An entity: the one Entity behaviour on a scene object, keeping the mask of the component types
// enabled on that object and the list of every component it carries.
//
// Lifecycle: when enabled it registers with the world (archetype membership follows in that
// frame's late pass); when disabled it clears its mask and unregisters, which takes it out of every
// archetype at once (the forced removal). Components (EntityComponent<T>) attach an Entity to
// their object when none is there, and keep the mask up to date as they are enabled and disabled.
//
// Game code reads components with EComponent<T>() and adds them with AddEComponent<T>().
#pragma once

#include "framework/core/MBWithLog.h"
#include "framework/ecs/BitSet.h"
#include "platform/scene/SceneObject.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace wf {

// EntityComponent<> is the root of all components, EntityComponent<T> the base of component T.
template <class T = void> class EntityComponent;

class Entity final : public MBWithLog {
public:
    // Bit id set for each component type enabled on the entity now.
    BitSet ComponentsBitSet;
    // The mask changed since the world last matched this entity against the archetypes.
    bool NeedToUpdateRegistration = false;

    // The component of exactly type T (enabled or not), or null.
    template <class T> T* EComponent() const {
        auto it = _allComponents.find(std::type_index(typeid(T)));
        return it == _allComponents.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The existing component of type T, or a new T attached to this entity's object.
    template <class T> T& AddEComponent() {
        if (T* existing = EComponent<T>()) {
            return *existing;
        }
        // A T attached while the object is switched off is not listed until it is first created.
        for (const auto& b : Object().Behaviours()) {
            const Behaviour& behaviour = *b; // typeid of a plain reference reads nothing twice
            if (!behaviour.IsDestroyed() && typeid(behaviour) == typeid(T)) {
                return static_cast<T&>(*b);
            }
        }
        return Object().AddBehaviour<T>();
    }
    // AddEComponent<T>(), then enables it.
    template <class T> T& EnableComponent() {
        T& c = AddEComponent<T>();
        c.Enable();
        return c;
    }
    // Disables the component of type T if the entity has one.
    template <class T> void DisableComponent() {
        if (T* c = EComponent<T>()) {
            c->Disable();
        }
    }

    // Adds / removes the component under its concrete type (a second one of a type is refused).
    void ListComponent(EntityComponent<void>& component);
    void UnlistComponent(EntityComponent<void>& component);
    // Sets / clears the component type's bit and flags this entity and the world for matching.
    void AddComponent(const EntityComponent<void>& component);
    void RemoveComponent(const EntityComponent<void>& component);

    // Every listed component (enabled or not), by concrete type.
    const std::unordered_map<std::type_index, EntityComponent<void>*>& AllComponents() const {
        return _allComponents;
    }

    // Asserts that the mask agrees with the components: it has the bit of every enabled listed
    // component and no bit of a type the entity does not list. Holds while the entity is
    // registered (switched off, it clears its mask and keeps its components enabled).
    void CheckInvariants() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::unordered_map<std::type_index, EntityComponent<void>*> _allComponents;
    // A second Entity on one object stays out of the world (the first one speaks for the object).
    bool _duplicate = false;
};

} // namespace wf
