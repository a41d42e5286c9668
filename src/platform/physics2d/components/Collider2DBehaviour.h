// The base of the collider behaviours: owns one collider in the shared Physics2D world and keeps
// it in line with the scene object.
//
// The collider exists from OnCreated to OnDestroyed. Its placement follows the object's world
// transform (x, y, rotation about z, scale), its layer the object's layer and its enabled flag
// IsActiveAndEnabled(); the placement and layer are brought up to date before every Physics2D
// query, so a query right after a move sees the move. Its UserData is the behaviour itself.
#pragma once

#include "platform/physics2d/Collider2D.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class Collider2DBehaviour : public Behaviour {
public:
    ~Collider2DBehaviour() override;

    // The collider in Physics2D::World(); null before OnCreated and after OnDestroyed.
    Collider2D Handle() const { return _collider; }

    // Copies the object's placement and layer into the collider when they changed.
    void SyncTransform();
    // The placement the object's transform gives right now.
    Placement2D PlacementFromTransform() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Makes the collider for the current shape (disabled; OnEnabled switches it on).
    virtual Collider2D CreateCollider(const ColliderSettings2D& settings) = 0;

private:
    void Release();

    Collider2D _collider;
    unsigned _syncedVersion = 0;
    int _syncedLayer = -1;
    int _registryIndex = -1;

    friend class Physics2D;
};

} // namespace wf
