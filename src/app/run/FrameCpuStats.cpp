/*
 * Reads the calling thread's CPU clock around each frame and feeds the difference into two
 * separate tallies, which the summary reports in milliseconds.
 */
#include "app/run/FrameCpuStats.h"

#include "app/run/FirstMapFrame.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <ctime>
#include <fmt/format.h>

namespace wf {

double FrameCpuStats::ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool FrameCpuStats::BeforeFrame(long long frame) {
    (void)frame;
    _frameStart = ThreadCpuSeconds();
    return true;
}

void FrameCpuStats::AfterFrame(long long frame) {
    const double seconds = ThreadCpuSeconds() - _frameStart;
    // This comes before the start-up cut, so a slow frame 50 can be the worst here yet stay out of
    // the mean.
    if (_firstMap.ShownFrame() >= 0 && seconds > _worstAfterMap) {
        _worstAfterMap = seconds;
        _worstAfterMapFrame = frame;
    }
    // Frames count from 0: 0 to 119 are skipped and 120 is the first one counted.
    if (frame < StartUpFrames) {
        return;
    }
    ++_frames;
    _total += seconds;
    _worst = std::max(_worst, seconds);
}

void FrameCpuStats::AfterRun(long long frames) {
    (void)frames;
    Log::Info(Summary());
}

std::string FrameCpuStats::Summary() const {
    // Keeps the mean below from dividing by zero. Frame -1 in either text means that no frame was
    // timed after the map showed.
    if (_frames == 0) {
        return fmt::format("frame stats: no frame after the {} start-up frames; worst after the map "
                           "showed {:.3f} ms (frame {})",
                           StartUpFrames, 1e3 * _worstAfterMap, _worstAfterMapFrame);
    }
    return fmt::format("frame stats: {} frames after the {} start-up frames, game thread CPU per frame "
                       "mean {:.3f} ms, worst {:.3f} ms; worst after the map showed {:.3f} ms (frame {})",
                       _frames, StartUpFrames, 1e3 * _total / double(_frames), 1e3 * _worst,
                       1e3 * _worstAfterMap, _worstAfterMapFrame);
}

} // namespace wf
