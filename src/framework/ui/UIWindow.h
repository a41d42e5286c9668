// A full-screen window: at most one is current, and the manager keeps the opened ones on its
// window stack. Its accompanying panels open together with it; only their types matter (the
// manager shows the registered entity of each type).
#pragma once

#include "framework/ui/UIEntity.h"
#include "platform/async/AsyncTask.h"

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace wf {

class UIPanel;

class UIWindow : public UIEntity {
public:
    // What a transition awaits while the screen is covered (loading, for example).
    using TaskFactory = std::function<AsyncTask<>()>;

    // Designer set-up: the panels that open with this window, in order.
    void SetAccompanyingPanels(const std::vector<UIPanel*>& panels);
    // Code-built windows name the panel types directly.
    template <class... Panels> void SetAccompanyingPanelTypes() { _accompanyingTypes = {typeid(Panels)...}; }

    // The types of the accompanying panels, in list order.
    const std::vector<std::type_index>& AccompanyingPanels() const { return _accompanyingTypes; }

    // Asks the manager to show this window behind the transition registered under the key.
    AsyncTask<> ShowWithTransition(std::string transitionKey, TaskFactory taskToAwait = {});

private:
    std::vector<std::type_index> _accompanyingTypes;
};

} // namespace wf
