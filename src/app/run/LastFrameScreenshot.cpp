/*
 * Requests the picture before the last frame of the limit, or after the run with one extra frame.
 */
#include "app/run/LastFrameScreenshot.h"

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace wf {

bool LastFrameScreenshot::BeforeFrame(long long frame) {
    // Frames count from 0, so a limit of 10 makes the request before frame 9.
    if (_window && _frames >= 0 && frame + 1 == _frames) {
        _window->RequestScreenshot(_path);
        _requested = true;
    }
    return true;
}

void LastFrameScreenshot::AfterRun(long long frames) {
    (void)frames;
    if (_requested) {
        return;
    }
    if (_window) {
        _window->RequestScreenshot(_path);
        _engine.RunFrame();
    } else {
        Log::Warning("No screenshot in headless mode: there is nothing drawn to read back");
    }
}

} // namespace wf
