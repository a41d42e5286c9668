// Starts the advertising SDK at launch and runs the consent step before declaring the service
// ready (Events::AdSdkInitialised). Advertising itself stays off for the whole run.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/services/AdsSdk.h"

#include <string>

namespace wf {

class AdMediationController : public MBWithLog {
public:
    // Designer-set.
    bool LogEnabled = false;
    bool OpenDebugWindowOnStart = false;
    bool ShowGdpr = true; // the main scene sets it off until the consent popup exists
    std::string AndroidSdkKey = "wayfare-android";
    std::string IOSSdkKey = "wayfare-ios";

    const ObservableValue<bool>& Initialized() const { return _initialized; }

    // The consent popup; until the game's screens provide one, consent that applies is taken as
    // accepted only by the player's own choice, so the hook stays empty and the step waits.
    std::function<void()> ShowConsentPopup;

protected:
    void OnCreated() override { _initialized.SetValue(false); }
    void OnEnabled() override;
    void OnDestroyed() override { _lifetime.Clear(); }

private:
    void InitStart(const SdkConfiguration& configuration);
    void ShowGdprWindow();
    void InitFinish();
    void ControllerLog(const std::string& message) const;

    ObservableValue<bool> _initialized{false};
    std::string _sdkKey;
    SubscriptionBag _lifetime;
};

} // namespace wf
