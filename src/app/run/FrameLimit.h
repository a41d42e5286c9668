// --frames and --seconds: the run ends before the frame that would pass either limit. An end that
// was asked for, so it gives no stop reason.
#pragma once

#include "app/run/RunDriver.h"

namespace wf {

class Backend;

class FrameLimit final : public RunDriver {
public:
    // frames < 0 and seconds < 0 are no limit. The seconds are the backend's real time from the
    // first frame on.
    FrameLimit(const Backend& backend, long long frames, double seconds)
        : _backend(backend), _frames(frames), _seconds(seconds) {}

    bool BeforeFrame(long long frame) override;

private:
    const Backend& _backend;
    long long _frames;
    double _seconds;
    double _start = 0.0;
};

} // namespace wf
