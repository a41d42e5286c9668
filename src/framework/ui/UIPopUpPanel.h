// A popup: independent of windows like a self-dependent panel, and drawn above all other panels.
#pragma once

#include "framework/ui/UIPanel.h"

namespace wf {

class UIPopUpPanel : public UIPanel {
public:
    // A popup takes the back key even when it has no close (it asks for an answer): nothing under
    // it closes instead.
    bool OnBackPressed() override { return true; }
};

} // namespace wf
