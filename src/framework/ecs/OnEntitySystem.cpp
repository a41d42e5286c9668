#include "framework/ecs/OnEntitySystem.h"

#include "framework/ecs/EcsWorld.h"
#include "framework/ecs/EntitiesArchetype.h"
#include "framework/ecs/Entity.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

namespace {
const EcsReadOnlyList<Entity*>& NoEntities() {
    static const EcsReadOnlyList<Entity*> none(1);
    return none;
}
} // namespace

OnEntitySystem::OnEntitySystem() {
    _newlyAddedEntitiesBuffer.reserve(64);
    _newlyRemovedEntitiesBuffer.reserve(64);
}

const EcsReadOnlyList<Entity*>& OnEntitySystem::AffectedEntities() const {
    return _archetype ? _archetype->SuitableEntities() : NoEntities();
}

void OnEntitySystem::AfterSystemCreated() {
    if (_setsFilled) {
        return;
    }
    _setsFilled = true;
    for (std::type_index t : Declarations().RequiredComponents) {
        _requiredComponents.Add(t);
    }
    for (std::type_index t : AdditionalRequiredComponents()) {
        _requiredComponents.Add(t);
    }
    for (std::type_index t : Declarations().ExcludedComponents) {
        _excludedComponents.Add(t);
    }
    for (std::type_index t : AdditionalExcludedComponents()) {
        _excludedComponents.Add(t);
    }
}

void OnEntitySystem::RemoveFirst(std::vector<Entity*>& list, Entity* entity) {
    auto it = std::find(list.begin(), list.end(), entity);
    if (it != list.end()) {
        list.erase(it);
    }
}

AsyncTask<> OnEntitySystem::Initialization() {
    int epoch = EnableEpoch();
    co_await OnSystemEnable();
    EcsWorld* world = World();
    if (!IsCurrentEnable(epoch) || !world) {
        co_return;
    }
    _archetype = &world->GetArchetype(_requiredComponents, _excludedComponents);
    for (int i = 0; i < _archetype->SuitableEntities().Count(); ++i) {
        _newlyAddedEntitiesBuffer.push_back(_archetype->SuitableEntities()[i]);
    }
    LifetimeDisposables.Add(_archetype->OnEntityAdded.Subscribe(
        [this](Entity* entity) { _newlyAddedEntitiesBuffer.push_back(entity); }));
    LifetimeDisposables.Add(_archetype->OnEntityRemoved.Subscribe(
        [this](Entity* entity) { _newlyRemovedEntitiesBuffer.push_back(entity); }));
    LifetimeDisposables.Add(_archetype->OnEntityRemovedForced.Subscribe([this](Entity* entity) {
        // Whoever switched the entity off runs this: work started here is still the system's.
        AmbientToken::Scope scope(LifetimeToken());
        OnEntityUnregistered(*entity);
        RemoveFirst(_newlyAddedEntitiesBuffer, entity);
    }));
}

void OnEntitySystem::OnSystemUpdateEntitiesRegistration() {
    for (size_t i = 0; i < _newlyRemovedEntitiesBuffer.size(); ++i) {
        Entity* entity = _newlyRemovedEntitiesBuffer[i];
        OnEntityUnregistered(*entity);
        RemoveFirst(_newlyAddedEntitiesBuffer, entity);
    }
    for (size_t i = 0; i < _newlyAddedEntitiesBuffer.size(); ++i) {
        OnEntityRegistered(*_newlyAddedEntitiesBuffer[i]);
    }
    _newlyAddedEntitiesBuffer.clear();
    _newlyRemovedEntitiesBuffer.clear();
}

void OnEntitySystem::BeforeSystemDisabled() {
    // Entities waiting in the buffers may be destroyed while the system is not listening; every
    // member is reported again on the next enable anyway.
    _newlyAddedEntitiesBuffer.clear();
    _newlyRemovedEntitiesBuffer.clear();
    // What the system tied to its members ends with the enable period.
    if (_archetype && World()) {
        for (int i = 0; i < _archetype->SuitableEntities().Count(); ++i) {
            if (SubscriptionBag* bag = _archetype->GetEntityDisposable(*_archetype->SuitableEntities()[i])) {
                bag->Clear();
            }
        }
    }
}

void OnEntitySystem::AddToEntityDisposable(Entity& entity, Subscription disposable) {
    // A member's bag ends it when the entity leaves; BeforeSystemDisabled clears the members' bags,
    // so the system's lifetime bag need not hold a second handle for every tie ever made.
    SubscriptionBag* bag = _archetype ? _archetype->GetEntityDisposable(entity) : nullptr;
    if (bag && IsActiveAndEnabled()) {
        bag->Add(std::move(disposable));
    } else {
        LifetimeDisposables.Add(std::move(disposable));
    }
}

void AddToEntityDisposable(Subscription disposable, OnEntitySystem* system, Entity* entity) {
    if (!disposable.IsActive()) {
        throw std::invalid_argument("disposable");
    }
    if (!system) {
        throw std::invalid_argument("system");
    }
    if (!entity) {
        throw std::invalid_argument("entity");
    }
    system->AddToEntityDisposable(*entity, std::move(disposable));
}

} // namespace wf
