#include "game/cars/LCCarView.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace wf {

void LCCarView::SetRotation(const glm::vec3& forward) {
    // The look rotation with +z along the world's forward axis and +y along (y, -x, z) of the
    // direction of travel, built from its orthonormal basis.
    const glm::vec3 z(0.0f, 0.0f, 1.0f);
    glm::vec3 up(forward.y, -forward.x, 0.0f);
    if (glm::dot(up, up) < 1e-12f) {
        return; // no direction in the map plane: keep the last orientation
    }
    up = glm::normalize(up);
    const glm::vec3 x = glm::cross(up, z);
    Rotation = glm::quat_cast(glm::mat3(x, up, z));
}

} // namespace wf
