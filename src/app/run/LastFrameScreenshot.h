// --screenshot: the window saves the run's last frame as a PNG. With --frames it is the last frame
// of the limit; a run that ends otherwise (quit, a script that stopped, --seconds) draws one more
// frame to save. Headless there is nothing drawn to read back, which the log says at the end.
#pragma once

#include "app/run/RunDriver.h"

#include <string>

namespace wf {

class Engine;
class SdlBackend;

class LastFrameScreenshot final : public RunDriver {
public:
    // window: null when headless. frames: the run's frame limit, < 0 for none.
    LastFrameScreenshot(Engine& engine, SdlBackend* window, std::string path, long long frames)
        : _engine(engine), _window(window), _path(std::move(path)), _frames(frames) {}

    bool BeforeFrame(long long frame) override;
    void AfterRun(long long frames) override;

private:
    Engine& _engine;
    SdlBackend* _window;
    std::string _path;
    long long _frames;
    bool _requested = false;
};

} // namespace wf
