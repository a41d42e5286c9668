// The gameplay window: the one window of the game, shown over the map while it is played. Its
// stat upgrades and accompanying panels arrive with the gameplay screens; until then it is the
// empty, click-through frame the map is played in.
#pragma once

#include "framework/ui/UIWindow.h"

namespace wf {

struct ObjectTemplate;

class UIWGameplay : public UIWindow {
public:
    static constexpr const char* TemplateName = "UIWGameplay";

    // Registers the window's template (root: stretched canvas, raycaster, group, the window).
    static const ObjectTemplate& RegisterTemplate();
};

} // namespace wf
