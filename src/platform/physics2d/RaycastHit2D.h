// What the 2D queries report: one record per collider hit by a cast, or per collider found by an
// overlap test. Plain copies: a hit stays readable after its collider is destroyed (its handle then
// reads as stale in the world).
#pragma once

#include "platform/physics2d/Collider2D.h"

namespace wf {

// One collider met by a line cast or circle cast, at its first contact along the cast.
struct RaycastHit2D {
    Collider2D Collider;
    void* UserData = nullptr;
    // The contact point on the collider's surface; the cast's start for hits at distance 0.
    glm::vec2 Point{0.0f};
    // Unit surface normal at Point, facing the cast; minus the cast direction for hits at distance 0
    // (zero when the cast has no direction).
    glm::vec2 Normal{0.0f};
    // Where the cast's centre was at contact (equal to Point for a line cast).
    glm::vec2 Centroid{0.0f};
    // Distance travelled from the start; 0 for colliders the cast started in.
    float Distance = 0.0f;
    // Distance divided by the cast's length (0 when the length is 0).
    float Fraction = 0.0f;
};

// One collider found by OverlapPoint or OverlapCircle.
struct ColliderOverlap2D {
    Collider2D Collider;
    void* UserData = nullptr;
};

} // namespace wf
