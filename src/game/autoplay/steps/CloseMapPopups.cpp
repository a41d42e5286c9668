/*
 * Plans a tap on bare map near the screen's centre, but only if the city popup is open when the
 * step runs. With no bare spot to tap it still ends as Done, so the popup may remain open for the
 * steps that follow.
 */
#include "game/autoplay/steps/CloseMapPopups.h"

#include "game/autoplay/OpenScreen.h"
#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/WaitStep.h"
#include "game/playtest/ScreenLookup.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"

namespace wf {

StepEnd CloseMapPopups::Run(StepContext& context) {
    if (!OpenScreen<UIPCityUpgradePopup>()) {
        return StepEnd::Done;
    }
    if (const std::optional<glm::vec2> bare = PlayerView::BareMapPoint(ScreenLookup::ScreenSize() * 0.5f)) {
        PointerStep::Tap(context.Queue, ScreenSpot::Point(*bare));
        context.Queue.Then<WaitStep>(20);
    }
    return StepEnd::Done;
}

} // namespace wf
