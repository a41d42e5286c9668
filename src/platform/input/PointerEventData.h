// What a pointer event carries: which pointer, where it is, where it went down, what it pressed
// and what it drags.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace wf {

class SceneObject;

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll
};

struct PointerEventData {
    int PointerId = 0;
    glm::vec2 Position{0.0f};      // screen pixels, origin bottom-left
    glm::vec2 PressPosition{0.0f}; // where it went down
    glm::vec2 Delta{0.0f};         // movement since the last event of this pointer
    float ScrollDelta = 0.0f;
    glm::vec3 WorldPosition{0.0f};       // the hit point on a map collider (zero for UI hits)
    SceneObject* PointerPress = nullptr; // the object that got the down
    SceneObject* PointerDrag = nullptr;  // the object a drag began on
    SceneObject* PointerEnter = nullptr; // the object under the pointer
    bool Dragging = false;
    // On the up and end of drag of a pointer that was cancelled (it left the window, or the system
    // took it): the press ended but was not released by the player, so it is no tap.
    bool Cancelled = false;
    // Set by a handler to keep the event from handlers further down (the map behind the UI).
    mutable bool Used = false;
};

} // namespace wf
