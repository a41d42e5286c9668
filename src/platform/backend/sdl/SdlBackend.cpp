/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into the engine's platform
 * events. Create builds the backend in steps, and the destructor undoes whichever of them were
 * reached. PumpEvents drains SDL's queue and converts mouse and finger positions to drawable
 * pixels with the origin at the bottom left, keeping the held buttons and finger slots between
 * calls. Present takes a pending screenshot before it swaps, and WaitForNextFrame paces the loop
 * against a deadline kept from one call to the next.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include "platform/art/PngWriter.h"
#include "platform/backend/sdl/SdlClipboard.h"
#include "platform/backend/sdl/SdlUrlOpener.h"
#include "platform/core/Log.h"
#include "platform/loop/QuitSignals.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <string_view>
#include <thread>

namespace wf {

namespace {

// True from the start of Create until that attempt fails or its backend is destroyed. SDL_Quit
// shuts down the whole library, so two backends must not overlap.
std::atomic<bool> Alive{false};

// The ids 0 to 2 are also bit positions in _mouseButtons, and CancelMouse and the motion case loop
// over exactly these three. A further button needs those loops widened, and its id must stay below
// 100, where finger ids begin. PumpEvents drops -1.
int MousePointerId(std::uint8_t button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Keys that map to Unknown are dropped by PumpEvents, so a key reaches the game only once it has a
// case here.
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // a phone's back key: the same as Escape
        return KeyCode::Escape;
    case SDLK_F1:
        return KeyCode::F1;
    case SDLK_F2:
        return KeyCode::F2;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    default:
        return KeyCode::Unknown;
    }
}

// Expects a position already converted to drawable pixels with y pointing up, as ToDrawable
// returns it.
PlatformEvent Pointer(PlatformEventType type, int id, glm::vec2 position) {
    PlatformEvent e;
    e.Type = type;
    e.PointerId = id;
    e.Position = position;
    return e;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(std::string& error, const SdlBackendOptions& options) {
    // The exchange claims the flag and tests it in one step, so of two simultaneous calls only one
    // goes on. The failure returns before the backend object exists must clear it by hand.
    if (Alive.exchange(true)) {
        error = "an SDL window is already open";
        return nullptr;
    }
    // Our own handlers turn SIGINT and SIGTERM into Quit; touches must not pose as the mouse (the
    // event system sees both otherwise), and a drag leaving the window must be seen leaving.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // The hints have to be set by now, because SDL decides about its own signal handlers during
    // this call.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no display available ({})", SDL_GetError());
        Alive = false;
        return nullptr;
    }
    // With no display SDL falls back to its offscreen driver. That renders fine but shows nothing,
    // so it is only taken when asked for by name (SDL_VIDEODRIVER=offscreen, for screenshots).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && std::string_view(driver) == "offscreen" &&
        (asked == nullptr || std::string_view(asked) != "offscreen")) {
        SDL_Quit();
        error = "no display available (neither DISPLAY nor WAYLAND_DISPLAY reaches a display)";
        Alive = false;
        return nullptr;
    }
    // From here on a failure just returns: destroying `backend` deletes what was created, quits
    // SDL and clears Alive.
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    // SDL reads these attributes when it creates the window and the context, so they must precede
    // both. The request is OpenGL ES 3.0 or desktop 3.3 core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.Es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil bits are asked for, so drawing straight to the window must not count on
    // either buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // With high DPI allowed, the drawable can have more pixels than the window has points;
    // ToDrawable and PixelsPerPoint bridge the two.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                   (options.Fullscreen ? Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    backend->_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.Width, options.Height, flags);
    if (backend->_window == nullptr) {
        error = fmt::format("cannot open a window ({})", SDL_GetError());
        return nullptr;
    }
    backend->_context = SDL_GL_CreateContext(backend->_window);
    if (backend->_context == nullptr) {
        error = fmt::format("cannot create an OpenGL {} context ({})", options.Es ? "ES 3.0" : "3.3 core",
                            SDL_GetError());
        return nullptr;
    }
    // The swap interval and the GL calls below act on the current context, so this has to come
    // first.
    SDL_GL_MakeCurrent(backend->_window, backend->_context);
    // Records what the driver granted, not what was asked: a refused interval leaves _vsync false,
    // and swapping is then set to immediate.
    backend->_vsync = options.Vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!backend->_vsync)
        SDL_GL_SetSwapInterval(0);
    // Zero point of RealTimeSeconds, which therefore counts from the opening of the window.
    backend->_startCounter = SDL_GetPerformanceCounter();
    backend->_quitSignals = std::make_unique<QuitSignals>();
    backend->_urlOpener = std::make_unique<SdlUrlOpener>(); // addresses go to the system's browser
    backend->_clipboard = std::make_unique<SdlClipboard>();
    QuitSignals::TakeRequest(); // a signal from before the window existed is not ours to act on
    glm::ivec2 size = backend->ScreenSize();
    Log::Info(fmt::format("[SdlBackend]: window {} x {} pixels, {}, vsync {}", size.x, size.y,
                          reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          backend->_vsync ? "on" : "off"));
    return backend;
}

