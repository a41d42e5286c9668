// Zooms the map out by mouse-wheel notches at a spot of bare map, one a frame: a wider view needs
// fewer pans between the things to touch.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"

#include <glm/vec2.hpp>

namespace wf {

class ZoomOut final : public AutoplayStep {
public:
    ZoomOut(glm::vec2 at, int notches) : _at(at), _left(notches) {}
    StepEnd Run(StepContext& context) override;

private:
    glm::vec2 _at;
    int _left;
};

} // namespace wf
