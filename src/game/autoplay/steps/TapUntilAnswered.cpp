/*
 * Repeats a tap until its purchase reports an answer or the taps run out. Each round queues a tap,
 * a wait and a look, and the look either finishes or hands the purchase on to a new round with one
 * tap fewer.
 */
#include "game/autoplay/steps/TapUntilAnswered.h"

#include "game/autoplay/PlayerView.h"
#include "game/autoplay/steps/PointerStep.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/WaitStep.h"

namespace wf {

TapUntilAnswered::TapUntilAnswered(Phase phase, const ScreenSpot& at, std::unique_ptr<ShownPurchase> purchase,
                                   int taps)
    : _phase(phase), _at(at), _purchase(std::move(purchase)), _taps(taps) {}

void TapUntilAnswered::Plan(StepQueue& queue, const ScreenSpot& at, std::unique_ptr<ShownPurchase> purchase,
                            int taps) {
    PointerStep::Tap(queue, at);
    queue.Then<WaitStep>(10);
    // The constructor is private, out of make_unique's reach, hence the plain new.
    queue.Then(
        std::unique_ptr<AutoplayStep>(new TapUntilAnswered(Phase::Look, at, std::move(purchase), taps)));
}

void TapUntilAnswered::PlanAfterMoneyRead(StepQueue& queue, const ScreenSpot& at,
                                          std::unique_ptr<ShownPurchase> purchase) {
    queue.Then(std::unique_ptr<AutoplayStep>(
        new TapUntilAnswered(Phase::ReadMoney, at, std::move(purchase), TapsPerPurchase)));
}

StepEnd TapUntilAnswered::Run(StepContext& context) {
    if (_phase == Phase::ReadMoney) {
        _purchase->Before = PlayerView::TopPanel().value_or(ShownState{});
        // The purchase moves into the next step, so this one must end with Done and not run again.
        Plan(context.Queue, _at, std::move(_purchase), _taps);
        return StepEnd::Done;
    }
    const std::optional<bool> answered = _purchase->Answered();
    if (!answered) {
        return StepEnd::Gone;
    }
    // Starting from 3, the looks see 3, 2 and 1; the look at 1 finishes even when unanswered, so
    // no fourth tap follows.
    if (*answered || _taps <= 1) {
        _purchase->Finish(*answered, context.Notes);
        return StepEnd::Done;
    }
    Plan(context.Queue, _at, std::move(_purchase), _taps - 1);
    return StepEnd::Done;
}

} // namespace wf
