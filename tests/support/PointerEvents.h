// Pushing pointer events into a headless backend, as a finger or mouse would send them.
#pragma once

#include "platform/backend/headless/HeadlessBackend.h"

#include <glm/vec2.hpp>

namespace wf::test {

// Queues one pointer event at a screen point; the next frame handles it.
inline void PushPointer(HeadlessBackend& backend, PlatformEventType type, int pointerId, glm::vec2 screen,
                        float wheel = 0.0f) {
    PlatformEvent e;
    e.Type = type;
    e.PointerId = pointerId;
    e.Position = screen;
    e.WheelDelta = wheel;
    backend.Push(e);
}

} // namespace wf::test