// Also runs for a backend that Create gave up half-way, hence the null checks. The helpers go
// while SDL is still up, the context goes before its window, and Alive is cleared last so that no
// new Create can start during the shut-down.
SdlBackend::~SdlBackend() {
    _urlOpener.reset();
    _clipboard.reset();
    _quitSignals.reset();
    if (_context != nullptr)
        SDL_GL_DeleteContext(_context);
    if (_window != nullptr)
        SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    Alive = false;
}

// `rgba` must hold size x size pixels of four bytes without row padding: a size of 64 means 256
// bytes a row and 16384 in all. The surface only borrows them, so the caller still owns the buffer
// afterwards. A failure costs the icon and a warning, nothing more.
void SdlBackend::SetWindowIcon(int size, const std::uint8_t* rgba) {
    // SDL only reads the pixels (it copies them into the window system's icon).
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), size, size, 32,
                                                           size * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        Log::Warning(fmt::format("[SdlBackend]: no window icon ({})", SDL_GetError()));
        return;
    }
    SDL_SetWindowIcon(_window, icon);
    SDL_FreeSurface(icon);
}

// Asked of SDL on each call rather than cached, so it is right straight after a resize. The result
// is in pixels, not window points.
glm::ivec2 SdlBackend::ScreenSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

float SdlBackend::Dpi() const {
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(_window);
    // The negated comparison also catches NaN. The fallback of 160 equals the headless backend's
    // default.
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0.0f))
        return 160.0f;
    return ddpi;
}

// A drawable 1080 pixels wide in a window 540 points wide gives 2. A window reporting no width
// gives 1, which avoids the division by zero.
float SdlBackend::PixelsPerPoint() const {
    int points = 0, unused = 0;
    SDL_GetWindowSize(_window, &points, &unused);
    return points > 0 ? float(ScreenSize().x) / float(points) : 1.0f;
}

double SdlBackend::RealTimeSeconds() const {
    // The counters are subtracted as integers before the conversion, so a large absolute counter
    // value costs no precision.
    return double(SDL_GetPerformanceCounter() - _startCounter) / double(SDL_GetPerformanceFrequency());
}

// Scales window points to pixels and flips y, since SDL counts from the top. In a 540 x 960 window
// with a 1080 x 1920 drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
glm::vec2 SdlBackend::ToDrawable(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    glm::ivec2 d = ScreenSize();
    float sx = ww > 0 ? float(d.x) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(d.y) / float(wh) : 1.0f;
    return {windowX * sx, float(d.y) - windowY * sy};
}

// Maps SDL's arbitrary finger ids to small stable indices, with -1 marking a free slot. If A and B
// hold slots 0 and 1 and A lifts, the next finger takes slot 0 while B keeps 1. The list grows
// only when no slot is free.
int SdlBackend::FingerSlot(std::int64_t finger, bool assign) {
    for (std::size_t i = 0; i < _fingers.size(); ++i)
        if (_fingers[i] == finger)
            return int(i);
    // A finger that never went down here gets no slot, and PumpEvents ignores its motion or
    // release.
    if (!assign)
        return -1;
    for (std::size_t i = 0; i < _fingers.size(); ++i) {
        if (_fingers[i] == -1) {
            _fingers[i] = finger;
            return int(i);
        }
    }
    _fingers.push_back(finger);
    return int(_fingers.size() - 1);
}

