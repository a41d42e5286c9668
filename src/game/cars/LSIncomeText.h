// LSIncomeText: the car world's pass over the floating income labels: moves, sizes and fades every
// label along its life on scaled time (so a paused game holds them), and hands each back to
// MIncomeText, deleting its entity, in the frame its progress reaches 1. A label whose object was
// destroyed under it (scene unload, pool cleared) is uncounted and dropped the same way.
//
// Runs in MSimWorld's per-frame group after the car movement, so a label spawned by an arrival moves
// in the same frame. Inert until MIncomeText has registered; it resolves the manager itself, since
// MIncomeText waits on MSimWorld and MSimWorld must never wait on it. Observes the manager (made
// before MSimWorld, so it outlives this system); owns nothing. Allocates nothing per frame.
#pragma once

#include "game/cars/LCIncomeText.h"
#include "platform/soa/ISoaSystem.h"
#include "platform/soa/SoaWorld.h"

#include <optional>

namespace wf {

class MIncomeText;

class LSIncomeText final : public ISoaSystem {
public:
    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;
    // The world goes with the group: labels still alive go back to the pool and are uncounted, so a
    // new world starts with none.
    void Destroy(SoaSystemGroup& systems) override;

private:
    std::optional<SoaFilter<SoaInclude<LCIncomeText>>> _labels;
    MIncomeText* _mIncomeText = nullptr;
};

} // namespace wf
