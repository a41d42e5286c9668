/*
 * Keeps what a popup subscribes to while open in one bag, cleared on reopening, hiding and
 * disabling; derived popups call Ready first, then Open, and then fill the bag.
 */
#include "game/ui/popups/UIPMapPopup.h"

#include "framework/core/Manager.h"
#include "game/camera/MCamera.h"
#include "game/data/MMeta.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/render/components/CameraBehaviour.h"

#include <string>

namespace wf {

AsyncTask<> UIPMapPopup::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the popup over the map shows nothing", _mCamera, _mMeta);
    // Stays null without the camera manager, and Ready then returns false.
    _mainCam = _mCamera ? _mCamera->MainCamera() : nullptr;
}

void UIPMapPopup::OnHideBegin() {
    _opening.Clear();
}

void UIPMapPopup::OnDisabled() {
    _provided.Clear();
    _opening.Clear();
    UISelfDependentPanel::OnDisabled();
}

bool UIPMapPopup::Ready(const char* whatIsNotShown) const {
    if (_mMeta && _mainCam && PivotParent) {
        return true;
    }
    LogWarning(std::string("The popup is not ready: ") + whatIsNotShown + " is not shown");
    return false;
}

void UIPMapPopup::Open(const glm::vec3& world) {
    _opening.Clear();
    // Placed before it is shown, so it does not appear at the previous point. Ready must have
    // passed, as PivotParent and _mainCam are used unchecked.
    PlaceOver(world);
    Show().Forget();
}

void UIPMapPopup::PlaceOver(const glm::vec3& world) {
    PopupParts::PlaceOver(*PivotParent, _mainCam->Camera(), world);
}

void UIPMapPopup::Close() {
    Hide().Forget();
}

} // namespace wf
