// Scales a root canvas to the screen: canvas units are pixels of a 1080 x 1920 portrait
// reference screen, matched half by width and half by height (geometric blend), so a layout made
// for the reference keeps its proportions on taller or wider phones.
#pragma once

#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace wf {

class CanvasScaler : public Behaviour {
public:
    glm::vec2 ReferenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height, values between blend them in log space.
    float MatchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit on a screen of that size; throws std::invalid_argument for a
    // non-positive screen or reference.
    float ScaleFactorFor(glm::vec2 screen) const;
};

} // namespace wf
