// LSCarDelay: counts down the wait of every car standing at its destination and lets it go home
// when the wait is over (the car moves again from the same frame's movement step on). The wait is
// counted in scaled frame time.
#pragma once

#include "game/cars/LCCarDelay.h"
#include "platform/soa/ISoaSystem.h"
#include "platform/soa/SoaWorld.h"

#include <optional>

namespace wf {

class LSCarDelay final : public ISoaSystem {
public:
    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;

private:
    std::optional<SoaFilter<SoaInclude<LCCarDelay>>> _waiting; // built once the world is known
};

} // namespace wf
