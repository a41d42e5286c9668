// The browser backend: the page's canvas with a WebGL 2 context, and the page's touch, mouse,
// wheel, key, resize and visibility events turned into PlatformEvents.
//
// Owns the WebGL context and the event callbacks it registers with the page (both end with it).
// The canvas's drawing buffer follows its size on the page times the device pixel ratio, so the
// game draws at the phone's real resolution; positions come in CSS pixels from the top-left and
// leave as the engine's drawable pixels from the bottom-left. The browser paces the frames (one per
// animation frame) and shows each one when the frame's callback returns. Only one may exist.
#pragma once

#include "platform/loop/Backend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wf {

class WebBackend final : public Backend {
public:
    // Binds to the canvas the selector names (it must be on the page) and makes a WebGL 2 context on
    // it current. Null with the reason in error when the browser gives no WebGL 2.
    static std::unique_ptr<WebBackend> Create(std::string& error, std::string canvasSelector = "#canvas");
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    bool IsHeadless() const override { return false; }
    void PumpEvents(std::vector<PlatformEvent>& out) override;
    double RealTimeSeconds() const override;
    void Present() override {} // the browser shows the canvas when the animation frame ends
    glm::ivec2 ScreenSize() const override { return _size; }
    // The page's device pixel ratio: a CSS pixel is the page's point.
    float PixelsPerPoint() const override;
    float Dpi() const override;
    glm::vec4 SafeArea() const override;
    void WaitForNextFrame(double) override {} // the next animation frame is the slot

    // Called at once (not at the next frame: a hidden page gets no frames, and a page being left
    // gets none at all) when the page is hidden (false) or shown again (true), and with false when
    // it is being left. The game saves there as it does on pause.
    void SetVisibilityHandler(std::function<void(bool visible)> handler) { _visibility = std::move(handler); }

    // The page's event callbacks feed these (public for the C callbacks only).
    void OnTouch(int type, long long identifier, double cssX, double cssY);
    void OnMouse(int type, int button, double cssX, double cssY);
    void OnWheel(double deltaY, unsigned long deltaMode, double cssX, double cssY);
    // F11: the canvas fills the screen through the Fullscreen API, or leaves it.
    void ToggleFullscreen();
    void OnKey(const char* code);
    void OnVisibility(bool visible);

private:
    explicit WebBackend(std::string canvasSelector);
    // Registers the page's event callbacks (on) or removes them.
    void Listen(bool on);
    // Sizes the drawing buffer to the canvas's size on the page; a Resize when that changed.
    void FollowCanvasSize(std::vector<PlatformEvent>& out);
    glm::vec2 ToDrawable(double cssX, double cssY) const;
    int TouchSlot(long long identifier, bool assign);

    std::string _canvas;
    int _context = 0;
    double _start = 0.0;
    glm::ivec2 _size{0};
    std::vector<PlatformEvent> _pending;
    std::vector<long long> _touches; // slot -> touch identifier, -1 when free
    bool _visible = true;
    std::function<void(bool)> _visibility;
};

} // namespace wf
