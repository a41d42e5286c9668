// An archetype: the registered entities whose mask has every required bit and no excluded bit,
// with one SubscriptionBag per member that is cleared when the member leaves.
//
// Owned by the world (one per pair of type-set objects). Members join and leave only through the
// world's matching; the signals fire after the change, so a subscriber sees the entity already in
// (or already out of the archetype with its bag already cleared).
#pragma once

#include "framework/core/DisposablesPool.h"
#include "framework/ecs/BitSet.h"
#include "framework/ecs/EcsReadOnlyList.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/SubscriptionBag.h"

#include <unordered_map>

namespace wf {

class Entity;

class EntitiesArchetype {
public:
    // Raised after an entity joined.
    Signal<Entity*> OnEntityAdded;
    // Raised after an entity left because it was unregistered (switched off).
    Signal<Entity*> OnEntityRemovedForced;
    // Raised after an entity left because its mask no longer matches.
    Signal<Entity*> OnEntityRemoved;

    // Containers start with room for `cacheSize` members (at least 1) and double when full.
    EntitiesArchetype(BitSet requiredComponentsMask, BitSet excludedComponentsMask, int cacheSize);
    EntitiesArchetype(const EntitiesArchetype&) = delete;
    EntitiesArchetype& operator=(const EntitiesArchetype&) = delete;
    ~EntitiesArchetype();

    // The members, in no particular order (removal swaps with the last member).
    const EcsReadOnlyList<Entity*>& SuitableEntities() const { return _suitableEntities; }
    // No excluded bit in `mask`, and every required bit.
    bool CheckIfSuitable(const BitSet& mask) const;
    // Appends a member, gives it a bag, raises OnEntityAdded.
    void AddEntity(Entity& entity);
    // Clears and returns the member's bag, removes it, raises OnEntityRemovedForced or OnEntityRemoved.
    void RemoveEntity(Entity& entity, bool forced);
    // Adds or removes the entity as its mask now says; a forced check (the entity is leaving the
    // world) removes a member whatever its mask.
    void CheckEntityUpdate(Entity& entity, bool forced);
    // The member's bag, or null for an entity that is not a member.
    SubscriptionBag* GetEntityDisposable(const Entity& entity) const;
    bool Contains(const Entity& entity) const { return GetEntityDisposable(entity) != nullptr; }
    // Doubles the member list, the bag pool and the capacity.
    void ExpandContainers();
    // Forgets every member (bags cleared and returned) without raising a signal (application quit).
    void Dispose();
    // Asserts the members: each listed once with an entry that holds its place and its bag, and
    // the pool's bags in use are the members' own. O(members); valid between operations, not from
    // a bag's clearing inside RemoveEntity (the leaving member's bag is still in use there).
    void CheckInvariants() const;

    const BitSet& RequiredComponentsMask() const { return _requiredComponentsMask; }
    const BitSet& ExcludedComponentsMask() const { return _excludedComponentsMask; }
    int CurrentCapacity() const { return _currentCapacity; }
    const DisposablesPool& Pool() const { return _disposablesPool; }

private:
    BitSet _requiredComponentsMask;
    BitSet _excludedComponentsMask;
    int _currentCapacity;
    EcsReadOnlyList<Entity*> _suitableEntities;
    DisposablesPool _disposablesPool;
    struct Member {
        SubscriptionBag* Bag;
        int Index; // position in _suitableEntities, so leaving needs no search
    };
    // Invariant: an entity is in _suitableEntities exactly when it has an entry here.
    std::unordered_map<const Entity*, Member> _entitiesDisposablesDict;
};

} // namespace wf
