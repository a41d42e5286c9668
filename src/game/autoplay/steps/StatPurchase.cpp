/*
 * Buys a stat upgrade by tapping its button and comparing the progress text with the one saved at
 * planning.
 */
#include "game/autoplay/steps/StatPurchase.h"

#include "game/autoplay/steps/CloseMapPopups.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/TapUntilAnswered.h"
#include "game/ui/PIButton.h"
#include "game/ui/gameplay/UIEUpgradeButton.h"
#include "platform/ui/Text.h"

namespace wf {

void StatPurchase::Plan(StepQueue& queue, UIEUpgradeButton& button, const std::string& what, double price) {
    queue.Then<CloseMapPopups>();
    // The purchase is built now, so its progress text dates from before the first tap, while the
    // money is read later, when the queue reaches that step.
    TapUntilAnswered::PlanAfterMoneyRead(queue, ScreenSpot::UiMiddle(button.MainButton->Object()),
                                         std::make_unique<StatPurchase>(button, what, price));
}

StatPurchase::StatPurchase(UIEUpgradeButton& button, const std::string& what, double price)
    : ShownPurchase(what, price), _button(&button),
      _progress(button.ProgressText ? button.ProgressText->GetText() : "") {}

std::optional<bool> StatPurchase::Answered() const {
    const UIEUpgradeButton* button = _button.Get();
    if (!button) {
        return std::nullopt;
    }
    // Any difference counts as answered, say 3/10 turning into 4/10; the text is not parsed.
    return button->ProgressText->GetText() != _progress;
}

} // namespace wf
