// The welcome-back popup answered: the amount it shows read, its collect button tapped, and the
// payment recorded once the popup has gone (a tap the launch's fade held back leaves it open: the
// next look taps again).
//
// One type for the two steps, told apart by its phase. The popup is held by WeakRef.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"
#include "platform/scene/LifeFlag.h"

#include <optional>

namespace wf {

class UIPWelcomeBackPopup;

class CollectOffline final : public AutoplayStep {
public:
    explicit CollectOffline(UIPWelcomeBackPopup& popup) : _popup(&popup) {}
    StepEnd Run(StepContext& context) override;

private:
    WeakRef<UIPWelcomeBackPopup> _popup;
    bool _tapped = false;
    std::optional<double> _amount;
};

} // namespace wf
