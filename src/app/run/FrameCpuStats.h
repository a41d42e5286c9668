// --frame-stats: the CPU time the game thread spends on each frame (waiting for the display costs
// none), from the frame after the start-up ones on: loading, the first paint and the launch's camera
// move would otherwise be the worst frame of every run. Apart, the worst frame after the first that
// shows the map: what a player sees stutter, start-up frames included. The figures go to the log at
// the end. Last in the host's list, so it times the frame alone and not the other drivers' steps;
// its after-frame step runs before FirstMapFrame's, so a frame counts once the map showed in an
// earlier one.
#pragma once

#include "app/run/RunDriver.h"

#include <string>

namespace wf {

class FirstMapFrame;

class FrameCpuStats final : public RunDriver {
public:
    static constexpr long long StartUpFrames = 120;

    explicit FrameCpuStats(const FirstMapFrame& firstMap) : _firstMap(firstMap) {}

    bool BeforeFrame(long long frame) override;
    void AfterFrame(long long frame) override;
    void AfterRun(long long frames) override;

    std::string Summary() const;

private:
    static double ThreadCpuSeconds();

    const FirstMapFrame& _firstMap;
    double _frameStart = 0.0;
    long long _frames = 0;
    double _total = 0.0;
    double _worst = 0.0;
    double _worstAfterMap = 0.0;
    long long _worstAfterMapFrame = -1;
};

} // namespace wf
