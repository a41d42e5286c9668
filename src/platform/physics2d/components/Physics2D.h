// The one 2D query world the scene's colliders live in, and queries that answer with the
// collider behaviours they hit.
//
// Every query first brings the colliders' placements and layers up to date with their objects,
// then asks the world; hits come nearest first as the world reports them.
#pragma once

#include "platform/physics2d/PhysicsWorld2D.h"

#include <cstdint>
#include <vector>

namespace wf {

class Collider2DBehaviour;

// One collider behaviour met by a cast, with the world's hit record.
struct ColliderHit2D {
    Collider2DBehaviour* Collider = nullptr;
    RaycastHit2D Hit;
};

class Physics2D {
public:
    // The shared world (made on first use, lives for the program).
    static PhysicsWorld2D& World();

    // Copies every collider behaviour's transform and layer into the world where they changed.
    static void SyncTransforms();

    // Every enabled collider on mask's layers the segment meets, nearest first.
    static std::vector<ColliderHit2D> LineCast(glm::vec2 from, glm::vec2 to, std::uint32_t mask = AllLayers);
    // Every enabled collider on mask's layers the moving circle meets, nearest first.
    static std::vector<ColliderHit2D> CircleCast(glm::vec2 origin, float radius, glm::vec2 direction,
                                                 float distance, std::uint32_t mask = AllLayers);
    // Every enabled collider on mask's layers containing the point.
    static std::vector<Collider2DBehaviour*> OverlapPoint(glm::vec2 point, std::uint32_t mask = AllLayers);

private:
    friend class Collider2DBehaviour;
    static void Register(Collider2DBehaviour& collider);
    static void Unregister(Collider2DBehaviour& collider);
    static std::vector<ColliderHit2D> ToBehaviours(const std::vector<RaycastHit2D>& hits);
};

} // namespace wf
