// The seam between the engine and what runs it: a window system or nothing at all.
//
// The frame loop asks the backend for events, for the real time and for the screen; everything
// else (drawing, sound) has its own interfaces. Game code never sees the backend.
#pragma once

#include "platform/loop/PlatformEvent.h"

#include <glm/vec4.hpp>
#include <vector>

namespace wf {

class Backend {
public:
    virtual ~Backend() = default;

    // True when there is no window (tests, benchmarks, scripted playtests).
    virtual bool IsHeadless() const = 0;
    // Appends what happened since the last call.
    virtual void PumpEvents(std::vector<PlatformEvent>& out) = 0;
    // Monotonic seconds since the backend started. Headless: simulated, advanced by the frame loop.
    virtual double RealTimeSeconds() const = 0;
    // Called once per frame after drawing: show the frame.
    virtual void Present() = 0;
    // Drawable size in pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // Drawable pixels per window point (2 on a high-density display; 1 headless).
    virtual float PixelsPerPoint() const { return 1.0f; }
    // Dots per inch of the screen (160 when unknown).
    virtual float Dpi() const = 0;
    // The device's safe area in pixels (x, y from bottom-left, width, height); the whole screen on desktop.
    virtual glm::vec4 SafeArea() const {
        glm::ivec2 s = ScreenSize();
        return {0.0f, 0.0f, float(s.x), float(s.y)};
    }
    // The length of every frame on a simulated clock (headless), 0 for real time.
    virtual double SimulatedFrameSeconds() const { return 0.0; }
    // Whether a draw recorder made for this backend keeps every frame's geometry and every texture's
    // pixels, so a test can compose the frame on the CPU (only a headless backend a test set so).
    virtual bool KeepsFrames() const { return false; }
    // Headless backends advance their simulated clock here; windowed ones wait for the frame's slot.
    // targetFrameSeconds <= 0 means as fast as possible.
    virtual void WaitForNextFrame(double targetFrameSeconds) = 0;
};

} // namespace wf
