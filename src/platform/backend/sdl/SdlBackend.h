// The desktop backend: one SDL2 window with an OpenGL 3.3 core context, its events turned into
// PlatformEvents, and screenshots of what it shows.
//
// Owns the window, the context and SDL's video subsystem; installs SIGINT and SIGTERM handlers
// that ask the game to quit (restored when the backend goes). Only one may exist at a time.
#pragma once

#include "platform/loop/Backend.h"
#include "platform/reactive/Signal.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace wf {
class QuitSignals;
class SdlUrlOpener;
class SdlClipboard;
} // namespace wf

namespace wf {

struct SdlBackendOptions {
    int Width = 540; // window size in screen points (portrait)
    int Height = 960;
    std::string Title = "Wayfare";
    bool Vsync = true;
    bool Hidden = false;     // no visible window (tests that only read pixels back)
    bool Fullscreen = false; // fill the display (F11 toggles it either way)
    // An OpenGL ES 3.0 context instead of desktop 3.3 core: checks that the renderer keeps to
    // what WebGL2 and phones have.
    bool Es = false;
};

class SdlBackend final : public Backend {
public:
    // Opens the window and its context, made current on this thread. Returns null with the reason
    // in error when there is no display or no OpenGL 3.3 core context; nothing is left open then.
    static std::unique_ptr<SdlBackend> Create(std::string& error, const SdlBackendOptions& options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool IsHeadless() const override { return false; }
    void PumpEvents(std::vector<PlatformEvent>& out) override;
    double RealTimeSeconds() const override;
    // Writes a requested screenshot, then swaps the buffers.
    void Present() override;
    glm::ivec2 ScreenSize() const override;
    float Dpi() const override;
    float PixelsPerPoint() const override;
    void WaitForNextFrame(double targetFrameSeconds) override;
    double SimulatedFrameSeconds() const override { return _steadyFrameSeconds; }

    // Game time moves exactly this much a frame, whatever the wall clock does, and frames are still
    // paced to it: a scripted playtest then sees the same game moment at the same frame on a slow
    // or busy machine. 0 (the default) is real time.
    void SetSteadyFrameSeconds(double seconds) { _steadyFrameSeconds = seconds > 0.0 ? seconds : 0.0; }

    // The pixels drawn so far this frame (call before Present): RGBA rows top-down, opaque.
    // Returns false when the read fails.
    bool ReadFrame(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const;
    // Writes the frame drawn so far as a PNG. Returns false (and logs) when it cannot.
    bool SaveScreenshot(const std::string& path) const;
    // Saves the next frame at Present, just before it is shown.
    void RequestScreenshot(std::string path) { _screenshotPath = std::move(path); }

    // Shows this square straight-alpha RGBA8 image (row 0 the top) as the window's icon (the title
    // bar, the task switcher). SDL copies it; the pixels may go after the call.
    void SetWindowIcon(int size, const std::uint8_t* rgba);

    bool VsyncEnabled() const { return _vsync; }
    // Fills the display, or goes back to the window it was; F11 toggles it.
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    SDL_Window* Window() const { return _window; }
    void* GlContext() const { return _context; }
    // Every SDL event as it is pumped, before it becomes a platform event: for what needs SDL's own
    // (the developer panel's keyboard and text input). Valid only during the call.
    const Signal<const SDL_Event*>& RawEvents() const { return _rawEvents; }

private:
    SdlBackend() = default;
    glm::vec2 ToDrawable(float windowX, float windowY) const;
    int FingerSlot(std::int64_t finger, bool assign);
    void CancelMouse(std::vector<PlatformEvent>& out);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _vsync = false;
    std::uint64_t _startCounter = 0;
    double _nextFrame = 0.0;
    double _steadyFrameSeconds = 0.0;
    std::uint32_t _mouseButtons = 0; // bit per pointer id 0..2 held
    glm::vec2 _mousePosition{0.0f};
    bool _minimised = false;
    std::vector<std::int64_t> _fingers; // slot -> SDL finger id, -1 when free
    std::string _screenshotPath;
    Signal<const SDL_Event*> _rawEvents;
    std::unique_ptr<QuitSignals> _quitSignals; // SIGINT and SIGTERM become Quit while the window lives
    std::unique_ptr<SdlUrlOpener> _urlOpener;  // installed as the URL opener while the window lives
    std::unique_ptr<SdlClipboard> _clipboard;  // installed as the clipboard while the window lives
};

} // namespace wf
