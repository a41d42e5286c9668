/*
 * Holds the registered entities, the archetypes that group them by component mask, and the
 * systems, and drives the systems' hooks each frame. A registered entity is only marked as
 * changed; the late update then matches marked entities against every archetype, while a newly
 * made archetype is filled at once from the entities already registered. Systems are first
 * catalogued by type and later join a sorted active list, which is what the frame passes walk.
 * Quitting closes access to the world before the archetypes are disposed and the entity list is
 * emptied.
 */
#include "framework/ecs/EcsWorld.h"

#include "framework/ecs/BaseSystem.h"
#include "framework/ecs/Entity.h"
#include "platform/async/Awaiters.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace wf {

namespace {
std::string TypeNameOf(std::type_index type) {
    return ShortTypeNameFromMangled(type.name());
}

// Lives outside the world object, and Initialization leaves it alone, so an id once given to a
// type holds for the whole process and masks built at different times stay comparable.
std::unordered_map<std::type_index, int>& EntityComponentIds() {
    static std::unordered_map<std::type_index, int> ENTITY_COMPONENTS_IDS;
    return ENTITY_COMPONENTS_IDS;
}

// Types with ids 3 and 33 give bit 3 of word 0 and bit 1 of word 1 (33 >> 5 = 1, 33 & 31 = 1). A
// type not seen before gets its id here.
BitSet MaskOf(const ComponentTypeSet& types) {
    BitSet mask;
    for (std::type_index t : types.Types()) {
        mask.SetBit(EcsWorld::GetEntityComponentID(t));
    }
    return mask;
}
} // namespace

EcsWorld::EcsWorld() = default;
EcsWorld::~EcsWorld() = default;

int EcsWorld::GetEntityComponentID(std::type_index type) {
    auto& ids = EntityComponentIds();
    auto it = ids.find(type);
    if (it != ids.end()) {
        return it->second;
    }
    // The count before insertion is the next free id, so ids run 0, 1, 2 without gaps and masks
    // stay short. This holds only while entries are never erased.
    int id = int(ids.size());
    ids.emplace(type, id);
    return id;
}

EcsWorld* EcsWorld::Available() {
    return IsShuttingDown() ? nullptr : Instance();
}

void EcsWorld::Initialization() {
    _registeredEntities = EcsReadOnlyList<Entity*>(_registeredEntitiesCacheSize);
    _existingArchetypes.clear();
    _activeSystems.clear();
    _systemsCatalog.clear();
    _catalogOrder.clear();
}

void EcsWorld::SetRegisteredEntitiesCacheSize(int size) {
    if (size < 1) {
        throw std::invalid_argument("size");
    }
    _registeredEntitiesCacheSize = size;
    // Grows a list already in use and keeps its items; a smaller size changes nothing now and
    // counts only when Initialization builds the list anew.
    _registeredEntities.Reserve(size);
}

void EcsWorld::SetEntitiesArchetypesDefaultCacheSize(int size) {
    if (size < 1) {
        throw std::invalid_argument("size");
    }
    // Read when an archetype is created, so those that exist keep the size they were made with.
    _entitiesArchetypesDefaultCacheSize = size;
}

// ---------------------------------------------------------------------------------------------
// Entities

void EcsWorld::RegisterEntity(Entity& entity) {
    _registeredEntities.Add(&entity);
    // Its components may all have been enabled before it registered: match it in the late pass.
    entity.NeedToUpdateRegistration = true;
    // Both flags are needed: this one lets the late pass run at all, the entity's own one picks it
    // out during the walk.
    NeedToUpdateEntitiesRegistration = true;
}

void EcsWorld::UnregisterEntity(Entity& entity) {
    _registeredEntities.Remove(&entity);
    // Must happen now and not in the late pass, which walks registered entities only and would
    // never reach this one again. Its archetypes would then keep a pointer to an entity outside
    // the world.
    UpdateEntityRegistration(entity, true);
}

void EcsWorld::UpdateEntityRegistration(Entity& entity, bool forced) {
    for (auto& [key, archetype] : _existingArchetypes) {
        archetype->CheckEntityUpdate(entity, forced);
    }
    entity.NeedToUpdateRegistration = false;
}

