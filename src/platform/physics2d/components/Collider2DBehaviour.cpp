/*
 * Ties one physics collider to the life of a scene object. Creation makes it disabled and
 * registers it for syncing, enabling syncs it before switching it on, and destruction unregisters
 * it before the world drops it. The last synced transform version and layer let a repeated sync
 * skip unchanged objects.
 */
#include "platform/physics2d/components/Collider2DBehaviour.h"

#include "platform/physics2d/components/Physics2D.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <glm/mat4x4.hpp>

namespace wf {

Collider2DBehaviour::~Collider2DBehaviour() {
    // Does nothing if OnDestroyed already ran, because Release leaves the handle null.
    Release();
}

Placement2D Collider2DBehaviour::PlacementFromTransform() const {
    const glm::mat4& m = GetTransform().LocalToWorld();
    glm::vec2 x{m[0][0], m[0][1]};
    glm::vec2 y{m[1][0], m[1][1]};
    Placement2D p;
    p.Position = {m[3][0], m[3][1]};
    p.Rotation = std::atan2(x.y, x.x);
    p.Scale = {glm::length(x), glm::length(y)};
    // A mirrored object (negative determinant) flips its local y.
    if (x.x * y.y - x.y * y.x < 0.0f) {
        // Example: x axis (-1, 0) and y axis (0, 1) give determinant -1, so the result is a half
        // turn with scale (1, -1), which equals the mirror in x.
        p.Scale.y = -p.Scale.y;
    }
    return p;
}

void Collider2DBehaviour::SyncTransform() {
    if (_collider.IsNull()) {
        return;
    }
    PhysicsWorld2D& world = Physics2D::World();
    unsigned version = GetTransform().Version();
    if (version != _syncedVersion) {
        _syncedVersion = version;
        world.SetPlacement(_collider, PlacementFromTransform());
    }
    int layer = Object().Layer();
    if (layer != _syncedLayer) {
        _syncedLayer = layer;
        world.SetLayer(_collider, layer);
    }
}

void Collider2DBehaviour::OnCreated() {
    ColliderSettings2D settings;
    settings.Placement = PlacementFromTransform();
    settings.Layer = Object().Layer();
    settings.Enabled = false;
    settings.UserData = this;
    _collider = CreateCollider(settings);
    // The settings already carry this pose and layer, so the first sync has nothing to copy.
    _syncedVersion = GetTransform().Version();
    _syncedLayer = settings.Layer;
    Physics2D::Register(*this);
}

void Collider2DBehaviour::OnEnabled() {
    if (!_collider.IsNull()) {
        SyncTransform();
        Physics2D::World().SetEnabled(_collider, true);
    }
}

void Collider2DBehaviour::OnDisabled() {
    if (!_collider.IsNull()) {
        Physics2D::World().SetEnabled(_collider, false);
    }
}

void Collider2DBehaviour::OnDestroyed() {
    Release();
}

void Collider2DBehaviour::Release() {
    if (_collider.IsNull()) {
        return;
    }
    Physics2D::Unregister(*this);
    Physics2D::World().Destroy(_collider);
    _collider = {};
}

} // namespace wf
