#include "game/services/AdMediationController.h"

#include "framework/core/Prefs.h"
#include "game/app/events/Events.h"
#include "platform/core/Log.h"
#include "platform/reactive/Observable.h"

namespace wf {

namespace {
constexpr const char* kConsentKey = "GDRP";
}

void AdMediationController::ControllerLog(const std::string& message) const {
    if (LogEnabled) {
        wf::Log::Info("[AdMediationController]: " + message);
    }
}

void AdMediationController::OnEnabled() {
    if (_initialized.Value()) {
        return;
    }
    _lifetime.Clear();
    _sdkKey = AndroidSdkKey;
    AdsSdk::OnSdkInitialized()
        .Subscribe([this](const SdkConfiguration& c) { InitStart(c); })
        .AddTo(_lifetime);
    AdsSdk::SetSdkKey(_sdkKey);
    AdsSdk::Initialize();
}

void AdMediationController::InitStart(const SdkConfiguration& configuration) {
    ControllerLog("Initialization started");
    if (OpenDebugWindowOnStart) {
        AdsSdk::ShowMediationDebugger();
    }
    if (!ShowGdpr || Prefs::GetBool(kConsentKey, false)) {
        InitFinish();
    } else if (configuration.ConsentDialogState == ConsentDialogState::DoesNotApply) {
        Prefs::SetBool(kConsentKey, true);
        AdsSdk::SetHasUserConsent(true);
        InitFinish();
    } else {
        ShowGdprWindow();
    }
}

void AdMediationController::ShowGdprWindow() {
    if (ShowConsentPopup) {
        ShowConsentPopup();
    } else {
        LogWarning(
            "Consent applies but no consent popup is set; the advertising service waits for the player");
    }
    ToObservable(Events::GDPRAccepted())
        .First()
        .Subscribe([this](const Unit&) {
            Prefs::SetBool(kConsentKey, true);
            AdsSdk::SetHasUserConsent(true);
            InitFinish();
        })
        .AddTo(_lifetime);
}

void AdMediationController::InitFinish() {
    _initialized.SetValue(true);
    Events::AdSdkInitialised().Execute();
    ControllerLog("Initialization finished");
}

} // namespace wf
