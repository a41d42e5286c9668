#include "platform/backend/web/WebBackend.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

namespace wf {

namespace {

WebBackend* Live = nullptr; // the one backend, for the page's callbacks

// The safe-area insets in CSS pixels (top, right, bottom, left), read from the page's probe element
// whose padding is the env(safe-area-inset-*) of the phone; all 0 where the page has no probe.
// clang-format off
EM_JS(void, ReadSafeAreaInsets, (double* out), {
    const probe = document.getElementById('safe-area-probe');
    const style = probe ? getComputedStyle(probe) : null;
    const sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    for (let i = 0; i < 4; ++i) {
        HEAPF64[(out >> 3) + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
    }
});

// pagehide is the page's last word when the player leaves it (closing the tab, reloading, the phone
// dropping the page); the html5 library has no callback for it.
EM_JS(void, ListenForPageHide, (), {
    window.addEventListener('pagehide', () => Module['_wayfare_page_visibility'](0));
});
// clang-format on

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void*) {
    if (!Live) {
        return EM_FALSE;
    }
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) {
            Live->OnTouch(type, t.identifier, double(t.targetX), double(t.targetY));
        }
    }
    return EM_TRUE; // no page scroll or zoom, no mouse events made up from the touch
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void*) {
    if (Live) {
        Live->OnMouse(type, e->button, double(e->targetX), double(e->targetY));
    }
    return EM_TRUE;
}

EM_BOOL WheelCallback(int, const EmscriptenWheelEvent* e, void*) {
    if (Live) {
        Live->OnWheel(e->deltaY, e->deltaMode, double(e->mouse.targetX), double(e->mouse.targetY));
    }
    return EM_TRUE;
}

EM_BOOL KeyCallback(int, const EmscriptenKeyboardEvent* e, void*) {
    if (Live && std::strcmp(e->code, "F11") == 0) {
        Live->ToggleFullscreen();
        return EM_TRUE; // the canvas fills the screen, not the browser's whole window
    }
    if (Live) {
        Live->OnKey(e->code);
    }
    return EM_FALSE; // the browser keeps its own keys (reload, developer tools)
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (Live) {
        Live->OnVisibility(!e->hidden);
    }
    return EM_FALSE;
}

KeyCode MapKey(const char* code) {
    static constexpr struct {
        const char* Code;
        KeyCode Key;
    } Keys[] = {{"Escape", KeyCode::Escape}, {"F1", KeyCode::F1},       {"F2", KeyCode::F2},
                {"Space", KeyCode::Space},   {"Enter", KeyCode::Enter}, {"NumpadEnter", KeyCode::Enter}};
    for (const auto& k : Keys) {
        if (std::strcmp(code, k.Code) == 0) {
            return k.Key;
        }
    }
    return KeyCode::Unknown;
}

