// A popup: independent of windows like a self-dependent panel, and drawn above all other panels.
#pragma once

#include "framework/ui/UIPanel.h"

namespace wf {

class UIPopUpPanel : public UIPanel {};

} // namespace wf
