#include "framework/modules/input/JoystickDeflection.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace wf {

glm::vec2 JoystickDeflection(glm::vec2 anchor, glm::vec2 pointer, float minDistance, float maxDistance) {
    const glm::vec2 offset = pointer - anchor;
    const float distance = glm::length(offset);
    // A pointer on the anchor has no direction, whatever the dead zone says.
    if (distance < minDistance || distance <= 0.0f) {
        return glm::vec2(0.0f);
    }
    const float range = maxDistance - minDistance;
    const float strength = range > 0.0f ? std::clamp((distance - minDistance) / range, 0.0f, 1.0f) : 1.0f;
    return offset / distance * strength;
}

} // namespace wf
