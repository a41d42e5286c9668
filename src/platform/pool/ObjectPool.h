// An object pool: a behaviour on a scene object that hands out instances of object templates and
// takes them back for reuse.
//
// Spawning takes a kept instance of the template (one despawned earlier) or builds a new one,
// places and parents it, and only then switches it on, so its behaviours wake where they will be
// seen. Despawning switches the instance off and keeps it under the pool's own transform. The pool
// keeps no ownership of its own beyond the scene graph's: instances are ordinary scene objects
// (under the pool or under the parent they were given), and one destroyed by other code is simply
// forgotten.
//
// Placement forms: the template's own (the local pose its builder gives the root, under the pool),
// under a parent (the template's local pose there), and at a world position and rotation (under
// the pool, or under a parent).
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/LifeFlag.h"
#include "platform/scene/ObjectTemplate.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <unordered_map>
#include <vector>

namespace wf {

class SceneObject;
class Transform;

class ObjectPool : public Behaviour {
public:
    // Spawns with the template's own placement, under the pool.
    Transform& Spawn(const ObjectTemplate& tmpl);
    // Spawns under parent (null: under the pool) with the template's own local placement.
    Transform& Spawn(const ObjectTemplate& tmpl, Transform* parent);
    // Spawns at a world position and rotation, under the pool.
    Transform& Spawn(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation);
    // Spawns at a world position and rotation, under parent (null: under the pool).
    Transform& Spawn(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                     Transform* parent);

    // Switches the instance off and keeps it for the next spawn of its template. An instance this
    // pool did not spawn is adopted if it was made from a template (with a warning), else switched
    // off and left where it is (with an error); a second despawn is a warning and changes nothing.
    void Despawn(Transform& instance);

    // Builds `count` instances of the template now and keeps them switched off (warm-up).
    void Preload(const ObjectTemplate& tmpl, int count);

    // True while the instance is out of this pool (spawned and not yet despawned).
    bool IsSpawned(const Transform& instance) const;
    // Instances currently out of the pool.
    int SpawnedCount() const;
    // Instances of the template kept for reuse.
    int KeptCount(const ObjectTemplate& tmpl) const;

protected:
    void OnDestroyed() override;

private:
    struct Pose {
        glm::vec3 Position{0.0f};
        glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 Scale{1.0f};
    };
    struct Kind {
        Pose TemplatePose; // the root's local pose as its builder left it
        bool PoseKnown = false;
        std::vector<WeakRef<SceneObject>> Kept;
    };

    // Takes or builds an instance, parented to `parent` (the pool when null) and still switched off
    // for a kept one; a new one is built inside the activation batch the caller holds.
    SceneObject& Obtain(const ObjectTemplate& tmpl, Transform* parent);
    template <class Place> Transform& SpawnPlaced(const ObjectTemplate& tmpl, Transform* parent, Place place);
    Kind& KindOf(const ObjectTemplate& tmpl) { return _kinds[&tmpl]; }
    void Keep(SceneObject& object);
    static void RememberPose(Kind& kind, const SceneObject& fresh);

    std::map<const ObjectTemplate*, Kind> _kinds;
    std::unordered_map<const SceneObject*, WeakRef<SceneObject>> _spawned;
};

} // namespace wf
