// The autoplayer's finger: the pointer events it sends into the engine, as a player's finger would,
// and whether it is down (so a plan that ends mid-drag lifts it where it last was).
#pragma once

#include "platform/loop/PlatformEvent.h"

#include <glm/vec2.hpp>

namespace wf {

class Engine;

class Finger {
public:
    // The pointer id of its events: apart from the ones a script or a test sends.
    static constexpr int Id = 100;

    explicit Finger(Engine& engine) : _engine(engine) {}

    // Sends a pointer down, move or up at a screen point.
    void Send(PlatformEventType type, glm::vec2 at);
    // Lifts the finger where it last was, when it is down.
    void Lift();
    bool Down() const { return _down; }

private:
    Engine& _engine;
    bool _down = false;
    glm::vec2 _at{0.0f};
};

} // namespace wf
