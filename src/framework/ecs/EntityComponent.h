// Components: behaviours on an entity's scene object whose enabled state is the entity's mask.
//
// Derive a component as `class CCity : public EntityComponent<CCity>`; EntityComponent<> is the
// non-generic root (what an Entity lists). Put set-up in OnComponentCreation (once),
// OnComponentEnable and OnComponentDisable (each time); the platform hooks OnCreated / OnEnabled /
// OnDisabled / OnDestroyed are sealed because they carry the protocol:
//   created:   the object's Entity is found (or attached), OnComponentCreation, listed on the entity;
//   enabled:   OnComponentEnable, the type's bit set on the entity, appended to GetAllComponents();
//   disabled:  removed from GetAllComponents(), LifetimeDisposables cleared, bit cleared,
//              OnComponentDisable;
//   destroyed: unlisted from the entity.
#pragma once

#include "framework/core/MBWithLog.h"
#include "framework/ecs/EcsReadOnlyList.h"
#include "framework/ecs/EcsWorld.h"
#include "framework/ecs/Entity.h"
#include "platform/loop/RunState.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

template <> class EntityComponent<void> : public MBWithLog {
public:
    // Subscriptions for the time the component is enabled; cleared when it is disabled.
    SubscriptionBag LifetimeDisposables;

    // The entity of this component's object (null before the component is created, or once the
    // entity behaviour is gone).
    Entity* GetEntity() const { return _parentEntity.Get(); }
    // Enables the component if it is disabled (its enable handler runs if the object is active).
    void Enable() { SetEnabled(true); }
    // Disables it if it is enabled.
    void Disable() { SetEnabled(false); }

    // The component-type id of this component's concrete type.
    virtual int ComponentTypeId() const = 0;

protected:
    virtual void OnComponentCreation() {}
    virtual void OnComponentEnable() {}
    virtual void OnComponentDisable() {}

    void OnCreated() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;

private:
    // The concrete type's list of enabled components.
    virtual void AddToActiveList() = 0;
    virtual void RemoveFromActiveList() = 0;

    WeakRef<Entity> _parentEntity;
};

template <class T> class EntityComponent : public EntityComponent<> {
public:
    // T's component-type id (given on first request, fixed for the run).
    static int ID() {
        if (_id < 0) {
            _id = EcsWorld::GetEntityComponentID(std::type_index(typeid(T)));
        }
        return _id;
    }
    // Every enabled component of type T in the scene, in no particular order.
    static const EcsReadOnlyList<T*>& GetAllComponents() { return ALL_ACTIVE_COMPONENTS; }

    int ComponentTypeId() const final { return ID(); }

private:
    void AddToActiveList() final {
        // A new engine (tests) starts with no enabled components of any type.
        static const RunState::Reset reset{[] { ALL_ACTIVE_COMPONENTS.Clear(); }};
        _activeIndex = ALL_ACTIVE_COMPONENTS.Count();
        ALL_ACTIVE_COMPONENTS.Add(static_cast<T*>(this));
    }
    void RemoveFromActiveList() final {
        // The position is remembered, so switching a component off costs the same with 10 000 of
        // its type enabled; the last one moves into the hole, as Remove would do.
        int count = ALL_ACTIVE_COMPONENTS.Count();
        if (_activeIndex < 0 || _activeIndex >= count || ALL_ACTIVE_COMPONENTS[_activeIndex] != this) {
            _activeIndex = ALL_ACTIVE_COMPONENTS.GetIndex(static_cast<T*>(this));
            if (_activeIndex < 0) {
                return;
            }
        }
        T* last = ALL_ACTIVE_COMPONENTS[count - 1];
        ALL_ACTIVE_COMPONENTS.RemoveAt(_activeIndex);
        if (last != this) {
            static_cast<EntityComponent<T>*>(last)->_activeIndex = _activeIndex;
        }
        _activeIndex = -1;
    }

    int _activeIndex = -1;
    static inline int _id = -1;
    static inline EcsReadOnlyList<T*> ALL_ACTIVE_COMPONENTS{64};
};

} // namespace wf
