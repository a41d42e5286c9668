/*
 * Runs the start-up as a chain: enabling starts the SDK, its signal leads to InitStart, and the
 * consent step ends in InitFinish, either at once or after the popup's answer. Each route sets the
 * consent before InitFinish, so whoever waits for Initialized finds it settled.
 */
#include "game/services/AdMediationController.h"

#include "framework/core/Prefs.h"
#include "framework/ui/UIM.h"
#include "game/app/events/Events.h"
#include "game/ui/consent/UIPGdrp.h"
#include "platform/async/CancellationToken.h"
#include "platform/core/Log.h"

namespace wf {

void AdMediationController::ControllerLog(const std::string& message) const {
    if (LogEnabled) {
        wf::Log::Info("[AdMediationController]: " + message);
    }
}

void AdMediationController::OnEnabled() {
    if (_initialized.Value()) {
        return;
    }
    // Enabling again before the start-up has finished drops the earlier subscription, so one
    // signal does not run InitStart twice.
    _lifetime.Clear();
    _sdkKey = AndroidSdkKey;
    // Subscribed before Initialize is called, so a signal raised during that call is not missed.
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
    if (!ShowGdpr) {
        _consent.SetValue(ConsentState::Refused);
        InitFinish();
    } else if (Prefs::GetBool(ConsentKey, false)) {
        _consent.SetValue(ConsentState::Granted);
        InitFinish();
    } else if (Prefs::GetBool(RefusedKey, false)) {
        ControllerLog("Consent was refused before");
        Decide(false);
    } else if (configuration.ConsentDialogState == ConsentDialogState::DoesNotApply) {
        Decide(true);
    } else {
        ShowGdprWindow();
    }
}

void AdMediationController::ShowGdprWindow() {
    _consentStep.Clear();
    Events::GDPRAccepted().Subscribe([this] { Decide(true); }).AddTo(_consentStep);
    Events::GDPRRefused().Subscribe([this] { Decide(false); }).AddTo(_consentStep);
    // The popup may be destroyed with the scene before the UI manager comes: the waits end with it.
    AmbientToken::Scope owned(LifetimeToken());
    UIM::ShowPanel<UIPGdrp>(true).Forget();
    UIM::FadeOut(ConsentFadeOutSeconds).Forget();
}

void AdMediationController::Decide(bool granted) {
    // The first answer only: a second tap (or the other button) changes nothing.
    _consentStep.Clear();
    Prefs::SetBool(granted ? ConsentKey : RefusedKey, true);
    AdsSdk::SetHasUserConsent(granted);
    _consent.SetValue(granted ? ConsentState::Granted : ConsentState::Refused);
    InitFinish();
}

void AdMediationController::InitFinish() {
    // Set before the event runs, so its handlers already read Initialized as true.
    _initialized.SetValue(true);
    Events::AdSdkInitialised().Execute();
    ControllerLog("Initialization finished");
}

} // namespace wf
