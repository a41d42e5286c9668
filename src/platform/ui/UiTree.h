// The UI in drawing order: every graphic of every enabled canvas, with what its canvas groups
// and its canvas make of it. Shared by drawing and raycasting so both agree on what is on top.
#pragma once

#include <vector>

namespace wf {

class Canvas;
class Graphic;

struct UiNode {
    Graphic* Target = nullptr;
    Canvas* Root = nullptr; // the root canvas it is drawn on
    float Alpha = 1.0f;     // product of the enclosing groups' alpha
    bool Hittable = false;  // its canvas has an enabled raycaster and every group blocks raycasts
};

class UiTree {
public:
    // Lays out every enabled root canvas and lists its active, enabled graphics, back to front.
    static void Collect(std::vector<UiNode>& out);
};

} // namespace wf
