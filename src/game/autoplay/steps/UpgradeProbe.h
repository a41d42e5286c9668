// A look at a city's upgrade price, and its purchase: a tap on the city opens its popup, the price
// is read (and noted) for the grade the city has, then the upgrade button is tapped when it is to
// be bought and the money covers it; the popup is closed after.
//
// One type for the probe's two steps, told apart by its phase: the tap on the city and the look at
// its popup. The city is held by WeakRef: either step ends the plan (Gone) once it is destroyed.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

class CCity;

class UpgradeProbe final : public AutoplayStep {
public:
    // Plans the probe: popups closed, the city brought into view, the tap on it.
    static void Plan(StepQueue& queue, CCity& city, bool buy);

    UpgradeProbe(CCity& city, bool buy) : _city(&city), _buy(buy) {}
    StepEnd Run(StepContext& context) override;

private:
    enum class Phase { Tap, Look };

    StepEnd Tap(StepContext& context);
    StepEnd Look(StepContext& context);

    WeakRef<CCity> _city;
    bool _buy;
    Phase _phase = Phase::Tap;
};

} // namespace wf
