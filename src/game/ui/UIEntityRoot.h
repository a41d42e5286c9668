// The parts every UI entity template puts on its root: a rectangle covering the screen, its own
// canvas, the raycaster that lets it take taps, and the canvas group transitions fade it through.
#pragma once

namespace wf {

class SceneObject;

struct UIEntityRoot {
    // Adds the four parts to root; the entity's own behaviour goes on after them.
    static void AddTo(SceneObject& root);
};

} // namespace wf
