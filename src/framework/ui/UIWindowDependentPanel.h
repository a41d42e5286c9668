// A panel that belongs to windows: hidden when the current window changes unless the new window
// lists its type among its accompanying panels, and when the last window closes.
#pragma once

#include "framework/ui/UIPanel.h"

namespace wf {

class UIWindowDependentPanel : public UIPanel {};

} // namespace wf
