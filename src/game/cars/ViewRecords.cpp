/*
 * Composes the matrix from glm's products; a point is scaled first, then rotated, then translated.
 */
#include "game/cars/ViewRecords.h"

#include <glm/gtc/matrix_transform.hpp>

namespace wf {

glm::mat4 ViewRecords::Tsr(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

} // namespace wf
