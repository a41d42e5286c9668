// A system over an archetype: the entities that have every required component type enabled and
// none of the excluded ones.
//
// Declare the types in DeclareSystem (OnEntitiesWithComponents / OnEntitiesWithoutComponents) or
// return more from AdditionalRequiredComponents / AdditionalExcludedComponents. The system hears,
// late in each frame after the world's matching pass, which entities joined (OnEntityRegistered)
// and left (OnEntityUnregistered); removals are delivered before additions, and an entity that
// joined and left before delivery is reported only as unregistered. An entity switched off is
// reported through OnEntityUnregistered at once, and not as registered afterwards.
//
// On every enable every current member is reported again through OnEntityRegistered (in the first
// late pass after the system became active). Disabling reports nothing; pending deliveries are
// dropped, since the members are reported again on the next enable.
//
// AddToEntityDisposable ties a subscription to one member: it ends when the entity leaves the
// archetype or the system is disabled, whichever comes first.
#pragma once

#include "framework/ecs/BaseSystem.h"
#include "framework/ecs/ComponentTypeSet.h"
#include "framework/ecs/EcsReadOnlyList.h"
#include "platform/reactive/Subscription.h"

#include <typeindex>
#include <vector>

namespace wf {

class Entity;
class EntitiesArchetype;

class OnEntitySystem : public BaseSystem {
public:
    OnEntitySystem();

    // The archetype's member list itself (empty before the first initialisation).
    const EcsReadOnlyList<Entity*>& AffectedEntities() const;
    // The system's archetype (null before the first initialisation).
    EntitiesArchetype* Archetype() const { return _archetype; }
    // Ends `disposable` when `entity` leaves the archetype or the system is disabled.
    void AddToEntityDisposable(Entity& entity, Subscription disposable);

    const ComponentTypeSet& RequiredComponents() const { return _requiredComponents; }
    const ComponentTypeSet& ExcludedComponents() const { return _excludedComponents; }

protected:
    // An entity joined the archetype (delivered late in the frame).
    virtual void OnEntityRegistered(Entity& /*entity*/) {}
    // An entity left the archetype (late in the frame, or at once when it was switched off).
    virtual void OnEntityUnregistered(Entity& /*entity*/) {}
    // Required / excluded types beyond the declarations.
    virtual std::vector<std::type_index> AdditionalRequiredComponents() const { return {}; }
    virtual std::vector<std::type_index> AdditionalExcludedComponents() const { return {}; }

    AsyncTask<> Initialization() final;
    void OnSystemUpdateEntitiesRegistration() final;

    void AfterSystemCreated() override;
    void BeforeSystemDisabled() override;

private:
    static void RemoveFirst(std::vector<Entity*>& list, Entity* entity);

    EntitiesArchetype* _archetype = nullptr;
    // One pair of set objects for the system's whole life: its archetype is the same at every enable.
    ComponentTypeSet _requiredComponents;
    ComponentTypeSet _excludedComponents;
    std::vector<Entity*> _newlyAddedEntitiesBuffer;
    std::vector<Entity*> _newlyRemovedEntitiesBuffer;
    bool _setsFilled = false;
};

// Ties `disposable` to `entity` in `system` (see OnEntitySystem::AddToEntityDisposable). An empty
// disposable, a null system or a null entity is an argument error naming it, checked in that order.
void AddToEntityDisposable(Subscription disposable, OnEntitySystem* system, Entity* entity);

} // namespace wf
