// --autoplay: the autoplayer looks and acts before each frame (it asks the engine to quit itself,
// after a reset when told to) and sums up what it did when the run is over.
#pragma once

#include "app/run/RunDriver.h"
#include "game/autoplay/Autoplayer.h"

#include <memory>

namespace wf {

class AutoplayRun final : public RunDriver {
public:
    // The autoplayer comes started (its record open, its sessions set).
    explicit AutoplayRun(std::unique_ptr<Autoplayer> autoplayer) : _autoplayer(std::move(autoplayer)) {}

    bool BeforeFrame(long long frame) override;
    void AfterRun(long long frames) override;

private:
    std::unique_ptr<Autoplayer> _autoplayer;
};

} // namespace wf
