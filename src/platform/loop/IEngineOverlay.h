// Something the engine draws over the game's frame and asks about input before the game sees it:
// the developer panel. The engine owns its one overlay; a build without one (the browser, most
// tests) simply installs none.
#pragma once

#include "platform/loop/PlatformEvent.h"

namespace wf {

class IEngineOverlay {
public:
    virtual ~IEngineOverlay() = default;

    // Sees every pointer, wheel, key and resize event first; true keeps it from the game.
    virtual bool TakeEvent(const PlatformEvent& e) = 0;
    // Draws after the game's frame, before the screenshot and the present.
    virtual void Draw() = 0;
};

} // namespace wf
