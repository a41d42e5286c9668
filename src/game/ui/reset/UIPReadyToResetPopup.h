// The ready-to-reset popup: once every city of the continent is connected it offers to start the
// continent again; its reset button leads to the confirmation, its close buttons leave the offer
// for the top panel's reset button to open again.
//
// With the reset bonus on it says what the next run will have ("Next run: income x1.5").
//
// Provides IResetOffer while it is enabled, so the economy's offer (and the top panel's button,
// through the economy) opens it. Keeps no state between showings.
#pragma once

#include "game/data/IResetOffer.h"
#include "game/ui/reset/UIPResetPopup.h"
#include "platform/reactive/SubscriptionBag.h"

#include <string>

namespace wf {

class MMeta;
class Text;
struct ObjectTemplate;

class UIPReadyToResetPopup final : public UIPResetPopup, public IResetOffer {
public:
    static constexpr const char* TemplateName = "UIPReadyToResetPopup";

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    void ShowReadyToResetPopup() override;

    // The bonus line, set by the template; shown only while a reset raises the income.
    Text* NextRunText = nullptr;
    // "Next run: income x1.5".
    static std::string NextRunLabel(double multiplier);

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;
    void OnEnabled() override;
    void OnDisabled() override;
    // Closes this popup and opens the confirmation while it closes.
    void OnResetClicked() override;

private:
    SubscriptionBag _provided;
    MMeta* _mMeta = nullptr;
};

} // namespace wf
