// A look at a road's price, and its purchase: the finger goes down on one city and slides to the
// other, the price popup over the target is read (and noted), then the finger is lifted there to
// build the road, or slides back to lift where it began so nothing is built. A pair that is not
// on one screen, or shows no price, is noted as out of reach.
//
// One type for the probe's three steps, told apart by its phase: the drag, the look at the price
// mid-drag, and the look at the map after a lift that builds. The cities are held by WeakRef: the drag and
// the look end the plan (Gone) once either is destroyed.
#pragma once

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/steps/AutoplayStep.h"
#include "platform/scene/LifeFlag.h"

#include <memory>

namespace wf {

class CCity;

class RoadProbe final : public AutoplayStep {
public:
    // Plans the probe: popups closed, the pair brought into view, the drag.
    static void Plan(StepQueue& queue, CCity& from, CCity& to, bool buy);

    RoadProbe(CCity& from, CCity& to, bool buy);
    StepEnd Run(StepContext& context) override;

private:
    enum class Phase { Drag, Look, Built };

    StepEnd Drag(StepContext& context);
    StepEnd Look(StepContext& context);
    StepEnd Built(StepContext& context);
    std::unique_ptr<RoadProbe> Next(Phase phase) const;

    AutoplayNotes::CityPair _key;
    WeakRef<CCity> _from;
    WeakRef<CCity> _to;
    bool _buy;
    Phase _phase = Phase::Drag;
    // Seen at the look, for the purchase.
    double _price = 0.0;
    int _roadsBefore = 0;
    ShownState _before;
};

} // namespace wf
