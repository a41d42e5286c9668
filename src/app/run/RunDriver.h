// One thing that drives or watches a run of the program: the frame limit, scripted input, the input
// recording, the autoplayer, the frame CPU stats, the screenshot, the dumps at exit. The host makes
// the list the command line asks for once, before the first frame, and walks it:
//
//   each frame   BeforeFrame of every driver in list order (the first that says false ends the run
//                before the frame), the frame, then AfterFrame in reverse order;
//   at the end   the StopReason of the driver that ended the run, AfterRun in reverse order, the
//                host's "Wayfare stopping after N frames", then AtExit in reverse order.
//
// After-steps run in reverse so the list nests like scopes: the driver nearest the frame (the CPU
// stats, last in the list) wraps it tightest. A fault a driver meets comes back as the text for the
// log; the host says it once and the program exits with 1.
#pragma once

#include <string>

namespace wf {

class RunDriver {
public:
    virtual ~RunDriver() = default;

    // Before frame `frame` (counted from 0) runs: false ends the run, and the frame does not run.
    virtual bool BeforeFrame(long long frame) {
        (void)frame;
        return true;
    }
    virtual void AfterFrame(long long frame) { (void)frame; }
    // Why this driver ended the run when that is a fault (a script line that cannot be played);
    // empty for an end that was asked for (a frame limit) and when it did not end the run.
    virtual std::string StopReason() const { return {}; }
    // The run is over after `frames` frames, whatever ended it: the driver's last words on it and
    // its last frame (a summary, the screenshot).
    virtual void AfterRun(long long frames) { (void)frames; }
    // The game is stopping: what the driver leaves of it (a dump). The fault, empty when none.
    virtual std::string AtExit() { return {}; }
};

} // namespace wf
