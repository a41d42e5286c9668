/*
 * Hands out the frame clock from one shared State record. Nothing here moves the time: getters
 * read what was last stored, and setters change only the scale, the target frame rate and the
 * background switch. While inFixed is set, both frame deltas give the physics step's length
 * instead.
 */
#include "platform/loop/Time.h"

namespace wf {

// Built on the first call, so even a static initialiser in another unit finds it ready.
Time::State& Time::S() {
    static State state;
    return state;
}

float Time::DeltaTime() {
    return S().inFixed ? FixedDeltaTime() : float(S().delta);
}
float Time::UnscaledDeltaTime() {
    return S().inFixed ? FixedUnscaledDeltaTime() : float(S().unscaledDelta);
}
// Physics steps come every FixedStep seconds of game time, so a slowed game steps less often in
// real time: the unscaled length of a step grows as the scale shrinks.
float Time::FixedDeltaTime() {
    return float(FixedStep);
}
float Time::FixedUnscaledDeltaTime() {
    // At scale 0.5 a step spans 0.04 real seconds. At scale 0 the quotient would be infinite, so
    // the plain 0.02 is returned.
    return S().scale > 0.0f ? float(FixedStep / S().scale) : float(FixedStep);
}
double Time::TimeSinceStart() {
    return S().time;
}
double Time::UnscaledTimeSinceStart() {
    return S().unscaledTime;
}
double Time::FixedTimeSinceStart() {
    return S().fixedTime;
}
double Time::FixedUnscaledTimeSinceStart() {
    return S().fixedUnscaledTime;
}

double Time::Clock(TimeScaleType base) {
    switch (base) {
    case TimeScaleType::NORMAL:
        return S().time;
    case TimeScaleType::UNSCALED:
        return S().unscaledTime;
    case TimeScaleType::FIXED:
        return S().fixedTime;
    case TimeScaleType::FIXED_UNSCALED:
        return S().fixedUnscaledTime;
    }
    // Reached only by a value outside the four enumerators.
    return 0.0;
}
double Time::RealtimeSinceStartup() {
    return S().realtime;
}
int64_t Time::FrameCount() {
    return S().frame;
}
int64_t Time::FixedStepCount() {
    return S().fixedSteps;
}
bool Time::InFixedStep() {
    return S().inFixed;
}
float Time::TimeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    S().scale = scale < 0.0f ? 0.0f : scale;
}
int Time::TargetFrameRate() {
    return S().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
bool Time::RunInBackground() {
    return S().runInBackground;
}
void Time::SetRunInBackground(bool run) {
    S().runInBackground = run;
}

} // namespace wf
