/*
 * Lays out the parts the reset popups share and binds their buttons for one showing. Build has to
 * run from the template first, because the show hooks use the button pointers it fills without
 * checking them. OnShowBegin binds the two ways to close, OnShowEnd adds the reset button, and a
 * subclass decides in OnResetClicked what a reset tap does. A subclass that overrides a hook must
 * call the base one, or those buttons stay dead.
 */
#include "game/ui/reset/UIPResetPopup.h"

#include "game/ui/PIButton.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "platform/scene/SceneObject.h"

namespace wf {

SceneObject& UIPResetPopup::Build(SceneObject& root, UIPResetPopup& popup, const Texts& texts,
                                  ButtonRow row) {
    popup.CloseButton2 = &ResetPopupParts::Backdrop(root);
    SceneObject& card = ResetPopupParts::Card(root, texts.Title, texts.Message);
    const glm::vec2 bottom{0.5f, 0.0f};
    if (row == ButtonRow::Stacked) {
        // The two stacked offsets are 192 - 40 = 152 apart, so MinTapSize has to stay below that
        // for the buttons not to touch.
        popup.ResetButton =
            &ResetPopupParts::LabelButton(card, "ResetButton", texts.Reset, bottom, {0.0f, 192.0f},
                                          {600.0f, PopupParts::MinTapSize}, UIPalette::Go);
        popup.CloseButton1 =
            &ResetPopupParts::LabelButton(card, "CloseButton", texts.Close, bottom, {0.0f, 40.0f},
                                          {360.0f, PopupParts::MinTapSize}, UIPalette::Quiet);
    } else {
        // The offsets are 400 apart and each button is 340 wide, which leaves a gap of 60.
        popup.CloseButton1 =
            &ResetPopupParts::LabelButton(card, "CloseButton", texts.Close, bottom, {-200.0f, 70.0f},
                                          {340.0f, PopupParts::MinTapSize}, UIPalette::Quiet);
        popup.ResetButton =
            &ResetPopupParts::LabelButton(card, "ResetButton", texts.Reset, bottom, {200.0f, 70.0f},
                                          {340.0f, PopupParts::MinTapSize}, UIPalette::Danger);
    }
    ResetPopupParts::Animate(popup, root, card);
    return card;
}

void UIPResetPopup::OnShowBegin() {
    CloseButton1->OnClick.Subscribe([this] { Hide(true).Forget(); }).AddTo(ShowtimeDisposables());
    ResetPopupParts::OnBackdropClick(
        *CloseButton2, [this] { Hide(true).Forget(); }, ShowtimeDisposables());
}

void UIPResetPopup::OnShowEnd() {
    ResetButton->OnClick.Subscribe([this] { OnResetClicked(); }).AddTo(ShowtimeDisposables());
}

bool UIPResetPopup::OnBackPressed() {
    CloseButton1->OnClick.Execute(); // what the button does while the popup is shown, and nothing when not
    return true;
}

} // namespace wf
