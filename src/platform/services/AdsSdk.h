// The advertising mediation SDK, as far as this game uses it: a key, a start-up that reports its
// configuration (with the consent-dialog state) one frame later, and the user-consent flag.
//
// No advertising network is reached: the game keeps advertising off for the whole run, and this
// layer only reproduces the SDK's start-up handshake that the loader and the consent step wait on.
// Whether consent applies is the device's region (ConsentRegion), which the program passes in
// SetConsentApplies; a run that says nothing (the tests) plays a region where it does not.
#pragma once

#include "platform/reactive/Signal.h"

#include <string>

namespace wf {

enum class ConsentDialogState { Unknown, Applies, DoesNotApply };

struct SdkConfiguration {
    wf::ConsentDialogState ConsentDialogState = wf::ConsentDialogState::Unknown;
};

class AdsSdk {
public:
    static void SetSdkKey(std::string key);
    static const std::string& SdkKey();
    // Starts the SDK; the initialisation notification follows on the next frame, once per run.
    static void Initialize();
    static bool IsInitialized();
    // The notification; subscribers that come after it has been sent are not called again.
    static const Signal<SdkConfiguration>& OnSdkInitialized();
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    static void ShowMediationDebugger();
    // Whether the data-protection consent applies to this player; call before the SDK starts
    // (default each run: it does not).
    static void SetConsentApplies(bool applies);
};

} // namespace wf
