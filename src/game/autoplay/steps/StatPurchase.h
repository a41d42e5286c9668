// A stat upgrade's purchase (speed, income, exp): its button tapped until the progress it shows
// changes.
#pragma once

#include "game/autoplay/steps/ShownPurchase.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

class StepQueue;
class UIEUpgradeButton;

class StatPurchase final : public ShownPurchase {
public:
    // Plans it: popups closed, the money read, the taps on the button.
    static void Plan(StepQueue& queue, UIEUpgradeButton& button, const std::string& what, double price);

    StatPurchase(UIEUpgradeButton& button, const std::string& what, double price);
    std::optional<bool> Answered() const override;

private:
    WeakRef<UIEUpgradeButton> _button;
    std::string _progress; // as the button showed it when planned
};

} // namespace wf
