#include "game/ui/reset/UIPResetPopup.h"

#include "game/ui/PIButton.h"
#include "game/ui/UIPalette.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "platform/scene/SceneObject.h"

namespace wf {

SceneObject& UIPResetPopup::Build(SceneObject& root, UIPResetPopup& popup, const Texts& texts,
                                  ButtonRow row) {
    popup.CloseButton2 = &ResetPopupParts::Backdrop(root);
    SceneObject& card = ResetPopupParts::Card(root, texts.Title, texts.Message);
    const glm::vec2 bottom{0.5f, 0.0f};
    if (row == ButtonRow::Stacked) {
        popup.ResetButton = &ResetPopupParts::LabelButton(card, "ResetButton", texts.Reset, bottom,
                                                          {0.0f, 170.0f}, {600.0f, 130.0f}, UIPalette::Go);
        popup.CloseButton1 = &ResetPopupParts::LabelButton(card, "CloseButton", texts.Close, bottom,
                                                           {0.0f, 50.0f}, {360.0f, 100.0f}, UIPalette::Quiet);
    } else {
        popup.CloseButton1 = &ResetPopupParts::LabelButton(
            card, "CloseButton", texts.Close, bottom, {-200.0f, 70.0f}, {340.0f, 130.0f}, UIPalette::Quiet);
        popup.ResetButton = &ResetPopupParts::LabelButton(
            card, "ResetButton", texts.Reset, bottom, {200.0f, 70.0f}, {340.0f, 130.0f}, UIPalette::Danger);
    }
    ResetPopupParts::Animate(popup, root, card);
    return card;
}

void UIPResetPopup::OnShowBegin() {
    for (PIButton* close : {CloseButton1, CloseButton2}) {
        close->OnClick.Subscribe([this] { Hide(true).Forget(); }).AddTo(ShowtimeDisposables());
    }
}

void UIPResetPopup::OnShowEnd() {
    ResetButton->OnClick.Subscribe([this] { OnResetClicked(); }).AddTo(ShowtimeDisposables());
}

} // namespace wf
