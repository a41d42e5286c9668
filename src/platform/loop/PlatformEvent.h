// What a backend reports each frame: window and application changes, and raw pointer input.
//
// Positions are in drawable pixels with the origin at the bottom-left corner and y up (the engine's
// screen space), whatever the window system uses.
#pragma once

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

namespace wf {

enum class PlatformEventType {
    Quit,          // window closed, SIGINT or SIGTERM
    Pause,         // Paused says whether the application went to the background (minimised)
    Focus,         // Focused says whether the window gained or lost the focus
    Resize,        // Size is the new drawable size
    PointerDown,   // a mouse button or a finger went down
    PointerMove,   // a mouse or finger moved (also with nothing pressed, for hovering)
    PointerUp,     // released
    PointerCancel, // the pointer left the window or the system took it: treat as released where it is
    Wheel,         // mouse wheel; WheelDelta > 0 zooms in
    Key,           // a key went down; KeyCode is the backend-neutral code below
};

enum class KeyCode { Unknown, Escape, F1, F2, Space, Enter };

struct PlatformEvent {
    PlatformEventType Type = PlatformEventType::Quit;
    // Pointer id: 0 for the mouse (left button), 1 right, 2 middle; touches use 100 + finger index.
    int PointerId = 0;
    glm::vec2 Position{0.0f};
    float WheelDelta = 0.0f;
    bool Paused = false;
    bool Focused = true;
    glm::ivec2 Size{0};
    KeyCode Key = KeyCode::Unknown;
};

} // namespace wf
