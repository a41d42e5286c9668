/*
 * Builds gestures out of single pointer events, one queued step each, so a tap's down and up fall
 * in different frames. The spot is resolved when the event is sent, not when it is planned.
 */
#include "game/autoplay/steps/PointerStep.h"

#include "game/autoplay/steps/Finger.h"
#include "game/autoplay/steps/StepQueue.h"
#include "platform/loop/DragPath.h"

namespace wf {

StepEnd PointerStep::Run(StepContext& context) {
    const std::optional<glm::vec2> at = _at.Place();
    if (!at) {
        // Nothing is sent for a vanished target, so a finger already down stays down until it is
        // lifted elsewhere.
        return StepEnd::Gone;
    }
    context.Hand.Send(_type, *at);
    return StepEnd::Done;
}

void PointerStep::Tap(StepQueue& queue, const ScreenSpot& at) {
    queue.Then<PointerStep>(PlatformEventType::PointerDown, at);
    queue.Then<PointerStep>(PlatformEventType::PointerUp, at);
}

void PointerStep::Slide(StepQueue& queue, const ScreenSpot& from, const ScreenSpot& to) {
    // Each move is placed when it is played: a city's spot on the screen shifts while the map eases.
    for (int i = 1; i <= DragPath::StepsPerLeg; ++i) {
        // Starts at 1 because the press has already been made at `from`.
        queue.Then<PointerStep>(PlatformEventType::PointerMove, ScreenSpot::Along(from, to, i));
    }
}

void PointerStep::Drag(StepQueue& queue, const ScreenSpot& from, const ScreenSpot& to) {
    queue.Then<PointerStep>(PlatformEventType::PointerDown, from);
    Slide(queue, from, to);
    queue.Then<PointerStep>(PlatformEventType::PointerUp, to);
}

} // namespace wf
