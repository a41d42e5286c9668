/*
 * Offers a fresh start of the finished continent and passes a yes on to UIPResetConfirmationPopup;
 * nothing is reset here. While enabled, the popup stands in as the IResetOffer, so whoever holds
 * that interface can open it without knowing the class. The layout and the click bindings come
 * from UIPResetPopup.
 */
#include "game/ui/reset/UIPReadyToResetPopup.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace wf {

const ObjectTemplate& UIPReadyToResetPopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPReadyToResetPopup>();
        Build(
            root, popup,
            {"Continent complete!",
             "Every city is connected. Start the continent again from nothing: every country opens for free.",
             "Start again", "Not now"},
            ButtonRow::Stacked);
    });
}

void UIPReadyToResetPopup::OnEnabled() {
    _provided.Add(Managers::Provide<IResetOffer>(*this));
}

void UIPReadyToResetPopup::OnDisabled() {
    // Clearing the bag withdraws the offer made in OnEnabled; the base class still needs its own
    // OnDisabled call, which this override would otherwise cut off.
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
