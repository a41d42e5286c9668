// The deflection of a virtual joystick: how far, from none to full, and in which direction the
// pointer pulls away from the anchor. Pure; shared by the static and the dynamic joystick.
#pragma once

#include <glm/vec2.hpp>

namespace wf {

// Zero inside the dead zone (closer than minDistance); beyond it the unit direction from anchor to
// pointer times (distance - minDistance) / (maxDistance - minDistance), clamped to [0, 1]. A
// maximum not above the minimum gives full deflection as soon as the dead zone is left.
glm::vec2 JoystickDeflection(glm::vec2 anchor, glm::vec2 pointer, float minDistance, float maxDistance);

} // namespace wf
