/*
 * Routes every spawn and despawn to an object pool: the main one through Main(), or the one the
 * caller passes in. Despawning goes through a single overload that parents the object to the
 * pool's transform before handing it back. At start, a coroutine spawns the listed templates
 * through the same path, lets a frame pass and returns those still out. SetPools must come first,
 * because both Main() and the coroutine depend on the main pool pointer.
 */
#include "game/app/pools/MPool.h"

#include "platform/async/Awaiters.h"
#include "platform/core/Assert.h"
#include "platform/scene/SceneObject.h"

namespace wf {

void MPool::SetPools(ObjectPool* mainPool, ObjectPool* roadsPool, ObjectPool* incomeTextPool) {
    _mainPool = mainPool;
    _roadsPool = roadsPool;
    _incomeTextPool = incomeTextPool;
}

AsyncTask<> MPool::ManagerInitialization() {
    if (!_mainPool) {
        LogError("SpawnPool not stated!");
        LogError("Initialization failed!");
        AbortRegistration();
        co_return;
    }
    co_await NextFrame();
    // Far outside the map, so the warm-up is never seen.
    std::vector<WeakRef<SceneObject>> warmed;
    // Null entries are skipped. The spawned objects are held by weak reference because the
    // coroutine suspends below, and an effect may be gone by the time it resumes.
    for (const ObjectTemplate* fx : _fxsToPrePlay) {
        if (fx) {
            warmed.emplace_back(&Spawn(*fx, glm::vec3(1000.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)).Object());
        }
    }
    co_await NextFrame();
    for (const auto& ref : warmed) {
        if (SceneObject* obj = ref.Get(); obj && _mainPool->IsSpawned(obj->GetTransform())) {
            Despawn(*obj); // an effect that returned itself in the meantime is not returned twice
        }
    }
}

ObjectPool& MPool::Main() const {
    // The overloads that take a pool do not pass through here, so they need no main pool.
    WF_ASSERT(_mainPool, "MPool used without a main pool");
    return *_mainPool;
}

Transform& MPool::Spawn(const ObjectTemplate& target) {
    return Main().Spawn(target);
}

Transform& MPool::Spawn(const ObjectTemplate& target, Transform& parent) {
    return Main().Spawn(target, &parent);
}

Transform& MPool::Spawn(const ObjectTemplate& target, const glm::vec3& position, const glm::quat& rotation) {
    return Main().Spawn(target, position, rotation);
}

Transform& MPool::Spawn(const ObjectTemplate& target, const glm::vec3& position, const glm::quat& rotation,
                        Transform& parent) {
    return Main().Spawn(target, position, rotation, &parent);
}

Transform& MPool::Spawn(const ObjectTemplate& target, Transform& parent, const glm::vec3& localPosition,
                        const glm::quat& localRotation) {
    Transform& t = Main().Spawn(target);
    // Parent first: the local position and rotation set next are then relative to the new parent,
    // and replace whatever values the parenting left.
    t.SetParent(&parent, true);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    return t;
}

Transform& MPool::Spawn(const ObjectTemplate& target, ObjectPool& pool) {
    return pool.Spawn(target);
}

void MPool::Despawn(SceneObject& target, ObjectPool& pool) {
    target.GetTransform().SetParent(&pool.GetTransform(), true);
    pool.Despawn(target.GetTransform());
}

void MPool::Despawn(Behaviour& target, ObjectPool& pool) {
    Despawn(target.Object(), pool);
}
void MPool::Despawn(Behaviour& target) {
    Despawn(target.Object(), Main());
}
void MPool::Despawn(SceneObject& target) {
    Despawn(target, Main());
}

} // namespace wf