// The engine's pointer id of a mouse button (the page numbers left 0, middle 1, right 2).
int MousePointerId(int button) {
    switch (button) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 1:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// The page's own word on its visibility (pagehide, and a page that hides its game some other way).
extern "C" EMSCRIPTEN_KEEPALIVE void wayfare_page_visibility(int visible) {
    if (Live) {
        Live->OnVisibility(visible != 0);
    }
}

WebBackend::WebBackend(std::string canvasSelector) : _canvas(std::move(canvasSelector)) {}

std::unique_ptr<WebBackend> WebBackend::Create(std::string& error, std::string canvasSelector) {
    if (Live) {
        error = "the page already has a game";
        return nullptr;
    }
    std::unique_ptr<WebBackend> backend(new WebBackend(std::move(canvasSelector)));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_LOW_POWER; // a phone's battery
    const char* canvas = backend->_canvas.c_str();
    backend->_context = emscripten_webgl_create_context(canvas, &attributes);
    if (backend->_context <= 0) {
        error = fmt::format("the browser gives no WebGL 2 context on {} (code {})", backend->_canvas,
                            backend->_context);
        return nullptr;
    }
    emscripten_webgl_make_context_current(backend->_context);
    Live = backend.get();
    backend->_start = emscripten_get_now();

    backend->Listen(true);
    ListenForPageHide();

    std::vector<PlatformEvent> first;
    backend->FollowCanvasSize(first); // the first frame already has the page's size
    return backend;
}

WebBackend::~WebBackend() {
    Listen(false);
    Live = nullptr; // the pagehide listener finds no game from here on
    emscripten_webgl_destroy_context(_context);
}

void WebBackend::Listen(bool on) {
    const char* canvas = _canvas.c_str();
    const auto touch = on ? TouchCallback : nullptr;
    const auto mouse = on ? MouseCallback : nullptr;
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, touch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseleave_callback(canvas, nullptr, EM_FALSE, mouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_FALSE, on ? WheelCallback : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                    on ? KeyCallback : nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on ? VisibilityCallback : nullptr);
}

void WebBackend::PumpEvents(std::vector<PlatformEvent>& out) {
    FollowCanvasSize(out);
    out.insert(out.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

double WebBackend::RealTimeSeconds() const {
    return (emscripten_get_now() - _start) / 1000.0;
}

float WebBackend::Dpi() const {
    // A CSS pixel is a 160 dpi point on phones (the browser's device pixel ratio is Android's density).
    return 160.0f * float(emscripten_get_device_pixel_ratio());
}

glm::vec4 WebBackend::SafeArea() const {
    double insets[4] = {};
    ReadSafeAreaInsets(insets);
    const auto ratio = float(emscripten_get_device_pixel_ratio());
    const float top = float(insets[0]) * ratio, right = float(insets[1]) * ratio;
    const float bottom = float(insets[2]) * ratio, left = float(insets[3]) * ratio;
    return {left, bottom, std::max(0.0f, float(_size.x) - left - right),
            std::max(0.0f, float(_size.y) - top - bottom)};
}

void WebBackend::FollowCanvasSize(std::vector<PlatformEvent>& out) {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const glm::ivec2 size{std::max(1, int(cssWidth * ratio + 0.5)),
                          std::max(1, int(cssHeight * ratio + 0.5))};
    if (size == _size) {
        return;
    }
    emscripten_set_canvas_element_size(_canvas.c_str(), size.x, size.y);
    const bool first = _size == glm::ivec2(0);
    _size = size;
    if (!first) {
        PlatformEvent e;
        e.Type = PlatformEventType::Resize;
        e.Size = size;
        out.push_back(e);
    }
}

float WebBackend::PixelsPerPoint() const {
    return float(emscripten_get_device_pixel_ratio());
}

glm::vec2 WebBackend::ToDrawable(double cssX, double cssY) const {
    const double ratio = emscripten_get_device_pixel_ratio();
    return {float(cssX * ratio), float(_size.y) - float(cssY * ratio)};
}

int WebBackend::TouchSlot(long long identifier, bool assign) {
    for (size_t i = 0; i < _touches.size(); ++i) {
        if (_touches[i] == identifier) {
            return int(i);
        }
    }
    if (!assign) {
        return -1;
    }
    auto free = std::find(_touches.begin(), _touches.end(), -1);
    if (free == _touches.end()) {
        _touches.push_back(identifier);
        return int(_touches.size()) - 1;
    }
    *free = identifier;
    return int(free - _touches.begin());
}

void WebBackend::OnTouch(int type, long long identifier, double cssX, double cssY) {
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const int slot = TouchSlot(identifier, down);
    if (slot < 0) {
        return; // a finger that came down before the game was listening
    }
    PlatformEvent e;
    e.PointerId = 100 + slot;
    e.Position = ToDrawable(cssX, cssY);
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        e.Type = PlatformEventType::PointerDown;
        break;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
        e.Type = PlatformEventType::PointerMove;
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
        e.Type = PlatformEventType::PointerUp;
        _touches[size_t(slot)] = -1;
        break;
    default:
        e.Type = PlatformEventType::PointerCancel;
        _touches[size_t(slot)] = -1;
        break;
    }
    _pending.push_back(e);
}

void WebBackend::OnMouse(int type, int button, double cssX, double cssY) {
    PlatformEvent e;
    e.Position = ToDrawable(cssX, cssY);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
    case EMSCRIPTEN_EVENT_MOUSEUP:
        e.PointerId = MousePointerId(button);
        if (e.PointerId < 0) {
            return;
        }
        e.Type = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? PlatformEventType::PointerDown
                                                    : PlatformEventType::PointerUp;
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        e.Type = PlatformEventType::PointerMove;
        break;
    default: // the mouse left the canvas: a held button counts as let go where it left
        e.Type = PlatformEventType::PointerCancel;
        break;
    }
    _pending.push_back(e);
}

void WebBackend::OnWheel(double deltaY, unsigned long deltaMode, double cssX, double cssY) {
    // One notch of a mouse wheel is 100 pixels, 3 lines or a page in the browser's units; it is one
    // step of the engine's wheel, and scrolling up (a negative delta) zooms in.
    const double perNotch = deltaMode == DOM_DELTA_PIXEL ? 100.0 : deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    PlatformEvent e;
    e.Type = PlatformEventType::Wheel;
    e.Position = ToDrawable(cssX, cssY);
    e.WheelDelta = float(-deltaY / perNotch);
    _pending.push_back(e);
}

void WebBackend::ToggleFullscreen() {
    EmscriptenFullscreenChangeEvent state{};
    if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen) {
        emscripten_exit_fullscreen();
        return;
    }
    // The Fullscreen API on the canvas, asked from within the key's own handler (a user gesture);
    // the page's resize handling then tells the game the new size.
    const EMSCRIPTEN_RESULT result = emscripten_request_fullscreen(_canvas.c_str(), EM_TRUE);
    if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED) {
        Log::Warning(fmt::format("[WebBackend]: the browser refused fullscreen (code {})", int(result)));
    }
}

void WebBackend::OnKey(const char* code) {
    const KeyCode key = MapKey(code);
    if (key == KeyCode::Unknown) {
        return;
    }
    PlatformEvent e;
    e.Type = PlatformEventType::Key;
    e.Key = key;
    _pending.push_back(e);
}

void WebBackend::OnVisibility(bool visible) {
    if (visible == _visible) {
        return;
    }
    _visible = visible;
    if (_visibility) {
        _visibility(visible);
    }
}

} // namespace wf
