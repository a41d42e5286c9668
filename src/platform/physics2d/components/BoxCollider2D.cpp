/*
 * Puts a box shape into the physics world, checking a new one before storing it.
 */
#include "platform/physics2d/components/BoxCollider2D.h"

#include "platform/physics2d/components/Physics2D.h"

namespace wf {

void BoxCollider2D::SetShape(const BoxShape2D& shape) {
    if (!Handle().IsNull()) {
        Physics2D::World().SetShape(Handle(), shape);
    } else {
        PhysicsWorld2D probe;
        // A throwaway world checks the shape, so a refused one leaves _shape unchanged.
        probe.CreateBox(shape);
    }
    _shape = shape;
}

Collider2D BoxCollider2D::CreateCollider(const ColliderSettings2D& settings) {
    return Physics2D::World().CreateBox(_shape, settings);
}

} // namespace wf
