// Frame time as the game sees it: scaled, unscaled and fixed deltas, the time scale, the frame
// count, the target frame rate, the run-in-background switch and the real-time clock.
//
// One clock for the whole run, advanced by the frame loop and reset by the run's RunState. Headless, the
// real-time clock is simulated (it moves with the frames), so every time-out is deterministic.
#pragma once

#include "platform/loop/TimeScaleType.h"

#include <cstdint>

namespace wf {

class Time {
public:
    static constexpr double FixedStep = 0.02;

    static float DeltaTime();         // scaled seconds of this frame (the step's, inside a physics step)
    static float UnscaledDeltaTime(); // real seconds of this frame
    static float FixedDeltaTime();    // scaled physics step
    static float FixedUnscaledDeltaTime();
    static double TimeSinceStart();         // scaled seconds since start
    static double UnscaledTimeSinceStart(); // unscaled seconds since start
    static double FixedTimeSinceStart();    // scaled seconds of physics steps run
    static double FixedUnscaledTimeSinceStart();
    // The clock of a time base (what waits and interpolations in that base count against).
    static double Clock(TimeScaleType base);
    static double RealtimeSinceStartup(); // the real-time clock
    static int64_t FrameCount();          // frames begun since start (0 in the first)
    static int64_t FixedStepCount();
    static bool InFixedStep();

    static float TimeScale();
    static void SetTimeScale(float scale);

    static int TargetFrameRate(); // -1: as fast as the backend allows
    static void SetTargetFrameRate(int fps);
    static bool RunInBackground();
    static void SetRunInBackground(bool run);

private:
    friend class Engine;
    friend class RunState; // starts every run's clock at zero
    struct State {
        double delta = 0.0, unscaledDelta = 0.0;
        double time = 0.0, unscaledTime = 0.0, fixedTime = 0.0, fixedUnscaledTime = 0.0;
        double realtime = 0.0;
        int64_t frame = 0, fixedSteps = 0;
        bool inFixed = false;
        float scale = 1.0f;
        int targetFrameRate = -1;
        bool runInBackground = true;
    };
    static State& S();
};

} // namespace wf
