#include "platform/services/AdsSdk.h"

#include "platform/async/Awaiters.h"
#include "platform/core/Log.h"
#include "platform/loop/RunState.h"

namespace wf {

namespace {
struct SdkState {
    std::string key;
    bool started = false;
    bool initialized = false;
    bool consent = false;
    bool consentApplies = false;
    Signal<SdkConfiguration> initializedSignal;
};
SdkState& S();

// Every run starts the SDK anew: no key, not started, no consent, and no region that asks for it
// until the program says where the device is.
void ResetState() {
    SdkState& s = S();
    s.key.clear();
    s.started = s.initialized = s.consent = false;
    s.consentApplies = false;
}

SdkState& S() {
    static SdkState state;
    static const RunState::Reset reset{&ResetState};
    return state;
}

AsyncTask<> NotifyNextFrame() {
    co_await NextFrame();
    S().initialized = true;
    SdkConfiguration config;
    config.ConsentDialogState =
        S().consentApplies ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
    S().initializedSignal.Execute(config);
}
} // namespace

void AdsSdk::SetSdkKey(std::string key) {
    S().key = std::move(key);
}
const std::string& AdsSdk::SdkKey() {
    return S().key;
}

void AdsSdk::Initialize() {
    if (S().started) {
        return;
    }
    S().started = true;
    // Not tied to the caller's lifetime: the SDK runs on its own once started.
    AmbientToken::Scope detached(CancellationToken::None());
    NotifyNextFrame().Forget();
}

bool AdsSdk::IsInitialized() {
    return S().initialized;
}
const Signal<SdkConfiguration>& AdsSdk::OnSdkInitialized() {
    return S().initializedSignal;
}
void AdsSdk::SetHasUserConsent(bool consent) {
    S().consent = consent;
}
bool AdsSdk::HasUserConsent() {
    return S().consent;
}
void AdsSdk::ShowMediationDebugger() {
    Log::Info("[AdsSdk]: the mediation debugger is not available on this platform");
}
void AdsSdk::SetConsentApplies(bool applies) {
    S().consentApplies = applies;
}

} // namespace wf