// Sends a cancel for each held button at the last known position, then forgets them all. The
// release that may follow finds its bit clear and is dropped, so a pointer gets either a cancel or
// an up, not both.
void SdlBackend::CancelMouse(std::vector<PlatformEvent>& out) {
    for (int id = 0; id < 3; ++id)
        if (_mouseButtons & (1u << id))
            out.push_back(Pointer(PlatformEventType::PointerCancel, id, _mousePosition));
    _mouseButtons = 0;
}

void SdlBackend::PumpEvents(std::vector<PlatformEvent>& out) {
    bool quit = false;
    // A default-constructed event is the Quit. The flag limits it to one per call, as closing the
    // last window makes SDL send both a close event and SDL_QUIT.
    auto pushQuit = [&] {
        if (!quit)
            out.push_back(PlatformEvent{});
        quit = true;
    };
    if (QuitSignals::TakeRequest()) {
        pushQuit();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Listeners get the raw event before it is translated, including those the switch below
        // ignores.
        _rawEvents.Execute(&e);
        switch (e.type) {
        case SDL_QUIT:
            pushQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            PlatformEvent p;
            p.Type = PlatformEventType::Pause;
            p.Paused = e.type == SDL_APP_WILLENTERBACKGROUND;
            out.push_back(p);
            break;
        }
        case SDL_WINDOWEVENT: {
            PlatformEvent p;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                pushQuit();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _minimised = true;
                p.Type = PlatformEventType::Pause;
                p.Paused = true;
                out.push_back(p);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                // SDL also sends these when a window that was never minimised changes size state,
                // so the pause is lifted only if a minimise was reported before.
                if (_minimised) {
                    _minimised = false;
                    p.Type = PlatformEventType::Pause;
                    p.Paused = false;
                    out.push_back(p);
                }
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                p.Type = PlatformEventType::Focus;
                p.Focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                out.push_back(p);
                break;
            // Arrives for resizes by the user and by the program alike, fullscreen switches
            // included. The size is read again because the event carries window points, not
            // pixels.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                p.Type = PlatformEventType::Resize;
                p.Size = ScreenSize();
                out.push_back(p);
                break;
            case SDL_WINDOWEVENT_LEAVE:
                CancelMouse(out); // a drag that leaves the window ends where it left
                break;
            default:
                break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int id = MousePointerId(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || id < 0)
                break;
            _mousePosition = ToDrawable(float(e.button.x), float(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            bool held = (_mouseButtons & (1u << id)) != 0;
            if (!down && !held)
                break; // already cancelled when it left the window
            // One bit per held button: with left down (001), pressing right gives 011, and
            // releasing left then leaves 010.
            _mouseButtons = down ? (_mouseButtons | (1u << id)) : (_mouseButtons & ~(1u << id));
            out.push_back(Pointer(down ? PlatformEventType::PointerDown : PlatformEventType::PointerUp, id,
                                  _mousePosition));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            _mousePosition = ToDrawable(float(e.motion.x), float(e.motion.y));
            // With nothing held, the motion is reported as a hover of pointer 0. Otherwise each
            // held button is a pointer of its own and gets its own move.
            if (_mouseButtons == 0) {
                out.push_back(Pointer(PlatformEventType::PointerMove, 0, _mousePosition));
                break;
            }
            for (int id = 0; id < 3; ++id)
                if (_mouseButtons & (1u << id))
                    out.push_back(Pointer(PlatformEventType::PointerMove, id, _mousePosition));
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // Placed at the last position a button or motion event gave. Purely horizontal
            // scrolling has a vertical delta of 0 and is not passed on.
            PlatformEvent p = Pointer(PlatformEventType::Wheel, 0, _mousePosition);
            p.WheelDelta = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            if (p.WheelDelta != 0.0f)
                out.push_back(p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim a slot.
            int slot = FingerSlot(std::int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0)
                break;
            glm::ivec2 d = ScreenSize();
            // SDL gives touches as fractions of the window with y down: (0.25, 0.1) on 1080 x 1920
            // becomes (270, 1728).
            glm::vec2 position{e.tfinger.x * float(d.x), (1.0f - e.tfinger.y) * float(d.y)};
            PlatformEventType type = e.type == SDL_FINGERDOWN ? PlatformEventType::PointerDown
                                     : e.type == SDL_FINGERUP ? PlatformEventType::PointerUp
                                                              : PlatformEventType::PointerMove;
            // The offset of 100 keeps fingers apart from the mouse ids 0 to 2, so slot 1 is
            // pointer 101.
            out.push_back(Pointer(type, 100 + slot, position));
            // Frees the slot for a later finger; without this the list would grow with each new
            // finger id.
            if (e.type == SDL_FINGERUP)
                _fingers[std::size_t(slot)] = -1;
            break;
        }
        case SDL_KEYDOWN: {
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                SetFullscreen(!Fullscreen()); // the window's own business: the game sees the resize
                break;
            }
            KeyCode key = MapKey(e.key.keysym.sym);
            // Holding a key down gives one event, not a stream of repeats. Releases are not
            // reported at all.
            if (e.key.repeat == 0 && key != KeyCode::Unknown) {
                PlatformEvent p;
                p.Type = PlatformEventType::Key;
                p.Key = key;
                out.push_back(p);
            }
            break;
        }
        default:
            break;
        }
    }
}

// Stores no state of its own: Fullscreen reads the window's flags, so a refused switch leaves the
// answer correct.
void SdlBackend::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(_window, fullscreen ? Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u) != 0) {
        Log::Warning(fmt::format("[SdlBackend]: cannot {} fullscreen ({})", fullscreen ? "go" : "leave",
                                 SDL_GetError()));
    }
}

