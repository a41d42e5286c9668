// The one world of the entity-component-system: registered entities, archetypes, the catalogue of
// systems and the sorted list of active systems, and the passes that drive the systems' hooks.
//
// A Singleton (EcsWorld::Instance(), created on first request or found in the scene). It owns the
// archetypes; systems and entities only observe them. Order of work, driven by the world's own
// platform hooks:
//   each frame:        OnSystemPreUpdate on every active system, then OnSystemUpdate, then
//                      OnSystemPostUpdate;
//   each physics step: the three fixed-step hooks the same way;
//   late each frame:   the three late hooks, then CheckEntitiesRegistrationUpdates() (archetype
//                      matching of the entities whose mask changed), then the delivery of joined
//                      and left entities to every active system.
// Each pass walks the active list by position and reads its length after every call, so a system
// that becomes active or inactive during a pass changes the rest of that pass. An entity that is
// switched off leaves every archetype at once (forced removal), not in the late pass.
#pragma once

#include "framework/core/Singleton.h"
#include "framework/ecs/ComponentTypeSet.h"
#include "framework/ecs/EcsReadOnlyList.h"
#include "framework/ecs/EntitiesArchetype.h"
#include "platform/async/AsyncTask.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wf {

class Entity;
class BaseSystem;

class EcsWorld final : public Singleton<EcsWorld> {
public:
    // Some registered entity's mask changed since the last late-frame pass.
    bool NeedToUpdateEntitiesRegistration = false;

    EcsWorld();
    ~EcsWorld() override;

    // --- Component-type ids: 0, 1, 2, ... in order of first request, fixed for the process.
    static int GetEntityComponentID(std::type_index type);
    template <class T> static int GetEntityComponentID() {
        return GetEntityComponentID(std::type_index(typeid(T)));
    }

    // --- Entities
    // Appends the entity to the registered list (flagged, so the late pass matches it).
    void RegisterEntity(Entity& entity);
    // Removes it from the registered list, then takes it out of every archetype at once.
    void UnregisterEntity(Entity& entity);
    // Matches one entity against every archetype, in creation order, then clears its flag.
    void UpdateEntityRegistration(Entity& entity, bool forced);
    // The late-frame pass: matches every registered entity whose flag is raised.
    void CheckEntitiesRegistrationUpdates();
    const EcsReadOnlyList<Entity*>& RegisteredEntities() const { return _registeredEntities; }
    // Asserts the world whole: every entity registered once, every archetype's members consistent
    // and registered, and every registered entity whose mask has not changed since it was matched
    // a member of exactly the archetypes its mask suits, with a mask that agrees with its
    // components. O(entities × archetypes); the late pass runs it with DeepAsserts.
    void CheckInvariants() const;

    // --- Archetypes
    // The archetype cached for this pair of set objects (by identity), or a new, filled one.
    EntitiesArchetype& GetArchetype(const ComponentTypeSet& requiredComponentsTypes,
                                    const ComponentTypeSet& excludedComponentsTypes);
    // Builds the masks (giving ids to new types), fills the archetype and caches it under the pair.
    EntitiesArchetype& CreateArchetype(const ComponentTypeSet& requiredComponents,
                                       const ComponentTypeSet& excludedComponents);
    // Adds every registered entity whose mask is suitable (no signal reaches anyone yet).
    void FillArchetype(EntitiesArchetype& archetype);
    int ArchetypeCount() const { return int(_existingArchetypes.size()); }

    // --- System catalogue (one system per concrete type)
    // Catalogues the system under its type; a second system of a type is refused with an error.
    void AddSystemToCatalog(BaseSystem* system, std::type_index systemType);
    void RemoveSystemFromCatalog(std::type_index systemType);
    bool CheckIfSystemCataloged(std::type_index systemType) const;
    template <class T> bool CheckIfSystemCataloged() const { return CheckIfSystemCataloged(typeid(T)); }
    // Catalogued and its behaviour's enabled flag is on.
    bool CheckIfSystemEnabled(std::type_index systemType) const;
    template <class T> bool CheckIfSystemEnabled() const { return CheckIfSystemEnabled(typeid(T)); }
    // The catalogued system of that type, or null.
    BaseSystem* CatalogedSystem(std::type_index systemType) const;
    // Catalogued systems in catalogue order.
    std::vector<BaseSystem*> CatalogedSystems() const;
    void EnableSystemsWithTag(const std::string& tag);
    void DisableSystemsWithTag(const std::string& tag);
    void EnableAllRegisteredSystems();
    void DisableAllRegisteredSystems();

    // --- Active systems (hooks called), sorted by ExecutionOrder, activation order among equals.
    void AddSystemToActive(BaseSystem& system);
    void RemoveSystemFromActive(BaseSystem& system);
    const std::vector<BaseSystem*>& ActiveSystems() const { return _activeSystems; }

    // --- Initialisation awaiters (no time-out)
    // Waits one frame if nothing is catalogued, then until every catalogued system has initialised.
    AsyncTask<> AllSystemsInitializationAwaiter();
    // The same for the catalogued systems carrying the tag.
    AsyncTask<> SystemsWithTagInitializationAwaiter(std::string tag);
    // Waits until system T has initialised; logs "System {0} is not cataloged." if it is still not
    // catalogued one frame later.
    template <class T> AsyncTask<> SystemInitializationAwaiter() {
        return SystemInitializationAwaiter(typeid(T));
    }
    AsyncTask<> SystemInitializationAwaiter(std::type_index systemType);

    // --- Cache sizes (set on the world's object before the entities come; 512 and 256 otherwise)
    int RegisteredEntitiesCacheSize() const { return _registeredEntitiesCacheSize; }
    int EntitiesArchetypesDefaultCacheSize() const { return _entitiesArchetypesDefaultCacheSize; }
    // Grows the registered list's room to `size` (at least 1).
    void SetRegisteredEntitiesCacheSize(int size);
    // Room of archetypes created from now on (at least 1).
    void SetEntitiesArchetypesDefaultCacheSize(int size);

protected:
    friend class Singleton<EcsWorld>;
    void Initialization() override;
    void OnApplicationQuit() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

private:
    using ArchetypeKey = std::pair<uint64_t, uint64_t>;

    void RunPass(void (BaseSystem::*hook)());
    // The world if it is not shutting down, without the singleton's warning.
    static EcsWorld* Available();
    // Waits until each system (while it lives) has initialised.
    static AsyncTask<> AwaitInitialized(std::vector<WeakRef<BaseSystem>> systems);

    int _registeredEntitiesCacheSize = 512;
    int _entitiesArchetypesDefaultCacheSize = 256;
    EcsReadOnlyList<Entity*> _registeredEntities{512};
    std::vector<BaseSystem*> _activeSystems;
    // Keyed by the identities of the two set objects; the map's order is creation order.
    std::map<ArchetypeKey, std::unique_ptr<EntitiesArchetype>> _existingArchetypes;
    std::unordered_map<std::type_index, BaseSystem*> _systemsCatalog;
    std::vector<std::type_index> _catalogOrder;
};

} // namespace wf
