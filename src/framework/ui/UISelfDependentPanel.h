// A panel independent of windows: shown and hidden only on request.
#pragma once

#include "framework/ui/UIPanel.h"

namespace wf {

class UISelfDependentPanel : public UIPanel {};

} // namespace wf
