// The part of the developer panel that depends on where it runs: where its frame's size, time and
// keyboard come from, and how its finished frame is drawn. The SDL window has one
// (platform/backend/sdl/SdlDevPanelDriver); without a window HeadlessDevPanelDriver lays the panel
// out and draws nothing, so scripted runs and tests see the same panel under the same input.
#pragma once

#include <glm/ext/vector_int2.hpp>

struct ImDrawData;

namespace wf {

class IDevPanelDriver {
public:
    virtual ~IDevPanelDriver() = default;

    // The drawable size in pixels, for the panel's scale before its first frame.
    virtual glm::ivec2 PixelSize() const = 0;
    // Called once, with the panel's context current and its fonts added: binds to the window.
    virtual void Start() = 0;
    // Before each frame of the panel: display size, pixel scale, time step, keyboard.
    virtual void NewFrame() = 0;
    // Draws the panel's finished frame over the game's.
    virtual void Render(ImDrawData& data) = 0;
};

} // namespace wf
