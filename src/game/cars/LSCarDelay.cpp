#include "game/cars/LSCarDelay.h"

#include "game/cars/LCCarDelay.h"
#include "platform/loop/Time.h"
#include "platform/soa/SoaSystemGroup.h"

namespace wf {

void LSCarDelay::Init(SoaSystemGroup& systems) {
    _waiting.emplace(systems.World().Filter<SoaInclude<LCCarDelay>>());
}

void LSCarDelay::Run(SoaSystemGroup& systems) {
    SoaWorld& world = systems.World();
    const float step = Time::DeltaTime();
    // Removing the current entity's record during the walk is allowed (SoaFilter).
    _waiting->Each([&world, step](SoaEntity car, LCCarDelay& delay) {
        delay.TimePassed += step;
        if (delay.TimePassed >= delay.Delay) {
            world.Del<LCCarDelay>(car);
        }
    });
}

} // namespace wf
