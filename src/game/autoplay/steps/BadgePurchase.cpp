/*
 * Queues the preparations for a tap on a map badge and then judges the tap by whether the badge's
 * look is still drawn. The order matters: an open popup could cover the badge, and the badge has
 * to be in view before it is touched.
 */
#include "game/autoplay/steps/BadgePurchase.h"

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/steps/BringIntoView.h"
#include "game/autoplay/steps/CloseMapPopups.h"
#include "game/autoplay/steps/StepQueue.h"
#include "game/autoplay/steps/TapUntilAnswered.h"
#include "game/playtest/ScreenLookup.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace wf {

void BadgePurchase::Plan(StepQueue& queue, SceneObject& button, SceneObject& look, const std::string& what,
                         double price) {
    queue.Then<CloseMapPopups>();
    queue.Then<BringIntoView>(button.GetTransform().Position());
    TapUntilAnswered::PlanAfterMoneyRead(queue, ScreenSpot::OnMap(button),
                                         std::make_unique<BadgePurchase>(look, what, price));
}

BadgePurchase::BadgePurchase(SceneObject& look, const std::string& what, double price)
    : ShownPurchase(what, price), _look(&look) {}

std::optional<bool> BadgePurchase::Answered() const {
    if (!_look) {
        // A destroyed look gives neither yes nor no, since its disappearance doesn't prove the
        // purchase.
        return std::nullopt;
    }
    return !ScreenLookup::Shown(_look.Get());
}

void BadgePurchase::Finish(bool answered, AutoplayNotes& notes) {
    if (answered) {
        // A failed purchase opened nothing, so the blocked pairs stay noted.
        notes.BlockedRoads.clear();
    }
    ShownPurchase::Finish(answered, notes);
}

} // namespace wf
