// The ready-to-reset popup: once every city of the continent is connected it offers to start the
// continent again; its reset button leads to the confirmation, its close buttons leave the offer
// for the top panel's reset button to open again.
//
// Provides IResetOffer while it is enabled, so the economy's offer (and the top panel's button,
// through the economy) opens it. Keeps no state between showings.
#pragma once

#include "game/data/IResetOffer.h"
#include "game/ui/reset/UIPResetPopup.h"
#include "platform/reactive/SubscriptionBag.h"

namespace wf {

struct ObjectTemplate;

class UIPReadyToResetPopup final : public UIPResetPopup, public IResetOffer {
public:
    static constexpr const char* TemplateName = "UIPReadyToResetPopup";

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    void ShowReadyToResetPopup() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    // Closes this popup and opens the confirmation while it closes.
    void OnResetClicked() override;

private:
    SubscriptionBag _provided;
};

} // namespace wf
