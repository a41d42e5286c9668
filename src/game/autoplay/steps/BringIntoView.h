// Pans the map like a player until a map point is near the middle of the screen: a drag from bare
// map by the way there, a stretch at a time, at most MaxPans of them.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"

#include <glm/vec3.hpp>

namespace wf {

class BringIntoView final : public AutoplayStep {
public:
    static constexpr int MaxPans = 12;

    explicit BringIntoView(glm::vec3 world, int pans = 0) : _world(world), _pans(pans) {}
    StepEnd Run(StepContext& context) override;

private:
    glm::vec3 _world;
    int _pans;
};

} // namespace wf
