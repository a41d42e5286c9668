// Starts the advertising SDK at launch and runs the consent step before declaring the service
// ready (Events::AdSdkInitialised). Advertising itself stays off for the whole run.
//
// The consent step: where consent applies and the player has not decided before, the consent
// popup (UIPGdrp) asks; accepting stores "GDRP" = 1, refusing stores "GDRPRefused" = 1, and either
// choice is final for later starts. Where consent does not apply it is stored as given without
// asking. The outcome is Consent(), which analytics follows; the service is ready either way once
// the player has chosen.
#pragma once

#include "framework/core/MBWithLog.h"
#include "game/services/ConsentState.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/services/AdsSdk.h"

#include <string>

namespace wf {

class AdMediationController : public MBWithLog {
public:
    // The stored choices.
    static constexpr const char* ConsentKey = "GDRP";
    static constexpr const char* RefusedKey = "GDRPRefused";
    // Seconds the fade overlay takes to clear when the popup comes, so it is seen over the loader's
    // fade.
    static constexpr float ConsentFadeOutSeconds = 1.0f;

    // Designer-set.
    bool LogEnabled = false;
    bool OpenDebugWindowOnStart = false;
    bool ShowGdpr = true; // off: no consent is asked, none is given, nothing is stored
    std::string AndroidSdkKey = "wayfare-android";
    std::string IOSSdkKey = "wayfare-ios";

    // True once the start-up, consent step included, has finished.
    const ObservableValue<bool>& Initialized() const { return _initialized; }
    // Pending until the consent step has an answer; Refused as well when ShowGdpr is off.
    const ObservableValue<ConsentState>& Consent() const { return _consent; }

protected:
    void OnCreated() override { _initialized.SetValue(false); }
    void OnEnabled() override;
    void OnDestroyed() override {
        _consentStep.Clear();
        _lifetime.Clear();
    }

private:
    void InitStart(const SdkConfiguration& configuration);
    void ShowGdprWindow();
    void Decide(bool granted);
    void InitFinish();
    void ControllerLog(const std::string& message) const;

    ObservableValue<bool> _initialized{false};
    ObservableValue<ConsentState> _consent{ConsentState::Pending};
    std::string _sdkKey;
    SubscriptionBag _lifetime;
    SubscriptionBag _consentStep; // the popup's two answers, until the first comes
};

} // namespace wf
