// Closes a city's upgrade popup, when one is open, by a tap on bare map beside it: the map must be
// free before the finger acts on it.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"

namespace wf {

class CloseMapPopups final : public AutoplayStep {
public:
    StepEnd Run(StepContext& context) override;
};

} // namespace wf
