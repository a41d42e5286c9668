/*
 * Places the gear button in the upper left corner of the gameplay screen and opens
 * UIPSettingsPopUp when it is tapped. The template creates the button and stores it in the panel,
 * so that OnShowBegin can bind its click for the length of one showing.
 */
#include "game/ui/settings/UIPSettingsButton.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/data/MData.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/settings/UIPSettingsPopUp.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace wf {

namespace {
// Below the top strip (36 from the edge, 150 high), at its left end; the reset button takes the right.
constexpr glm::vec2 Offset{24.0f, -36.0f - 150.0f - 24.0f};
constexpr glm::vec2 Size{PopupParts::MinTapSize, PopupParts::MinTapSize};
constexpr glm::vec4 Face{0.20f, 0.26f, 0.36f, 0.92f};
} // namespace

const ObjectTemplate& UIPSettingsButton::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& panel = root.AddBehaviour<UIPSettingsButton>();
        PIButton& button = PopupParts::FaceButton(root, "SettingsButton", {0.0f, 1.0f}, Size, Face);
        RectTransform& rect = RectTransform::Of(button.Object());
        // With the pivot in the same top left corner as the anchor, Offset is the distance between
        // the two corners: 24 to the right and 36 + 150 + 24 = 210 down.
        rect.SetPivot({0.0f, 1.0f});
        rect.SetAnchoredPosition(Offset);
        PopupParts::Icon(button.MainPartPI->Object(), "Gear", "gear", {0.5f, 0.5f}, {84.0f, 84.0f});
        panel.Button = &button;
    });
}

AsyncTask<> UIPSettingsButton::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the settings button opens a popup that shows nothing", _mData);
}

void UIPSettingsButton::OnShowBegin() {
    // The handler captures nothing: the popup is found by its type at the tap, so the panel holds
    // no pointer to it.
    ShowtimeDisposables().Add(
        Button->OnClick.Subscribe([] { UIM::ShowPanel<UIPSettingsPopUp>(true).Forget(); }));
}

} // namespace wf
