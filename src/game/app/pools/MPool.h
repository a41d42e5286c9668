// MPool: the manager of the game's object pools (effects and miscellany, roads, income labels),
// with spawn and despawn shortcuts and a warm-up of effect templates at start.
//
// Observes its pools (scene objects set up by the scene builder). An instance must go back to the
// pool it came from: roads to RoadsPool, income labels to IncomeTextPool, everything else to
// MainPool. Without a main pool the manager reports it and never registers.
#pragma once

#include "framework/core/Manager.h"
#include "platform/pool/ObjectPool.h"

#include <vector>

namespace wf {

class MPool : public Manager<MPool> {
public:
    // Scene set-up, before the manager is enabled.
    void SetPools(ObjectPool* mainPool, ObjectPool* roadsPool, ObjectPool* incomeTextPool);
    // Effects spawned once at start (far out of sight) and returned, so their first real use is cheap.
    void SetFxsToPrePlay(std::vector<const ObjectTemplate*> templates) {
        _fxsToPrePlay = std::move(templates);
    }

    ObjectPool* MainPool() const { return _mainPool; }
    ObjectPool* RoadsPool() const { return _roadsPool; }
    ObjectPool* IncomeTextPool() const { return _incomeTextPool; }

    // From the main pool: the template's own placement; under a parent; at a world position and
    // rotation; at a world position and rotation under a parent.
    Transform& Spawn(const ObjectTemplate& target);
    Transform& Spawn(const ObjectTemplate& target, Transform& parent);
    Transform& Spawn(const ObjectTemplate& target, const glm::vec3& position, const glm::quat& rotation);
    Transform& Spawn(const ObjectTemplate& target, const glm::vec3& position, const glm::quat& rotation,
                     Transform& parent);
    // From the main pool, spawned plainly, then parented, then given the local position and rotation.
    Transform& Spawn(const ObjectTemplate& target, Transform& parent, const glm::vec3& localPosition,
                     const glm::quat& localRotation);
    // From the given pool, with the template's own placement.
    Transform& Spawn(const ObjectTemplate& target, ObjectPool& pool);

    // Moves the target's object under the pool's transform, then returns it to that pool (the main
    // pool when none is given).
    void Despawn(Behaviour& target, ObjectPool& pool);
    void Despawn(Behaviour& target);
    void Despawn(SceneObject& target, ObjectPool& pool);
    void Despawn(SceneObject& target);

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    ObjectPool& Main() const;

    ObjectPool* _mainPool = nullptr;
    ObjectPool* _roadsPool = nullptr;
    ObjectPool* _incomeTextPool = nullptr;
    std::vector<const ObjectTemplate*> _fxsToPrePlay;
};

} // namespace wf
