/*
 * Runs the sealed platform hooks, which call the derived class's handlers and keep the entity's
 * component list and mask in step with them.
 */
#include "framework/ecs/EntityComponent.h"

namespace wf {

void EntityComponent<>::OnCreated() {
    Entity* entity = Object().GetBehaviour<Entity>();
    if (!entity) {
        entity = &Object().AddBehaviour<Entity>();
    }
    _parentEntity = WeakRef<Entity>(entity);
    OnComponentCreation();
    // The weak reference is read after the handler, since derived code runs in between and the
    // entity may be gone.
    if (Entity* e = _parentEntity.Get()) {
        e->ListComponent(*this);
    }
}

void EntityComponent<>::OnEnabled() {
    OnComponentEnable();
    if (Entity* e = _parentEntity.Get()) {
        e->AddComponent(*this);
    }
    AddToActiveList();
}

void EntityComponent<>::OnDisabled() {
    RemoveFromActiveList();
    LifetimeDisposables.Clear();
    if (Entity* e = _parentEntity.Get()) {
        e->RemoveComponent(*this);
    }
    OnComponentDisable();
}

void EntityComponent<>::OnDestroyed() {
    if (Entity* e = _parentEntity.Get()) {
        e->UnlistComponent(*this);
    }
}

} // namespace wf
