/*
 * Moves the map by planning one drag at a time and then queuing itself again, so each stretch is
 * aimed from where the map really ended up.
 */
#include "game/autoplay/steps/BringIntoView.h"

#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/WaitStep.h"
#include "game/playtest/ScreenLookup.h"

#include <glm/geometric.hpp>

namespace wf {

StepEnd BringIntoView::Run(StepContext& context) {
    const glm::vec2 center = ScreenLookup::ScreenSize() * 0.5f;
    const glm::vec2 at = PlayerView::ScreenOf(_world);
    // On a screen 2000 pixels high, within 240 pixels of the centre is near enough.
    const float near = ScreenLookup::ScreenSize().y * 0.12f;
    if (glm::distance(at, center) < near || _pans >= MaxPans) {
        // Running out of pans also ends as Done: the steps behind this one still run, even if the
        // point is not centred.
        return StepEnd::Done;
    }
    // From bare map of the safe zone near the middle, a stretch of the way at a time.
    const std::optional<PanStroke> stroke = ScreenLookup::PanToward(
        at, {0.0f, ScreenLookup::ScreenSize().y * 0.3f, std::nullopt, PlayerView::BareMapSearch()});
    if (!stroke) {
        return StepEnd::Done;
    }
    PointerStep::Drag(context.Queue, ScreenSpot::Point(stroke->From), ScreenSpot::Point(stroke->To));
    context.Queue.Then<WaitStep>(2);
    // The count travels in the new step, which is what bounds the chain.
    context.Queue.Then<BringIntoView>(_world, _pans + 1);
    return StepEnd::Done;
}

} // namespace wf
