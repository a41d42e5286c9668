// The settings popup: sound and vibration switches (the player's settings, which the sound and
// haptics services follow), the export and import of the save code (when switched on), the privacy page, and
// the rate-us prompt for a player who has not rated yet. The card is shorter by HeightReductionPerButton when
// the rate-us button is hidden.
//
// Owns the icon bindings for its whole life (so a change made while it is hidden shows at the next
// opening) and the button bindings of one showing. A switch is written to the store at once.
#pragma once

#include "framework/ui/UIPopUpPanel.h"
#include "platform/reactive/SubscriptionBag.h"

#include <string>

namespace wf {

class Image;
class MConfig;
class MData;
class PIButton;
class RectTransform;
class Text;
class UIPRateUsPopup;
struct ObjectTemplate;

// One switch of the popup: its button, the icon that shows the state, and a state word.
struct SettingsSwitch {
    PIButton* Button = nullptr;
    Image* Icon = nullptr;
    Text* StateText = nullptr;
    std::string EnabledIconSprite;
    std::string DisabledIconSprite;

    // The icon, the word and the face colour of the state.
    void Show(bool enabled) const;
};

class UIPSettingsPopUp final : public UIPopUpPanel {
public:
    static constexpr const char* TemplateName = "UIPSettingsPopUp";

    // The parts, set by the template.
    RectTransform* PanelRT = nullptr;
    float HeightReductionPerButton = 0.0f;
    PIButton* CloseButton1 = nullptr; // the cross
    PIButton* CloseButton2 = nullptr; // the dimmed backdrop
    SettingsSwitch Sound;             // optional: without a button, sound is not offered
    SettingsSwitch Vibration;
    PIButton* RateUsButton = nullptr;
    PIButton* PrivacyButton = nullptr;
    PIButton* ExportButton = nullptr; // with save codes switched on
    PIButton* ImportButton = nullptr;

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    // The card's height as built.
    float DefaultPanelHeight() const { return _defaultPanelHeight; }

    // The back key presses the close button.
    bool OnBackPressed() override;

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;

private:
    void Toggle(ObservableValue<bool>& setting);
    void OpenSaveCode(bool exporting);

    float _defaultPanelHeight = 0.0f;
    MData* _mData = nullptr;
    MConfig* _mConfig = nullptr;
    UIPRateUsPopup* _uipRateUs = nullptr;
    bool _saveCodes = false; // the content's switch, read at creation
    SubscriptionBag _icons;
};

} // namespace wf
