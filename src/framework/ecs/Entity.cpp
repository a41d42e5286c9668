/*
 * Keeps the components by concrete type and a mask of the enabled ones, and passes changes on to
 * the world. A component's change only raises flags for a later matching, while switching the
 * entity itself on or off registers or unregisters it directly. Calls to the world are skipped
 * once it is shutting down.
 */
#include "framework/ecs/Entity.h"

#include "framework/ecs/EcsWorld.h"
#include "framework/ecs/EntityComponent.h"
#include "platform/core/Assert.h"
#include "platform/core/TypeName.h"

#include <algorithm>

namespace wf {

namespace {
EcsWorld* AvailableWorld() {
    return EcsWorld::IsShuttingDown() ? nullptr : EcsWorld::Instance();
}
} // namespace

void Entity::ListComponent(EntityComponent<>& component) {
    // typeid on a reference to a polymorphic class yields the object's concrete type, so each
    // derived component gets its own key.
    std::type_index type(typeid(component));
    auto [it, added] = _allComponents.emplace(type, &component);
    if (!added && it->second != &component) {
        LogError("A scene object carries at most one component of each type; " +
                 ShortTypeName(typeid(component)) + " is there already.");
    }
}

void Entity::UnlistComponent(EntityComponent<>& component) {
    auto it = _allComponents.find(std::type_index(typeid(component)));
    // The pointer test keeps a component that was refused as a second of its type from removing
    // the first one's entry.
    if (it != _allComponents.end() && it->second == &component) {
        _allComponents.erase(it);
    }
}

void Entity::AddComponent(const EntityComponent<>& component) {
    ComponentsBitSet.SetBit(component.ComponentTypeId());
    // Both flags are needed: the world's says that some entity changed, this one says which.
    NeedToUpdateRegistration = true;
    if (EcsWorld* world = AvailableWorld()) {
        world->NeedToUpdateEntitiesRegistration = true;
    }
}

void Entity::RemoveComponent(const EntityComponent<>& component) {
    ComponentsBitSet.ClearBit(component.ComponentTypeId());
    NeedToUpdateRegistration = true;
    if (EcsWorld* world = AvailableWorld()) {
        world->NeedToUpdateEntitiesRegistration = true;
    }
}

void Entity::CheckInvariants() const {
    for (const auto& [type, component] : _allComponents) {
        WF_ASSERT(!component->IsActiveAndEnabled() || ComponentsBitSet.IsSet(component->ComponentTypeId()),
                  "an enabled component's type is in its entity's mask");
    }
    // A listed but disabled component still satisfies this check; only a bit with no listed
    // component of its type fails.
    for (int bit = 0; bit < ComponentsBitSet.WordCount() * (BitSet::BitSize + 1); ++bit) {
        WF_ASSERT(
            !ComponentsBitSet.IsSet(bit) ||
                std::any_of(_allComponents.begin(), _allComponents.end(),
                            [bit](const auto& listed) { return listed.second->ComponentTypeId() == bit; }),
            "a mask bit names a component type the entity carries");
    }
}

void Entity::OnCreated() {
    // The first Entity in the object's list speaks for the object.
    for (const auto& b : Object().Behaviours()) {
        // With Entities A and B in that order, A reaches itself first and returns here, while B
        // meets A and becomes the duplicate.
        if (b.get() == this) {
            return;
        }
        if (!b->IsDestroyed() && dynamic_cast<Entity*>(b.get())) {
            _duplicate = true;
            LogError("A scene object carries at most one Entity; this one stays out of the world.");
            return;
        }
    }
}

void Entity::OnEnabled() {
    if (_duplicate) {
        return;
    }
    // An entity switched off alone keeps its components enabled: its mask comes back from them.
    for (const auto& [type, component] : _allComponents) {
        if (component->IsActiveAndEnabled()) {
            ComponentsBitSet.SetBit(component->ComponentTypeId());
        }
    }
    if (EcsWorld* world = AvailableWorld()) {
        world->RegisterEntity(*this);
    }
}

void Entity::OnDisabled() {
    if (_duplicate) {
        return;
    }
    if (EcsWorld* world = AvailableWorld()) {
        // Cleared before unregistering, so code run by the forced removal already sees an empty
        // mask.
        ComponentsBitSet.ClearAll();
        world->UnregisterEntity(*this);
    }
}

} // namespace wf
