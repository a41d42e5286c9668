// The common ground of the two reset popups: a popup over everything with two close buttons (the
// "later" button and the dimmed backdrop) and one reset button.
//
// Owns the button bindings of one showing, in ShowtimeDisposables: they end when the popup starts
// to hide, so a tap that comes after a close or a reset does nothing. The close buttons act from
// the start of a showing; the reset button only once the popup is fully shown, so the second tap
// of a double tap that opened the popup never lands on it.
#pragma once

#include "framework/ui/UIPopUpPanel.h"

namespace wf {

class PIButton;
class SceneObject;

class UIPResetPopup : public UIPopUpPanel {
public:
    // The parts, set by the template.
    PIButton* CloseButton1 = nullptr; // "later"
    PIButton* CloseButton2 = nullptr; // the backdrop
    PIButton* ResetButton = nullptr;

    // The back key presses the close button.
    bool OnBackPressed() override;

protected:
    // The template's parts: the backdrop, the card with its texts, and the two buttons, either the
    // reset button wide with a smaller close button under it, or close on the left and reset on the
    // right (a reset button somewhere else than the one of the popup before).
    struct Texts {
        const char* Title;
        const char* Message;
        const char* Reset;
        const char* Close;
    };
    enum class ButtonRow { Stacked, SideBySide };
    // Returns the card, for what a popup adds to it.
    static SceneObject& Build(SceneObject& root, UIPResetPopup& popup, const Texts& texts, ButtonRow row);

    void OnShowBegin() override;
    void OnShowEnd() override;
    // The reset button's first tap of a showing.
    virtual void OnResetClicked() = 0;
};

} // namespace wf
