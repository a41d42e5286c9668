// The base of every panel: a UI entity the manager keeps in its list of shown panels. The kinds
// below it add nothing but decide the panel's drawing group and its tie to windows.
#pragma once

#include "framework/ui/UIEntity.h"

namespace wf {

class UIPanel : public UIEntity {
public:
    // The back key (Escape, a phone's back) while this is the newest shown panel that answers it:
    // the panel closes as its own close button would and returns true. False (the default): it
    // does not answer, and the key goes to the panel shown before it.
    virtual bool OnBackPressed() { return false; }
};

} // namespace wf
