/*
 * Sends one wheel notch per run and asks to run again while notches remain, so 3 take three
 * frames.
 */
#include "game/autoplay/steps/ZoomOut.h"

#include "platform/loop/Engine.h"

namespace wf {

StepEnd ZoomOut::Run(StepContext& context) {
    PlatformEvent wheel;
    wheel.Type = PlatformEventType::Wheel;
    wheel.Position = _at;
    wheel.WheelDelta = -1.0f;
    context.Game.InjectEvent(wheel);
    return --_left > 0 ? StepEnd::Again : StepEnd::Done;
}

} // namespace wf
