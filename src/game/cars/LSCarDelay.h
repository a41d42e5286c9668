// LSCarDelay: counts down the wait of every car standing at its destination and lets it go home
// when the wait is over (the car moves again from the same frame's movement step on).
#pragma once

#include "platform/soa/SoaSystem.h"

namespace wf {

class LSCarDelay final : public ISoaSystem {
public:
    void Run(SoaSystemGroup& systems) override;
};

} // namespace wf
