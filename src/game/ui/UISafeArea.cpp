/*
 * Both lifecycle hooks end in ApplySafeArea, which turns a pixel rectangle and the screen size
 * into anchors. A failed lookup in OnCreated leaves _panel null, and the later steps test for
 * that.
 */
#include "game/ui/UISafeArea.h"

#include "framework/core/Manager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"

namespace wf {

void UISafeArea::OnCreated() {
    _panel = Object().GetBehaviour<RectTransform>();
    if (!_panel) {
        LogError("Couldn't apply the safe area: no RectTransform found on " + Object().Name() + ".");
        SceneObject::Destroy(Object());
        return;
    }
    ApplySafeArea(SafeArea::Rect());
}

void UISafeArea::OnEnabled() {
    if (_panel) {
        ApplyWhenManagersReady().Forget();
    }
}

AsyncTask<> UISafeArea::ApplyWhenManagersReady() {
    co_await Managers::AllManagersRegistration();
    if (_panel) {
        ApplySafeArea(SafeArea::Rect());
    }
}

// Uses _panel unchecked, so outside callers must wait until OnCreated has found it.
void UISafeArea::ApplySafeArea(const glm::vec4& r) {
    _safeAreaRect = r;
    SafeAreaAnchors anchors = SafeArea::AnchorsFor(r, Canvas::ScreenSize());
    _panel->SetAnchors(anchors.Min, anchors.Max);
}

} // namespace wf
