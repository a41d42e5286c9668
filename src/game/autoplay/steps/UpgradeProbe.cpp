/*
 * Reads a city's upgrade price from the popup that a tap on the city opens, and may go on to buy.
 * The tap phase queues the look as a copy of itself behind a wait, and the look notes the price
 * with the city's grade. Buying is handed to TapUntilAnswered, with the popup's closing queued
 * behind it.
 */
#include "game/autoplay/steps/UpgradeProbe.h"

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/OpenScreen.h"
#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/BringIntoView.h"
#include "game/autoplay/steps/CloseMapPopups.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/TapUntilAnswered.h"
#include "game/autoplay/steps/UpgradePurchase.h"
#include "game/autoplay/steps/WaitStep.h"
#include "game/map/components/CCity.h"
#include "game/playtest/ScreenLookup.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "platform/scene/Transform.h"

namespace wf {

void UpgradeProbe::Plan(StepQueue& queue, CCity& city, bool buy) {
    queue.Then<CloseMapPopups>();
    queue.Then<BringIntoView>(city.GetTransform().Position());
    queue.Then<UpgradeProbe>(city, buy);
}

StepEnd UpgradeProbe::Run(StepContext& context) {
    if (!_city) {
        return StepEnd::Gone;
    }
    return _phase == Phase::Tap ? Tap(context) : Look(context);
}

StepEnd UpgradeProbe::Tap(StepContext& context) {
    const ScreenSpot at = ScreenSpot::City(*_city.Get());
    // Run has just found the city alive, so its spot has a place to read. Outside the safe zone
    // the probe ends with no tap and no note.
    if (!PlayerView::InSafeZone(*at.Place())) {
        return StepEnd::Done;
    }
    PointerStep::Tap(context.Queue, at);
    context.Queue.Then<WaitStep>(40); // the popup's show and the camera's move to make room for it
    auto look = std::make_unique<UpgradeProbe>(*this);
    look->_phase = Phase::Look;
    context.Queue.Then(std::move(look));
    return StepEnd::Done;
}

StepEnd UpgradeProbe::Look(StepContext& context) {
    auto* popup = OpenScreen<UIPCityUpgradePopup>();
    if (!popup) {
        return StepEnd::Done;
    }
    CCity& city = *_city.Get();
    // The popup has a separate cost label for each case, so the visible button decides which one
    // is read.
    const bool enough = ScreenLookup::Shown(&popup->UpgradeButtonEnough->Object());
    const std::optional<double> price =
        PlayerView::Amount(enough ? popup->UpgradeCostLabelEnough : popup->UpgradeCostLabelNotEnough);
    if (price) {
        context.Notes.UpgradePrices[city.UniqueID] = {city.Grade.Value(), *price};
    }
    if (_buy && enough && price) {
        // The top panel is read here because Plan goes straight to the taps, without the
        // money-reading step.
        const ShownState before = PlayerView::TopPanel().value_or(ShownState{});
        TapUntilAnswered::Plan(context.Queue, ScreenSpot::UiMiddle(popup->UpgradeButtonEnough->Object()),
                               std::make_unique<UpgradePurchase>(city, *price, before));
    }
    // Queued after the taps, yet it also waits for their repeats: a look plans further taps in
    // front of whatever was queued before it ran.
    context.Queue.Then<CloseMapPopups>();
    return StepEnd::Done;
}

} // namespace wf
