// A full-screen effect that covers a change of window. The UIManager plays it: the transition
// covers the screen, says through CloseCurrentWindow when the old window may close and through
// OpenNextWindow when the new one may open, awaits the caller's task meanwhile, and uncovers.
//
// Lives on its own canvas in the manager's "Transitions" group, idle (canvas and raycaster off)
// between plays; while it plays it is drawn above the UI and swallows all pointer input. Playing
// one transition object twice at the same time is not supported.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/async/AsyncTask.h"
#include "platform/reactive/Signal.h"

#include <functional>
#include <vector>

namespace wf {

class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class UIManager;
class UIPanel;
class UIWindow;

class UITransition : public MBWithLog {
public:
    using TaskFactory = std::function<AsyncTask<>()>;

    // Executed once per play when the old window may be closed.
    Signal<> CloseCurrentWindow;
    // Executed once per play, after CloseCurrentWindow, when the new window may be opened.
    Signal<> OpenNextWindow;

    // Covers the screen, runs Transition, uncovers; a failure of the task leaves it covered.
    AsyncTask<> PlayTransition(UIWindow* currentWindow, UIWindow* nextWindow, TaskFactory taskToAwait);

    // Shown window-dependent panels the next window does not keep, in show order.
    std::vector<UIPanel*> GetClosingPanels() const;
    // Shown window-dependent panels the next window keeps.
    std::vector<UIPanel*> GetStayingPanels() const;
    // The next window's accompanying panels that are not shown yet, in its list order.
    std::vector<UIPanel*> GetOpeningPanels() const;

    CanvasGroup* CG() const { return _canvasGroup; }
    Canvas* GetCanvas() const { return _canvas; }
    GraphicRaycaster* Raycaster() const { return _raycaster; }

protected:
    virtual void BeforeStart() {}
    virtual AsyncTask<> Transition(UIWindow* /*currentWindow*/, UIWindow* /*nextWindow*/,
                                   TaskFactory /*taskToAwait*/) {
        co_return;
    }

    void OnCreated() override;
    // Executes CloseCurrentWindow then OpenNextWindow, then awaits the caller's task and a wait of
    // `seconds` scaled time together (the screen stays covered for the longer of the two).
    AsyncTask<> SwapWindowsWhileCovered(const TaskFactory& taskToAwait, float seconds);

    UIWindow* _currentWindow = nullptr;
    UIWindow* _nextWindow = nullptr;

private:
    friend class UIManager;

    UIManager* ManagerOrNull() const;

    Canvas* _canvas = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    GraphicRaycaster* _raycaster = nullptr;
    UIManager* _uiManager = nullptr; // set by the manager that made this transition
};

} // namespace wf
