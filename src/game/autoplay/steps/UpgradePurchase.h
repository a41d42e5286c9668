// A city upgrade's purchase: the popup's upgrade button tapped until the city's grade rose or the
// popup went (a tap beside it closes it); noted only when the grade rose.
#pragma once

#include "game/autoplay/steps/ShownPurchase.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

class CCity;

class UpgradePurchase final : public ShownPurchase {
public:
    // For the city at the grade it has now; `before` is the top panel as the popup was read.
    UpgradePurchase(CCity& city, double price, const ShownState& before);
    std::optional<bool> Answered() const override;
    void Finish(bool answered, AutoplayNotes& notes) override;

private:
    WeakRef<CCity> _city;
    int _grade;
};

} // namespace wf
