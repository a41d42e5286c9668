// A circle collider on a scene object (cities).
#pragma once

#include "platform/physics2d/components/Collider2DBehaviour.h"

namespace wf {

class CircleCollider2D : public Collider2DBehaviour {
public:
    // Replaces the shape; throws std::invalid_argument for a bad radius or offset.
    void SetShape(const CircleShape2D& shape);
    const CircleShape2D& Shape() const { return _shape; }

protected:
    Collider2D CreateCollider(const ColliderSettings2D& settings) override;

private:
    CircleShape2D _shape;
};

} // namespace wf
