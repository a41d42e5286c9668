// A box collider on a scene object.
#pragma once

#include "platform/physics2d/components/Collider2DBehaviour.h"

namespace wf {

class BoxCollider2D : public Collider2DBehaviour {
public:
    // Replaces the shape; throws std::invalid_argument for a bad size or offset.
    void SetShape(const BoxShape2D& shape);
    const BoxShape2D& Shape() const { return _shape; }

protected:
    Collider2D CreateCollider(const ColliderSettings2D& settings) override;

private:
    BoxShape2D _shape;
};

} // namespace wf
