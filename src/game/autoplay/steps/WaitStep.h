// Frames the finger rests: an animation's time, the map easing after a pan.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"

namespace wf {

class WaitStep final : public AutoplayStep {
public:
    // Done on the frame after `frames` frames of rest.
    explicit WaitStep(int frames) : _left(frames) {}
    StepEnd Run(StepContext&) override { return --_left < 0 ? StepEnd::Done : StepEnd::Again; }

private:
    int _left;
};

} // namespace wf
