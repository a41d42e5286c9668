#include "platform/physics2d/components/CircleCollider2D.h"

#include "platform/physics2d/components/Physics2D.h"

namespace wf {

void CircleCollider2D::SetShape(const CircleShape2D& shape) {
    if (!Handle().IsNull()) {
        Physics2D::World().SetShape(Handle(), shape); // validates before anything is kept
    } else {
        PhysicsWorld2D probe; // the same checks for a collider not made yet
        probe.CreateCircle(shape);
    }
    _shape = shape;
}

Collider2D CircleCollider2D::CreateCollider(const ColliderSettings2D& settings) {
    return Physics2D::World().CreateCircle(_shape, settings);
}

} // namespace wf
