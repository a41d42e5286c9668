// The welcome-back popup: what the cars earned while the player was away ("+12.3k", the time it
// paid for) and a button that collects it. The money is the player's and saved before the popup
// opens (MOfflineEarnings); the button and the dim backdrop only close it.
//
// Opens by itself once the economy holds an unseen payment and the gameplay screen is up; owns the
// watch of both (for its whole life) and the button bindings of one showing.
#pragma once

#include "framework/ui/UIPopUpPanel.h"
#include "platform/reactive/SubscriptionBag.h"

#include <string>

namespace wf {

class MOfflineEarnings;
class PIButton;
class Text;
struct ObjectTemplate;

class UIPWelcomeBackPopup final : public UIPopUpPanel {
public:
    static constexpr const char* TemplateName = "UIPWelcomeBackPopup";

    // The parts, set by the template.
    PIButton* CollectButton = nullptr;
    PIButton* Backdrop = nullptr;
    Text* AmountText = nullptr;
    Text* MessageText = nullptr;

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    // "+12.3k": the amount as the price labels show it.
    static std::string AmountLabel(double amount);
    // "Your cars drove on for 30 min while you were away."; past the cap it says the time paid.
    static std::string AwayMessage(double minutesAway, double minutesPaid);

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;
    void OnDisabled() override;

private:
    void ShowWhenDue();
    void Collect();

    MOfflineEarnings* _offline = nullptr;
    SubscriptionBag _watch;
};

} // namespace wf
