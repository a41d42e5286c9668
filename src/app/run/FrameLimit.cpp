/*
 * Whichever limit is reached first ends the run: with 3 frames, 0 to 2 run and 3 is refused.
 */
#include "app/run/FrameLimit.h"

#include "platform/loop/Backend.h"

namespace wf {

bool FrameLimit::BeforeFrame(long long frame) {
    const double now = _backend.RealTimeSeconds();
    if (frame == 0) {
        _start = now;
    }
    if (_frames >= 0 && frame >= _frames) {
        return false;
    }
    return !(_seconds >= 0.0 && now - _start >= _seconds);
}

} // namespace wf
