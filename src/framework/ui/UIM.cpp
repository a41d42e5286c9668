/*
 * The fades do nothing, without a log, when awaiting the manager yields null, while a colour set
 * before the manager exists is reported and lost, since nothing keeps it for later.
 */
#include "framework/ui/UIM.h"

namespace wf {

AsyncTask<> UIM::Fade(float duration) {
    UIManager* m = co_await Managers::ResolveAsync<UIManager>();
    if (m) {
        co_await m->Fade(duration);
    }
}

AsyncTask<> UIM::FadeOut(float duration) {
    UIManager* m = co_await Managers::ResolveAsync<UIManager>();
    if (m) {
        co_await m->FadeOut(duration);
    }
}

void UIM::SetFadeColor(const Color& newColor) {
    UIManager* m = Managers::Resolve<UIManager>();
    if (!m) {
        ReportMissingManager();
        return;
    }
    m->SetFadeColor(newColor);
}

void UIM::ReportMissingManager() {
    wf::Log::Error("[MUI]: Action failed. UI Manager is not initialized yet.");
}

} // namespace wf
