#include "platform/physics2d/components/PolygonCollider2D.h"

#include "platform/physics2d/components/Physics2D.h"

namespace wf {

// A unit square until the owner gives the real outline: the world refuses an empty polygon.
PolygonCollider2D::PolygonCollider2D()
    : _shape{{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}} {}

void PolygonCollider2D::SetShape(const PolygonShape2D& shape) {
    if (!Handle().IsNull()) {
        Physics2D::World().SetShape(Handle(), shape);
    } else {
        PhysicsWorld2D probe;
        probe.CreatePolygon(shape);
    }
    _shape = shape;
}

Collider2D PolygonCollider2D::CreateCollider(const ColliderSettings2D& settings) {
    return Physics2D::World().CreatePolygon(_shape, settings);
}

} // namespace wf
