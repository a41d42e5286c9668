// The base of every panel: a UI entity the manager keeps in its list of shown panels. The kinds
// below it add nothing but decide the panel's drawing group and its tie to windows.
#pragma once

#include "framework/ui/UIEntity.h"

namespace wf {

class UIPanel : public UIEntity {};

} // namespace wf
