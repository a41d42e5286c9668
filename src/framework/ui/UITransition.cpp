/*
 * Frames a derived class's covering effect and works out which panels a change of window closes,
 * keeps or opens. PlayTransition switches the overlay on, stores both windows, awaits Transition
 * and switches the overlay off. The panel queries read the stored next window, so they have an
 * answer only once a play has stored one; without it, or without a manager, they return an empty
 * list. A derived effect can call SwapWindowsWhileCovered to signal the swap at the moment the
 * screen is covered.
 */
#include "framework/ui/UITransition.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIPanel.h"
#include "framework/ui/UITween.h"
#include "framework/ui/UIWindow.h"
#include "framework/ui/UIWindowDependentPanel.h"
#include "platform/async/Awaiters.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>
#include <typeindex>

namespace wf {

namespace {

// Compares the most derived type exactly, so a panel whose class derives from a listed one does
// not match. The panel must not be null.
bool Listed(const std::vector<std::type_index>& types, const UIPanel* panel) {
    return std::find(types.begin(), types.end(), std::type_index(typeid(*panel))) != types.end();
}

} // namespace

void UITransition::OnCreated() {
    _canvas = Object().GetBehaviour<Canvas>();
    _canvasGroup = Object().GetBehaviour<CanvasGroup>();
    _raycaster = Object().GetBehaviour<GraphicRaycaster>();
}

UIManager* UITransition::ManagerOrNull() const {
    return _uiManager ? _uiManager : Managers::Resolve<UIManager>();
}

AsyncTask<> UITransition::PlayTransition(UIWindow* currentWindow, UIWindow* nextWindow,
                                         TaskFactory taskToAwait) {
    // Runs while the canvas may still be off, so an override can set the opening look before it is
    // drawn. The window fields still hold the previous play's values here, or null on the first
    // play.
    BeforeStart();
    if (_canvas) {
        _canvas->SetEnabled(true);
    }
    if (_raycaster) {
        _raycaster->SetEnabled(true);
    }
    _currentWindow = currentWindow;
    _nextWindow = nextWindow;
    // Calling an empty std::function throws, so a missing task becomes one that is already
    // complete.
    if (!taskToAwait) {
        taskToAwait = [] { return CompletedTask(); };
    }
    // Named: gcc 12 destroys argument temporaries of a co_await expression twice.
    AsyncTask<> run = Transition(currentWindow, nextWindow, std::move(taskToAwait));
    co_await run;
    if (_raycaster) {
        _raycaster->SetEnabled(false);
    }
    if (_canvas) {
        _canvas->SetEnabled(false);
    }
}

AsyncTask<> UITransition::SwapWindowsWhileCovered(const TaskFactory& taskToAwait, float seconds) {
    // Both signals go out before the factory is called, so the caller's work is created after the
    // new window was told to open.
    CloseCurrentWindow.Execute();
    OpenNextWindow.Execute();
    std::vector<AsyncTask<>> covered;
    covered.push_back(taskToAwait());
    covered.push_back(UITween::Wait(seconds, TimeScaleType::NORMAL));
    AsyncTask<> both = WhenAll(std::move(covered));
    co_await both;
}

std::vector<UIPanel*> UITransition::GetClosingPanels() const {
    std::vector<UIPanel*> out;
    UIManager* manager = ManagerOrNull();
    if (!manager || !_nextWindow) {
        return out;
    }
    for (UIPanel* panel : manager->ShowedPanels()) {
        // With dependent panels A and B and a popup C shown, and a next window listing B and D, A
        // closes, B stays and D opens; C appears in none of the lists.
        if (IsWindowDependent(panel) && !Listed(_nextWindow->AccompanyingPanels(), panel)) {
            out.push_back(panel);
        }
    }
    return out;
}

std::vector<UIPanel*> UITransition::GetStayingPanels() const {
    std::vector<UIPanel*> out;
    UIManager* manager = ManagerOrNull();
    if (!manager || !_nextWindow) {
        return out;
    }
    for (UIPanel* panel : manager->ShowedPanels()) {
        if (IsWindowDependent(panel) && Listed(_nextWindow->AccompanyingPanels(), panel)) {
            out.push_back(panel);
        }
    }
    return out;
}

std::vector<UIPanel*> UITransition::GetOpeningPanels() const {
    std::vector<UIPanel*> out;
    UIManager* manager = ManagerOrNull();
    if (!manager || !_nextWindow) {
        return out;
    }
    const auto& shown = manager->ShowedPanels();
    for (std::type_index type : _nextWindow->AccompanyingPanels()) {
        auto* panel = dynamic_cast<UIPanel*>(manager->ResolveUIEntity(type));
        if (!panel) {
            continue;
        }
        // Both conditions must hold for a panel to be left out, so a listed panel that is not
        // window-dependent is returned even while it is shown.
        bool shownDependent =
            IsWindowDependent(panel) && std::find(shown.begin(), shown.end(), panel) != shown.end();
        if (!shownDependent) {
            out.push_back(panel);
        }
    }
    return out;
}

} // namespace wf
