// LCCarView: how a car is drawn: its orientation, its last size factor and its colour family.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace wf {

struct LCCarView {
    // A turn about the map's z axis only (x and y stay 0): the car view draws that turn alone.
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float CurrentScale = 1.0f; // last value of the size curve over the trip
    int ColorIndex = 0;        // a SpriteSetColor value

    // Turns the car quad to travel along `forward` (map x right, y up): the quad's +y axis is the
    // direction of travel turned a quarter turn clockwise, its +x axis points against it, and its
    // +z axis stays the world's forward axis.
    void SetRotation(const glm::vec3& forward);
};

} // namespace wf
