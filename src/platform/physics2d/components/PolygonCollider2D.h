// A polygon collider (concave paths, holes) on a scene object (areas).
#pragma once

#include "platform/physics2d/components/Collider2DBehaviour.h"

namespace wf {

class PolygonCollider2D : public Collider2DBehaviour {
public:
    PolygonCollider2D();

    // Replaces the paths; throws std::invalid_argument for a path the world refuses.
    void SetShape(const PolygonShape2D& shape);
    const PolygonShape2D& Shape() const { return _shape; }

protected:
    Collider2D CreateCollider(const ColliderSettings2D& settings) override;

private:
    PolygonShape2D _shape;
};

} // namespace wf