void EcsWorld::CheckEntitiesRegistrationUpdates() {
    if (!NeedToUpdateEntitiesRegistration) {
        return;
    }
    // Lowered before the walk, so if matching causes it to be raised again it stays up and the
    // next late pass runs; lowering it afterwards would lose that request.
    NeedToUpdateEntitiesRegistration = false;
    for (int i = 0; i < _registeredEntities.Count(); ++i) {
        Entity* entity = _registeredEntities[i];
        if (entity->NeedToUpdateRegistration) {
            UpdateEntityRegistration(*entity, false);
        }
    }
    if constexpr (DeepAsserts) {
        CheckInvariants();
    }
}

void EcsWorld::CheckInvariants() const {
    // Kept between calls, so a warm check allocates nothing.
    static thread_local std::vector<const Entity*> registered;
    registered.clear();
    for (int i = 0; i < _registeredEntities.Count(); ++i) {
        registered.push_back(_registeredEntities[i]);
    }
    // Sorting puts equal pointers side by side for the duplicate test and is what the binary
    // searches below require.
    std::sort(registered.begin(), registered.end());
    WF_ASSERT(std::adjacent_find(registered.begin(), registered.end()) == registered.end(),
              "an entity is registered once");
    for (const auto& [key, archetype] : _existingArchetypes) {
        archetype->CheckInvariants();
        for (int i = 0; i < archetype->SuitableEntities().Count(); ++i) {
            WF_ASSERT(
                std::binary_search(registered.begin(), registered.end(), archetype->SuitableEntities()[i]),
                "an archetype's members are registered entities (leaving the world takes them out)");
        }
    }
    for (const Entity* entity : registered) {
        if (entity->NeedToUpdateRegistration) {
            continue; // its mask changed since it was matched: the next late pass matches it
        }
        entity->CheckInvariants();
        for (const auto& [key, archetype] : _existingArchetypes) {
            // Compares both ways: it fails for a suitable entity that was left out as well as for
            // an unsuitable one that stayed in.
            WF_ASSERT(archetype->Contains(*entity) == archetype->CheckIfSuitable(entity->ComponentsBitSet),
                      "a matched entity is a member of exactly the archetypes its mask suits");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Archetypes

EntitiesArchetype& EcsWorld::GetArchetype(const ComponentTypeSet& requiredComponentsTypes,
                                          const ComponentTypeSet& excludedComponentsTypes) {
    auto it =
        _existingArchetypes.find({requiredComponentsTypes.Identity(), excludedComponentsTypes.Identity()});
    if (it != _existingArchetypes.end()) {
        return *it->second;
    }
    return CreateArchetype(requiredComponentsTypes, excludedComponentsTypes);
}

EntitiesArchetype& EcsWorld::CreateArchetype(const ComponentTypeSet& requiredComponents,
                                             const ComponentTypeSet& excludedComponents) {
    auto archetype = std::make_unique<EntitiesArchetype>(
        MaskOf(requiredComponents), MaskOf(excludedComponents), _entitiesArchetypesDefaultCacheSize);
    // Filled before it is stored and returned, so a system asking in mid-game sees the entities
    // already there without waiting for a late pass.
    FillArchetype(*archetype);
    // Taken before the move, which leaves the local pointer null. The archetype itself stays where
    // it is on the heap, so the reference remains good.
    EntitiesArchetype& ref = *archetype;
    _existingArchetypes[{requiredComponents.Identity(), excludedComponents.Identity()}] =
        std::move(archetype);
    return ref;
}

void EcsWorld::FillArchetype(EntitiesArchetype& archetype) {
    for (int i = 0; i < _registeredEntities.Count(); ++i) {
        Entity* entity = _registeredEntities[i];
        if (!archetype.Contains(*entity) && archetype.CheckIfSuitable(entity->ComponentsBitSet)) {
            archetype.AddEntity(*entity);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// System catalogue and activation

void EcsWorld::AddSystemToCatalog(BaseSystem* system, std::type_index systemType) {
    if (!system) {
        throw std::invalid_argument("system");
    }
    // The first instance keeps the entry. The caller gets no result, so BaseSystem::OnDestroyed
    // compares pointers to learn whether the entry is its own.
    if (_systemsCatalog.count(systemType)) {
        Log::Error("[SystemsContainer]: Couldn't add system to catalog " +
                   fmt::format("{} -> {}! ", TypeNameOf(systemType), system->Object().Name()) +
                   "Another instance of this system is already added.");
        return;
    }
    _systemsCatalog.emplace(systemType, system);
    _catalogOrder.push_back(systemType);
    WF_ASSERT(_catalogOrder.size() == _systemsCatalog.size(),
              "the catalogue order lists each catalogued type once");
}

void EcsWorld::RemoveSystemFromCatalog(std::type_index systemType) {
    _systemsCatalog.erase(systemType);
    std::erase(_catalogOrder, systemType);
    WF_ASSERT(_catalogOrder.size() == _systemsCatalog.size(),
              "the catalogue order lists each catalogued type once");
}

bool EcsWorld::CheckIfSystemCataloged(std::type_index systemType) const {
    return _systemsCatalog.count(systemType) > 0;
}

bool EcsWorld::CheckIfSystemEnabled(std::type_index systemType) const {
    BaseSystem* s = CatalogedSystem(systemType);
    // False for an uncatalogued type too. True does not mean active: a system that is switched on
    // may still be initialising and so be absent from the active list.
    return s && s->Enabled();
}

BaseSystem* EcsWorld::CatalogedSystem(std::type_index systemType) const {
    auto it = _systemsCatalog.find(systemType);
    return it == _systemsCatalog.end() ? nullptr : it->second;
}

// Returns a copy in the order of cataloguing. The tag and enable-all methods walk it, so hooks
// that change the catalogue meanwhile do not disturb their loops.
std::vector<BaseSystem*> EcsWorld::CatalogedSystems() const {
    std::vector<BaseSystem*> out;
    out.reserve(_catalogOrder.size());
    for (std::type_index t : _catalogOrder) {
        out.push_back(_systemsCatalog.at(t));
    }
    return out;
}

void EcsWorld::EnableSystemsWithTag(const std::string& tag) {
    for (BaseSystem* s : CatalogedSystems()) {
        if (s->HasTag(tag)) {
            s->SetEnabled(true);
        }
    }
}

void EcsWorld::DisableSystemsWithTag(const std::string& tag) {
    for (BaseSystem* s : CatalogedSystems()) {
        if (s->HasTag(tag)) {
            s->SetEnabled(false);
        }
    }
}

void EcsWorld::EnableAllRegisteredSystems() {
    for (BaseSystem* s : CatalogedSystems()) {
        s->SetEnabled(true);
    }
}

void EcsWorld::DisableAllRegisteredSystems() {
    for (BaseSystem* s : CatalogedSystems()) {
        s->SetEnabled(false);
    }
}

namespace {
void SortByExecutionOrder(std::vector<BaseSystem*>& systems) {
    // Stable: systems of equal order keep the order in which they became active.
    std::stable_sort(systems.begin(), systems.end(), [](const BaseSystem* a, const BaseSystem* b) {
        // Systems A, B, C becoming active in that order with orders 0, -5, 0 run as B, A, C.
        return a->ExecutionOrder() < b->ExecutionOrder();
    });
}
} // namespace

void EcsWorld::AddSystemToActive(BaseSystem& system) {
    // BaseSystem's epoch check upholds this: an enable that was overtaken by a later switch never
    // gets here.
    WF_ASSERT(std::find(_activeSystems.begin(), _activeSystems.end(), &system) == _activeSystems.end(),
              "a system is active once (its hooks run once a pass)");
    _activeSystems.push_back(&system);
    SortByExecutionOrder(_activeSystems);
}

void EcsWorld::RemoveSystemFromActive(BaseSystem& system) {
    std::erase(_activeSystems, &system);
    SortByExecutionOrder(_activeSystems);
}

// ---------------------------------------------------------------------------------------------
// Initialisation awaiters. After each wait they look at nothing but their own locals: the world
// or a system may be gone by then.

AsyncTask<> EcsWorld::AwaitInitialized(std::vector<WeakRef<BaseSystem>> systems) {
    // Waits for one system after another, yet the total is only as long as the slowest, since
    // those finished meanwhile are passed over. A destroyed system counts as done. One switched
    // off before its first initialisation finished holds the wait until it is enabled again and
    // completes, or is destroyed.
    for (const WeakRef<BaseSystem>& ref : systems) {
        if (ref && !ref->Initialized.Value()) {
            // Named, not a temporary inside the co_await: gcc 12 destroys such temporaries twice.
            WeakRef<BaseSystem> system = ref;
            std::function<bool()> initialised = [system] { return !system || system->Initialized.Value(); };
            co_await WaitUntil(initialised);
        }
    }
}

namespace {
// A null tag selects every catalogued system, and a null world gives an empty list, for which the
// wait ends at once.
std::vector<WeakRef<BaseSystem>> Snapshot(const EcsWorld* world, const std::string* tag) {
    std::vector<WeakRef<BaseSystem>> out;
    if (!world) {
        return out;
    }
    for (BaseSystem* s : world->CatalogedSystems()) {
        if (!tag || s->HasTag(*tag)) {
            out.emplace_back(s);
        }
    }
    return out;
}
} // namespace

AsyncTask<> EcsWorld::AllSystemsInitializationAwaiter() {
    // An empty catalogue gets one frame for systems to appear. The world is then looked up afresh
    // through Available, because this object may have gone during that frame.
    if (_systemsCatalog.empty()) {
        co_await NextFrame();
    }
    std::vector<WeakRef<BaseSystem>> systems = Snapshot(Available(), nullptr);
    co_await AwaitInitialized(std::move(systems));
}

// The tag is taken by value: the coroutine uses it again after the frame's wait, when a caller's
// string might no longer exist.
AsyncTask<> EcsWorld::SystemsWithTagInitializationAwaiter(std::string tag) {
    if (Snapshot(this, &tag).empty()) {
        co_await NextFrame();
    }
    std::vector<WeakRef<BaseSystem>> systems = Snapshot(Available(), &tag);
    co_await AwaitInitialized(std::move(systems));
}

AsyncTask<> EcsWorld::SystemInitializationAwaiter(std::type_index systemType) {
    // A type still unknown after one frame is reported and the wait ends; otherwise a caller would
    // hang on a system that may never come.
    if (!CheckIfSystemCataloged(systemType)) {
        co_await NextFrame();
        EcsWorld* world = Available();
        if (!world || !world->CheckIfSystemCataloged(systemType)) {
            Log::Error("System " + TypeNameOf(systemType) + " is not cataloged.");
            co_return;
        }
    }
    EcsWorld* world = Available();
    std::vector<WeakRef<BaseSystem>> one;
    one.emplace_back(world ? world->CatalogedSystem(systemType) : nullptr);
    co_await AwaitInitialized(std::move(one));
}

// ---------------------------------------------------------------------------------------------
// Frame passes

void EcsWorld::RunPass(void (BaseSystem::*hook)()) {
    // Uses an index and reads the size at each step, because a hook may switch systems on or off,
    // and that adds to, erases from and re-sorts this vector during the walk, which would
    // invalidate iterators.
    for (size_t i = 0; i < _activeSystems.size(); ++i) {
        BaseSystem* system = _activeSystems[i];
        // Work a hook starts belongs to the system, not to the world.
        AmbientToken::Scope scope(system->LifetimeToken());
        // Caught for each system separately, so one that throws does not keep those after it from
        // running in this pass.
        try {
            (system->*hook)();
        } catch (const std::exception& e) {
            Log::Error(std::string("Unhandled error in a system: ") + e.what(), system->Object().Name());
        }
    }
}

void EcsWorld::OnUpdate() {
    // Each pass covers all active systems before the next begins, so every pre-update hook has run
    // by the time the first update hook does.
    RunPass(&BaseSystem::i_OnSystemPreUpdate);
    RunPass(&BaseSystem::i_OnSystemUpdate);
    RunPass(&BaseSystem::i_OnSystemPostUpdate);
}

void EcsWorld::OnFixedUpdate() {
    RunPass(&BaseSystem::i_OnSystemPreFixedUpdate);
    RunPass(&BaseSystem::i_OnSystemFixedUpdate);
    RunPass(&BaseSystem::i_OnSystemPostFixedUpdate);
}

void EcsWorld::OnLateUpdate() {
    RunPass(&BaseSystem::i_OnSystemPreLateUpdate);
    RunPass(&BaseSystem::i_OnSystemLateUpdate);
    RunPass(&BaseSystem::i_OnSystemPostLateUpdate);
    if (IsShuttingDown()) {
        return; // the archetypes were disposed at quit; nothing more joins or leaves
    }
    // Placed after the late hooks so that entities marked during this frame are matched in the
    // same frame, and before the registration hooks so that these see settled archetypes.
    CheckEntitiesRegistrationUpdates();
    RunPass(&BaseSystem::i_UpdateEntitiesRegistration);
}

void EcsWorld::OnApplicationQuit() {
    // Goes first because it raises the shut-down flag: from here Available and BaseSystem::World
    // give null, so code run by the disposal below cannot reach the world through them.
    Singleton<EcsWorld>::OnApplicationQuit();
    for (auto& [key, archetype] : _existingArchetypes) {
        // Disposed but left in the map, so references handed out by GetArchetype still point to
        // existing objects.
        archetype->Dispose();
    }
    // Entities switched off from now on cannot reach the world to unregister.
    _registeredEntities.Clear();
}

} // namespace wf
