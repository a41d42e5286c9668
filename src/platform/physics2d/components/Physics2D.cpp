/*
 * Keeps a list of live collider behaviours beside one shared physics world. Each query walks that
 * list to push changed transforms and layers into the world, runs there, and turns the user data
 * of the results back into behaviours.
 */
#include "platform/physics2d/components/Physics2D.h"

#include "platform/core/Assert.h"
#include "platform/physics2d/components/Collider2DBehaviour.h"

namespace wf {
namespace {

std::vector<Collider2DBehaviour*>& Registered() {
    static std::vector<Collider2DBehaviour*> colliders;
    return colliders;
}

} // namespace

PhysicsWorld2D& Physics2D::World() {
    static PhysicsWorld2D world;
    return world;
}

void Physics2D::Register(Collider2DBehaviour& collider) {
    WF_ASSERT(collider._registryIndex < 0, "a collider is registered once");
    collider._registryIndex = int(Registered().size());
    Registered().push_back(&collider);
}

void Physics2D::Unregister(Collider2DBehaviour& collider) {
    auto& list = Registered();
    int i = collider._registryIndex;
    WF_ASSERT(i >= 0 && i < int(list.size()) && list[size_t(i)] == &collider,
              "unregistering a collider that is not registered");
    // The last entry fills the gap, so removal takes constant time but changes the order. Removing
    // A from [A, B, C] gives [C, B], with C's index now 0.
    list[size_t(i)] = list.back();
    list[size_t(i)]->_registryIndex = i;
    list.pop_back();
    // This must come last: when the collider is itself the final entry, the line that renumbers
    // the moved entry has just written i into it.
    collider._registryIndex = -1;
}

void Physics2D::SyncTransforms() {
    for (Collider2DBehaviour* c : Registered()) {
        c->SyncTransform();
    }
}

std::vector<ColliderHit2D> Physics2D::ToBehaviours(const std::vector<RaycastHit2D>& hits) {
    std::vector<ColliderHit2D> out;
    out.reserve(hits.size());
    for (const RaycastHit2D& h : hits) {
        // The cast relies on UserData holding a Collider2DBehaviour pointer, as OnCreated sets it;
        // a collider put into this world another way would break it.
        out.push_back({static_cast<Collider2DBehaviour*>(h.UserData), h});
    }
    return out;
}

std::vector<ColliderHit2D> Physics2D::LineCast(glm::vec2 from, glm::vec2 to, std::uint32_t mask) {
    SyncTransforms();
    return ToBehaviours(World().LineCast(from, to, mask));
}

std::vector<ColliderHit2D> Physics2D::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction,
                                                 float distance, std::uint32_t mask) {
    SyncTransforms();
    return ToBehaviours(World().CircleCast(origin, radius, direction, distance, mask));
}

std::vector<Collider2DBehaviour*> Physics2D::OverlapPoint(glm::vec2 point, std::uint32_t mask) {
    SyncTransforms();
    std::vector<Collider2DBehaviour*> out;
    for (const ColliderOverlap2D& o : World().OverlapPoint(point, mask)) {
        out.push_back(static_cast<Collider2DBehaviour*>(o.UserData));
    }
    return out;
}

} // namespace wf
