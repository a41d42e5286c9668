/*
 * Wraps each pointer event in the finger's own id and remembers the last position and whether it
 * is down, so Lift can release a drag without being told where.
 */
#include "game/autoplay/steps/Finger.h"

#include "platform/loop/Engine.h"

namespace wf {

void Finger::Send(PlatformEventType type, glm::vec2 at) {
    PlatformEvent e;
    e.Type = type;
    e.PointerId = Id;
    e.Position = at;
    _engine.InjectEvent(e);
    _at = at;
    if (type == PlatformEventType::PointerDown) {
        _down = true;
    } else if (type == PlatformEventType::PointerUp) {
        _down = false;
    }
}

void Finger::Lift() {
    // Without this check an idle finger would send an up with no matching down.
    if (_down) {
        Send(PlatformEventType::PointerUp, _at);
    }
}

} // namespace wf
