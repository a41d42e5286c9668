/*
 * Stores accompanying panels as types and forwards a show request to the UI manager.
 */
#include "framework/ui/UIWindow.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPanel.h"

#include <stdexcept>

namespace wf {

void UIWindow::SetAccompanyingPanels(const std::vector<UIPanel*>& panels) {
    _accompanyingTypes.clear();
    for (UIPanel* panel : panels) {
        // The old list is already cleared here, so a null entry leaves just the types before it.
        if (!panel) {
            throw std::invalid_argument("panels");
        }
        _accompanyingTypes.emplace_back(typeid(*panel));
    }
}

AsyncTask<> UIWindow::ShowWithTransition(std::string transitionKey, TaskFactory taskToAwait) {
    UIManager* manager = Manager();
    // Without a manager of its own the window awaits the registered one; if that is null, nothing
    // is shown.
    if (!manager) {
        manager = co_await Managers::ResolveAsync<UIManager>();
    }
    if (manager) {
        AsyncTask<> run =
            manager->ShowWindowWithTransition(*this, std::move(transitionKey), std::move(taskToAwait));
        co_await run;
    }
}

} // namespace wf
