// UIPGdrp: the UI popup of privacy consent (its stored key is "GDRP").
// The privacy consent popup of a first start: what the game records and why, the privacy policy
// behind two links, and the player's answer, accept or refuse.
//
// It shows and hides at once, without an animation of its own, over a dimmed backdrop that keeps
// every tap off the map until the player has answered. The answer buttons act only once the popup
// is fully shown and on their first tap of a showing (Events::GDPRAccepted or
// Events::GDPRRefused, then the popup hides); the links open the privacy policy on every tap and
// leave the popup open. Owns the button bindings of one showing, in ShowtimeDisposables.
#pragma once

#include "framework/ui/UIPopUpPanel.h"

namespace wf {

class PIButton;
struct ObjectTemplate;
struct UrlsConfig;

class UIPGdrp final : public UIPopUpPanel {
public:
    static constexpr const char* TemplateName = "UIPGdrp";

    // The parts, set by the template.
    PIButton* AcceptButton = nullptr;
    PIButton* RefuseButton = nullptr;
    PIButton* LinkButton1 = nullptr; // "Privacy policy"
    PIButton* LinkButton2 = nullptr; // "Your data": the same policy

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

protected:
    AsyncTask<> OnCreation() override;
    void OnShowEnd() override;

private:
    void OpenPrivacyPolicy() const;

    const UrlsConfig* _urlsConfig = nullptr;
};

} // namespace wf
