// UIM: the UI Manager, as a static facade.
// The static facade over the UIManager for code that does not hold it.
//
// The asynchronous calls first await the manager's registration in the ManagersContainer (30
// seconds at most), then forward; the synchronous ones look it up at once and, when there is no
// manager yet, log "[MUI]: Action failed. UI Manager is not initialized yet." and do nothing.
#pragma once

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "platform/core/Log.h"

namespace wf {

class UIM {
public:
    template <class T> static AsyncTask<T*> ResolveUIEntityAsync(float timeOut = UIManager::DEFAULT_TIMEOUT) {
        UIManager* m = co_await Managers::ResolveAsync<UIManager>();
        if (!m) {
            co_return nullptr;
        }
        co_return co_await m->ResolveUIEntityAsync<T>(timeOut);
    }
    template <class T> static AsyncTask<> ShowWindow(bool withPreviousWindowCloseAnimation = true) {
        UIManager* m = co_await Managers::ResolveAsync<UIManager>();
        if (m) {
            co_await m->ShowWindow<T>(withPreviousWindowCloseAnimation);
        }
    }
    template <class T> static AsyncTask<> ShowPanel(bool withAnimation = true) {
        UIManager* m = co_await Managers::ResolveAsync<UIManager>();
        if (m) {
            co_await m->ShowPanel<T>(withAnimation);
        }
    }
    static AsyncTask<> Fade(float duration);
    static AsyncTask<> FadeOut(float duration);

    template <class T> static T* ResolveUIEntity() {
        UIManager* m = Managers::Resolve<UIManager>();
        if (!m) {
            ReportMissingManager();
            return nullptr;
        }
        return m->ResolveUIEntity<T>();
    }
    static void SetFadeColor(const Color& newColor);

private:
    static void ReportMissingManager();
};

} // namespace wf
