// MAds: the advertising manager. Advertising stays off for the whole run (AdsEnabled is false and
// nothing is bound to the SDK); what it gives the rest of the game is the controller beside it,
// which runs the SDK's start-up and the consent step.
//
// Requires an AdMediationController on its own scene object; without one it logs an error and
// registers all the same, reporting the consent as refused, so analytics records nothing.
#pragma once

#include "framework/core/Manager.h"
#include "game/services/ConsentState.h"
#include "platform/reactive/ObservableValue.h"

namespace wf {

class AdMediationController;
class MConfig;
class MData;
class MMeta;

class MAds final : public Manager<MAds> {
public:
    bool AdsEnabled() const { return _adsEnabled.Value(); }
    // The consent step's outcome (the controller's); a new subscriber gets the current state.
    const ObservableValue<ConsentState>& Consent() const;

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    AdMediationController* _controller = nullptr;
    MConfig* _mConfig = nullptr;
    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    ObservableValue<bool> _adsEnabled{false};
};

} // namespace wf