bool SdlBackend::Fullscreen() const {
    // The desktop flag includes SDL's plain fullscreen bit, so either kind of fullscreen counts.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::Present() {
    // The back buffer's content is undefined after the swap, so the capture has to happen before
    // it. The path is cleared whether or not saving worked, so one request makes one attempt.
    if (!_screenshotPath.empty()) {
        SaveScreenshot(_screenshotPath);
        _screenshotPath.clear();
    }
    SDL_GL_SwapWindow(_window);
}

// Sleeps until the stored deadline, then moves it one frame on. With 10 ms frames and a deadline
// of 100, a call at 94 sleeps 6 and sets 110. After a stall until 250 it does not sleep, and the
// deadline becomes 250 instead of 110. A target of zero or less means no pacing.
void SdlBackend::WaitForNextFrame(double targetFrameSeconds) {
    if (targetFrameSeconds <= 0.0)
        return;
    double now = RealTimeSeconds();
    if (_nextFrame > now)
        std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrame - now));
    // Keep to the frame grid, but start afresh after a long stall instead of racing to catch up.
    _nextFrame = std::max(_nextFrame + targetFrameSeconds, RealTimeSeconds());
    // Keeps the deadline at most one frame ahead of the clock, which bounds the next call's sleep.
    if (_nextFrame > RealTimeSeconds() + targetFrameSeconds)
        _nextFrame = RealTimeSeconds() + targetFrameSeconds;
}

// Must run with this context current and before the swap. It fills `rgba` with tightly packed
// rows, top row first, and returns false for an empty drawable or a GL error.
bool SdlBackend::ReadFrame(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const {
    size = ScreenSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    const std::size_t row = std::size_t(size.x) * 4;
    rgba.resize(row * std::size_t(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    // GL reads bottom-up; images are stored top-down. What the window showed was opaque.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in, up to the middle. With an odd height such as 3, rows 0 and 2
    // change places and row 1 stays.
    for (int y = 0; y < size.y / 2; ++y) {
        std::uint8_t* a = rgba.data() + std::size_t(y) * row;
        std::uint8_t* b = rgba.data() + std::size_t(size.y - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    // Byte 3 of each pixel is its alpha; blending may have left other values there, which would
    // make the image see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

// Both failures are logged here as well as returned, so Present can ignore the result.
bool SdlBackend::SaveScreenshot(const std::string& path) const {
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size;
    if (!ReadFrame(pixels, size)) {
        Log::Error(fmt::format("[SdlBackend]: cannot read the frame back for the screenshot {}", path));
        return false;
    }
    if (!WritePng(path, size.x, size.y, pixels.data())) {
        Log::Error(fmt::format("[SdlBackend]: cannot write the screenshot {}", path));
        return false;
    }
    Log::Info(fmt::format("[SdlBackend]: screenshot written to {}", path));
    return true;
}

} // namespace wf
