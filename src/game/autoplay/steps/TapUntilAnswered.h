// Taps at a spot until the screen shows the purchase answered, at most TapsPerPurchase times (a tap
// the screen did not answer: a player taps again), then lets the purchase note what came of it.
//
// One type for two steps, told apart by its phase: the money read before the first tap, and the
// look after each tap.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"
#include "game/autoplay/steps/ScreenSpot.h"
#include "game/autoplay/steps/ShownPurchase.h"

#include <memory>

namespace wf {

class TapUntilAnswered final : public AutoplayStep {
public:
    // Taps on a buy button before a purchase counts as not gone through.
    static constexpr int TapsPerPurchase = 3;

    // The taps and the looks after them; the purchase's money before is read already.
    static void Plan(StepQueue& queue, const ScreenSpot& at, std::unique_ptr<ShownPurchase> purchase,
                     int taps = TapsPerPurchase);
    // A step that reads the money the top panel shows, then the taps.
    static void PlanAfterMoneyRead(StepQueue& queue, const ScreenSpot& at,
                                   std::unique_ptr<ShownPurchase> purchase);

    StepEnd Run(StepContext& context) override;

private:
    enum class Phase { ReadMoney, Look };

    TapUntilAnswered(Phase phase, const ScreenSpot& at, std::unique_ptr<ShownPurchase> purchase, int taps);

    Phase _phase;
    ScreenSpot _at;
    std::unique_ptr<ShownPurchase> _purchase;
    int _taps; // left, this one counted
};

} // namespace wf
