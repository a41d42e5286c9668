// One pointer event of the finger at a spot, placed when it is sent; and the taps, slides and
// drags made of them.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"
#include "game/autoplay/steps/ScreenSpot.h"
#include "platform/loop/PlatformEvent.h"

#include <utility>

namespace wf {

class PointerStep final : public AutoplayStep {
public:
    PointerStep(PlatformEventType type, ScreenSpot at) : _type(type), _at(std::move(at)) {}
    StepEnd Run(StepContext& context) override;

    // Down and up at one spot.
    static void Tap(StepQueue& queue, const ScreenSpot& at);
    // DragPath's moves of one leg, the finger kept down.
    static void Slide(StepQueue& queue, const ScreenSpot& from, const ScreenSpot& to);
    // Down, the leg's moves, up.
    static void Drag(StepQueue& queue, const ScreenSpot& from, const ScreenSpot& to);

private:
    PlatformEventType _type;
    ScreenSpot _at;
};

} // namespace wf
