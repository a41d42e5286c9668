// A panel that belongs to windows: hidden when the current window changes unless the new window
// lists its type among its accompanying panels, and when the last window closes.
#pragma once

#include "framework/ui/UIPanel.h"

namespace wf {

class UIWindowDependentPanel : public UIPanel {};

// The window manager and the transitions both sort panels by this.
inline bool IsWindowDependent(const UIPanel* panel) {
    return dynamic_cast<const UIWindowDependentPanel*>(panel);
}

} // namespace wf
