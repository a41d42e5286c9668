/*
 * Runs in two phases: the first reads the amount, queues the tap and a wait, and hands the amount
 * to a second step of the same type, which does the recording.
 */
#include "game/autoplay/steps/CollectOffline.h"

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/OpenScreen.h"
#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/WaitStep.h"
#include "game/ui/PIButton.h"
#include "game/ui/offline/UIPWelcomeBackPopup.h"
#include "platform/core/Log.h"
#include "platform/loop/Time.h"

#include <fmt/format.h>

namespace wf {

StepEnd CollectOffline::Run(StepContext& context) {
    if (!_tapped) {
        UIPWelcomeBackPopup* popup = _popup.Get();
        if (!popup) {
            return StepEnd::Gone;
        }
        auto collected = std::make_unique<CollectOffline>(*popup);
        collected->_tapped = true;
        // Read before the tap, because the label can't be relied on once the popup closes.
        collected->_amount = PlayerView::Amount(popup->AmountText);
        PointerStep::Tap(context.Queue, ScreenSpot::UiMiddle(popup->CollectButton->Object()));
        context.Queue.Then<WaitStep>(30);
        context.Queue.Then(std::move(collected));
        return StepEnd::Done;
    }
    const std::optional<ShownState> shown = PlayerView::TopPanel();
    // A popup still open means the payment was not taken yet; recording it now would count it
    // again after the next tap.
    if (OpenScreen<UIPWelcomeBackPopup>() || !_amount || !shown) {
        return StepEnd::Done;
    }
    const double now = Time::TimeSinceStart();
    context.Notes.Record.Offline(now, *shown, *_amount);
    Log::Info(fmt::format("Autoplay: collected {} earned while away at {:.0f} s", *_amount, now));
    return StepEnd::Done;
}

} // namespace wf
