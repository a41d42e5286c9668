/*
 * Keeps three containers in step: the dense member list, the map from entity to its bag and list
 * position, and the pool that lends the bags. CheckEntityUpdate compares present membership with
 * what the mask allows and calls AddEntity or RemoveEntity, which finish their changes before
 * raising a signal. The stored position lets a member leave without a search.
 */
#include "framework/ecs/EntitiesArchetype.h"

#include "framework/ecs/Entity.h"
#include "platform/core/Assert.h"

namespace wf {

EntitiesArchetype::EntitiesArchetype(BitSet requiredComponentsMask, BitSet excludedComponentsMask,
                                     int cacheSize)
    : _requiredComponentsMask(std::move(requiredComponentsMask)),
      _excludedComponentsMask(std::move(excludedComponentsMask)), _currentCapacity(cacheSize),
      _suitableEntities(cacheSize), _disposablesPool(cacheSize) {
    _entitiesDisposablesDict.reserve(size_t(cacheSize));
}

EntitiesArchetype::~EntitiesArchetype() = default;

bool EntitiesArchetype::CheckIfSuitable(const BitSet& mask) const {
    // With required bits 0 and 2 and excluded bit 3, a mask of bits 0, 1, 2 suits, bits 0, 2, 3
    // fails here, and bit 0 alone fails the subset test.
    if (_excludedComponentsMask.IsIntersectWith(mask)) {
        return false;
    }
    return _requiredComponentsMask.IsSubsetOf(mask);
}

void EntitiesArchetype::AddEntity(Entity& entity) {
    WF_ASSERT(!Contains(entity), "an entity joins an archetype once");
    WF_ASSERT(CheckIfSuitable(entity.ComponentsBitSet), "an entity joins only an archetype its mask suits");
    if (_suitableEntities.Count() >= _suitableEntities.Capacity()) {
        ExpandContainers();
    }
    // Count() is read before the entity is appended, so it equals the position the entity is about
    // to get: with 3 members listed, the new one stores index 3.
    _entitiesDisposablesDict.emplace(&entity,
                                     Member{&_disposablesPool.GetDisposable(), _suitableEntities.Count()});
    _suitableEntities.Add(&entity);
    WF_ASSERT(_suitableEntities.Count() == int(_entitiesDisposablesDict.size()),
              "an entity is listed exactly when it has a member entry");
    OnEntityAdded.Execute(&entity);
}

void EntitiesArchetype::RemoveEntity(Entity& entity, bool forced) {
    auto it = _entitiesDisposablesDict.find(&entity);
    if (it == _entitiesDisposablesDict.end()) {
        return;
    }
    // Copied because erasing the map entry destroys the original, while its index and bag are
    // still needed below.
    Member member = it->second;
    WF_ASSERT(member.Index >= 0 && member.Index < _suitableEntities.Count() &&
                  _suitableEntities[member.Index] == &entity,
              "a member's index is its place in the member list");
    _entitiesDisposablesDict.erase(it);
    // The last member moves into the hole.
    Entity* last = _suitableEntities[_suitableEntities.Count() - 1];
    _suitableEntities.RemoveAt(member.Index);
    // With A, B, C, D listed, removing B puts D at place 1, so D's index goes from 3 to 1. If the
    // leaver was itself last, nothing moved and its entry is already erased.
    if (last != &entity) {
        auto moved = _entitiesDisposablesDict.find(last);
        WF_ASSERT(moved != _entitiesDisposablesDict.end(), "every listed entity has a member entry");
        moved->second.Index = member.Index;
    }
    WF_ASSERT(_suitableEntities.Count() == int(_entitiesDisposablesDict.size()),
              "an entity is listed exactly when it has a member entry");
    // Clearing the bag may run code that looks at this archetype; the entity is out by then.
    _disposablesPool.ReturnDisposable(*member.Bag);
    if (forced) {
        OnEntityRemovedForced.Execute(&entity);
    } else {
        OnEntityRemoved.Execute(&entity);
    }
}

void EntitiesArchetype::CheckEntityUpdate(Entity& entity, bool forced) {
    bool contained = Contains(entity);
    // A forced check can remove a member but never add one, even when the mask suits.
    bool suitable = !forced && CheckIfSuitable(entity.ComponentsBitSet);
    if (contained && !suitable) {
        RemoveEntity(entity, forced);
    } else if (!contained && suitable) {
        AddEntity(entity);
    }
}

SubscriptionBag* EntitiesArchetype::GetEntityDisposable(const Entity& entity) const {
    auto it = _entitiesDisposablesDict.find(&entity);
    return it == _entitiesDisposablesDict.end() ? nullptr : it->second.Bag;
}

void EntitiesArchetype::ExpandContainers() {
    _suitableEntities.Reserve(2 * _suitableEntities.Capacity());
    _disposablesPool.IncreaseCapacity();
    _currentCapacity *= 2;
    _entitiesDisposablesDict.reserve(size_t(_currentCapacity));
}

void EntitiesArchetype::CheckInvariants() const {
    WF_ASSERT(_suitableEntities.Count() == int(_entitiesDisposablesDict.size()),
              "an entity is listed exactly when it has a member entry");
    WF_ASSERT(_disposablesPool.UsedCount() == _entitiesDisposablesDict.size(),
              "every member holds one bag of the pool, and only members do");
    // Together with the equal counts this rules out duplicates: an entity listed twice could match
    // its single stored index at only one place.
    for (int i = 0; i < _suitableEntities.Count(); ++i) {
        auto it = _entitiesDisposablesDict.find(_suitableEntities[i]);
        WF_ASSERT(it != _entitiesDisposablesDict.end() && it->second.Index == i && it->second.Bag,
                  "a member's entry holds its bag and its place in the member list");
    }
}

void EntitiesArchetype::Dispose() {
    // Gathered before the map, which links members to bags, is emptied, and returned last, so code
    // run by a bag's clearing finds no members left.
    std::vector<SubscriptionBag*> bags;
    bags.reserve(_entitiesDisposablesDict.size());
    for (int i = 0; i < _suitableEntities.Count(); ++i) {
        bags.push_back(_entitiesDisposablesDict.find(_suitableEntities[i])->second.Bag);
    }
    _suitableEntities.Clear();
    _entitiesDisposablesDict.clear();
    for (SubscriptionBag* bag : bags) {
        _disposablesPool.ReturnDisposable(*bag);
    }
}

} // namespace wf
