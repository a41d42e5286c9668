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
    const float near = ScreenLookup::ScreenSize().y * 0.12f;
    if (glm::distance(at, center) < near || _pans >= MaxPans) {
        return StepEnd::Done;
    }
    const std::optional<glm::vec2> from = PlayerView::BareMapPoint(center);
    if (!from) {
        return StepEnd::Done;
    }
    // The map follows the finger: drag from bare map by the way to the middle, a stretch at a time.
    glm::vec2 shift = center - at;
    const float longest = ScreenLookup::ScreenSize().y * 0.3f;
    if (glm::length(shift) > longest) {
        shift *= longest / glm::length(shift);
    }
    PointerStep::Drag(context.Queue, ScreenSpot::Point(*from), ScreenSpot::Point(*from + shift));
    context.Queue.Then<WaitStep>(2);
    context.Queue.Then<BringIntoView>(_world, _pans + 1);
    return StepEnd::Done;
}

} // namespace wf
