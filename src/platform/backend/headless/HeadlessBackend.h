// No window: a simulated clock that moves one frame each frame, a fixed screen, and events that
// tests or scripts inject. Everything that runs on it is deterministic.
#pragma once

#include "platform/loop/Backend.h"
#include "platform/loop/QuitSignals.h"

namespace wf {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(glm::ivec2 screen = {1080, 1920}, float dpi = 160.0f)
        : _screen(screen), _dpi(dpi) {}

    bool IsHeadless() const override { return true; }
    void PumpEvents(std::vector<PlatformEvent>& out) override;
    double RealTimeSeconds() const override { return _now; }
    void Present() override {}
    glm::ivec2 ScreenSize() const override { return _screen; }
    float Dpi() const override { return _dpi; }
    void WaitForNextFrame(double /*targetFrameSeconds*/) override { _now += _frameSeconds; }
    double SimulatedFrameSeconds() const override { return _frameSeconds; }
    // Every frame lasts this long (1/60 s unless a test asks otherwise).
    void SetFrameSeconds(double seconds) { _frameSeconds = seconds; }

    // Queues an event for the next PumpEvents.
    void Push(const PlatformEvent& e) { _pending.push_back(e); }
    // Moves the simulated real-time clock without running frames (a stalled device).
    void AdvanceClock(double seconds) { _now += seconds; }
    void SetScreenSize(glm::ivec2 size);
    // Whether the draw recorder a game makes on this backend keeps every frame's geometry and every
    // texture's pixels, so a test can compose the frame on the CPU (off: a running game keeps none).
    // Set before the game starts.
    void SetKeepsFrames(bool keep) { _keepsFrames = keep; }
    bool KeepsFrames() const override { return _keepsFrames; }

private:
    glm::ivec2 _screen;
    float _dpi;
    double _now = 0.0;
    double _frameSeconds = 1.0 / 60.0;
    bool _keepsFrames = false;
    std::vector<PlatformEvent> _pending;
    QuitSignals _quitSignals; // SIGINT and SIGTERM become Quit, so a headless run saves on the way out
};

} // namespace wf
