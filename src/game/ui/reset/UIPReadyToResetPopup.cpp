/*
 * Builds the popup that offers a new start of the continent and keeps it reachable through
 * IResetOffer while it is enabled. The template takes the common card from UIPResetPopup::Build
 * and adds one bonus label, which OnShowBegin refills from MMeta at each showing. The reset button
 * changes no game data here: it only hands over to UIPResetConfirmationPopup.
 */
#include "game/ui/reset/UIPReadyToResetPopup.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/data/MMeta.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace wf {

namespace {
constexpr float BonusLineRoom = 90.0f;
} // namespace

const ObjectTemplate& UIPReadyToResetPopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPReadyToResetPopup>();
        SceneObject& card = Build(
            root, popup,
            {"Continent complete!",
             "Every city is connected. Start the continent again from nothing: every country opens for free.",
             "Start again", "Not now"},
            ButtonRow::Stacked);
        // A taller card: the bonus line between the message and the buttons.
        RectTransform& cardRect = RectTransform::Of(card);
        // The buttons are placed from the card's bottom, so the extra 90 of height opens above
        // them. The label goes into the middle of that room, at 310 + 90 / 2 = 355 from the bottom
        // edge.
        cardRect.SetSizeDelta(cardRect.SizeDelta() + glm::vec2(0.0f, BonusLineRoom));
        popup.NextRunText =
            &PopupParts::Label(card, "NextRun", {0.5f, 0.0f}, {ResetPopupParts::CardSize.x - 120.0f, 60.0f},
                               44, UIPalette::Warm, {0.0f, 310.0f + BonusLineRoom * 0.5f});
        popup.NextRunText->Object().SetActive(false);
    });
}

std::string UIPReadyToResetPopup::NextRunLabel(double multiplier) {
    return "Next run: income " + UtilityCalculations::FormatMultiplier(multiplier);
}

AsyncTask<> UIPReadyToResetPopup::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the reset offer shows no bonus", _mMeta);
}

void UIPReadyToResetPopup::OnShowBegin() {
    UIPResetPopup::OnShowBegin();
    // Without MMeta the multiplier counts as 1.0, which hides the line just as a reset that raises
    // nothing does; 1.5 shows "Next run: income" with its formatted multiplier.
    const double next = _mMeta ? _mMeta->NextResetMultiplier() : 1.0;
    NextRunText->Object().SetActive(next > 1.0);
    NextRunText->SetText(NextRunLabel(next));
}

void UIPReadyToResetPopup::OnEnabled() {
    _provided.Add(Managers::Provide<IResetOffer>(*this));
}

void UIPReadyToResetPopup::OnDisabled() {
    // Withdraws the offer before the base class disables the rest, so IResetOffer stops leading to
    // a popup that is going away.
    _provided.Clear();
    UIPResetPopup::OnDisabled();
}

void UIPReadyToResetPopup::ShowReadyToResetPopup() {
    UIM::ShowPanel<UIPReadyToResetPopup>(true).Forget();
}

void UIPReadyToResetPopup::OnResetClicked() {
    // Hiding ends the bindings at once: a second tap opens nothing more.
    Hide(true).Forget();
    UIM::ShowPanel<UIPResetConfirmationPopup>(true).Forget();
}

} // namespace wf
