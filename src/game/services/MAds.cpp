/*
 * Passes on the consent state of the mediation controller beside the manager, or a constant
 * refusal when there is none.
 */
#include "game/services/MAds.h"

#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/services/AdMediationController.h"
#include "platform/scene/SceneObject.h"

namespace wf {

const ObservableValue<ConsentState>& MAds::Consent() const {
    // Static because a reference to it is returned and callers may stay subscribed.
    static const ObservableValue<ConsentState> noController{ConsentState::Refused};
    return _controller ? _controller->Consent() : noController;
}

AsyncTask<> MAds::ManagerInitialization() {
    // Looked up before the wait below, so Consent() need not wait for the other managers.
    _controller = Object().GetBehaviour<AdMediationController>();
    if (!_controller) {
        LogError("No AdMediationController beside the manager: no consent is asked and none is given");
    }
    co_await Managers::ResolveAllAsync(*this, "advertising stays off", _mConfig, _mData, _mMeta);
}

} // namespace wf
