/*
 * Runs the settings card: two switches, the save code rows, the privacy page and the rating offer.
 * The template lays all six rows out, OnCreation removes those the configuration turns off, and
 * OnShowBegin fits the card to the rating row and binds the taps. A switch tap changes only the
 * value in MData; the subscriptions made in OnCreation then redraw the switch. The save code and
 * rating rows replace this popup with another one.
 */
#include "game/ui/settings/UIPSettingsPopUp.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/services/rateus/RateUsStatus.h"
#include "game/services/rateus/UIPRateUsPopup.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/CardParts.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "game/ui/settings/UIPSaveCodePopup.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace wf {

namespace {

// Six rows on a card short enough that a landscape phone, where the card shrinks to the screen's
// height, still shows every row at least a finger's height.
constexpr glm::vec2 CardSize{860.0f, 1100.0f};
constexpr glm::vec2 RowSize{640.0f, PopupParts::MinTapSize};
constexpr float FirstRowTop = 190.0f;
constexpr float RowStep = 144.0f;

// The top of row `row` (from 0), measured from the card's top.
glm::vec2 RowOffset(int row) {
    // Lower rows have more negative offsets: row 0 starts at -190 and row 5 at -190 - 5 * 144 =
    // -910, on a card 1100 high.
    return {0.0f, -FirstRowTop - RowStep * float(row)};
}

// Makes a row button and adds an icon on its left and a state text on its right. The state text
// stays blank and the icon shows the enabled sprite until Show is called.
SettingsSwitch BuildSwitch(SceneObject& card, std::string_view name, std::string_view label, int row,
                           std::string enabledSprite, std::string disabledSprite) {
    SettingsSwitch s;
    Text* labelText = nullptr;
    s.Button = &CardParts::LabelButton(card, name, label, {0.5f, 1.0f}, RowOffset(row), RowSize,
                                       UIPalette::Go, &labelText);
    // The label is aligned left and shifted to leave the left end of the face to the icon.
    labelText->Align = TextAlign::Left;
    RectTransform::Of(labelText->Object()).SetAnchoredPosition({150.0f, 0.0f});
    SceneObject& face = s.Button->MainPartPI->Object();
    s.Icon = &PopupParts::Icon(face, "Icon", enabledSprite, {0.0f, 0.5f}, {96.0f, 96.0f}, {30.0f, 0.0f});
    s.StateText = &PopupParts::Label(face, "State", {1.0f, 0.5f}, {150.0f, 80.0f}, 48,
                                     PopupParts::ButtonTextColor, {-30.0f, 0.0f});
    // The strings are moved last, because the icon above still needed enabledSprite.
    s.EnabledIconSprite = std::move(enabledSprite);
    s.DisabledIconSprite = std::move(disabledSprite);
    return s;
}

} // namespace

void SettingsSwitch::Show(bool enabled) const {
    Icon->SetSprite(enabled ? EnabledIconSprite : DisabledIconSprite);
    // The vibration switch uses one sprite for both states, so the fading to 0.55 is what sets its
    // icon apart when off.
    Icon->Color = glm::vec4(1.0f, 1.0f, 1.0f, enabled ? 1.0f : 0.55f);
    StateText->SetText(enabled ? "ON" : "OFF");
    Button->SetButtonColor(enabled ? UIPalette::Go : UIPalette::Quiet);
    // Both colours follow the setting, so a button that cannot be tapped for a while still shows
    // whether it is on.
    Button->SetNotInteractableColor(enabled ? UIPalette::Go : UIPalette::Quiet);
}

const ObjectTemplate& UIPSettingsPopUp::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPSettingsPopUp>();
        popup.CloseButton2 = &ResetPopupParts::Backdrop(root);
        SceneObject& card = CardParts::Card(root, CardSize, "Settings");
        popup.PanelRT = &RectTransform::Of(card);
        // One hidden row shortens the card by exactly one row step, which keeps the margin under
        // the last row the same.
        popup.HeightReductionPerButton = RowStep;
        popup.CloseButton1 = &CardParts::CloseCross(card);
        popup.Sound = BuildSwitch(card, "SoundButton", "Sound", 0, "sound_on", "sound_off");
        popup.Vibration = BuildSwitch(card, "VibrationButton", "Vibration", 1, "vibration", "vibration");
        popup.ExportButton = &CardParts::LabelButton(card, "ExportSaveButton", "Export save", {0.5f, 1.0f},
                                                     RowOffset(2), RowSize, UIPalette::Link);
        popup.ImportButton = &CardParts::LabelButton(card, "ImportSaveButton", "Import save", {0.5f, 1.0f},
                                                     RowOffset(3), RowSize, UIPalette::Link);
        popup.PrivacyButton = &CardParts::LabelButton(card, "PrivacyButton", "Privacy policy", {0.5f, 1.0f},
                                                      RowOffset(4), RowSize, UIPalette::Link);
        // Last, at the bottom: hiding it takes exactly its row off the card.
        popup.RateUsButton = &CardParts::LabelButton(card, "RateUsButton", "Rate us", {0.5f, 1.0f},
                                                     RowOffset(5), RowSize, UIPalette::Warm);
        ResetPopupParts::Animate(popup, root, card);
    });
}

AsyncTask<> UIPSettingsPopUp::OnCreation() {
    // Read before anything resizes the card. OnShowBegin calculates from this stored height and
    // not from the current one, so repeated showings do not shrink the card further.
    _defaultPanelHeight = PanelRT->Size().y;
    const bool found = co_await Managers::ResolveAllAsync(*this, "the settings switch nothing", _mData);
    // The subscriptions at the end use _mData unchecked, so creation stops here without it.
    if (!found) {
        co_return;
    }
    _uipRateUs = co_await UIM::ResolveUIEntityAsync<UIPRateUsPopup>();
    // Not fatal: the other rows still work, and the handler of the rating row checks the pointer
    // again.
    if (!_uipRateUs) {
        LogError("UIPRateUsPopup is not available: the rate-us button opens nothing");
    }
    co_await Managers::ResolveAllAsync(*this, "the privacy page cannot be opened", _mConfig);
    // A missing configuration counts as save codes turned off.
    _saveCodes = _mConfig && _mConfig->Core().SaveCodes;
    if (!_saveCodes) {
        // Without save codes the card is as it was: their two rows go, and the rows below move up.
        for (PIButton* row : {ExportButton, ImportButton}) {
            row->Object().SetActive(false);
        }
        // Privacy moves up from -766 to -478 and the rating row from -910 to -622, and the card
        // goes from 1100 to 1100 - 2 * 144 = 812.
        RectTransform::Of(PrivacyButton->Object()).SetAnchoredPosition(RowOffset(2));
        RectTransform::Of(RateUsButton->Object()).SetAnchoredPosition(RowOffset(3));
        _defaultPanelHeight -= 2.0f * HeightReductionPerButton;
    }
    if (Sound.Button) {
        // Kept in _icons and not among the bindings of a showing, so the switches follow the
        // settings for as long as the popup exists, also when a value changes while it is hidden.
        _icons.Add(_mData->SoundEnabled.Subscribe([this](const bool& on) { Sound.Show(on); }));
    }
    _icons.Add(_mData->VibrationEnabled.Subscribe([this](const bool& on) { Vibration.Show(on); }));
}

// Does not touch the switch itself: SetValue reaches the subscription from OnCreation, which calls
// Show with the new value.
void UIPSettingsPopUp::Toggle(ObservableValue<bool>& setting) {
    setting.SetValue(!setting.Value());
    // A setting is the player's choice: it survives a crash right after the tap.
    _mData->SaveData();
}

void UIPSettingsPopUp::OnShowBegin() {
    if (!_mData) {
        return;
    }
    // Checked at each showing, since the player may have rated the game since the last one.
    const bool offerRating = !HasRated(_mData->RateUsStatus.Value());
    RateUsButton->Object().SetActive(offerRating);
    // Only the height changes. With all rows the card is 1100 high, or 956 without the rating row;
    // without save codes it is 812 or 668.
    PanelRT->SetSizeDelta({PanelRT->SizeDelta().x,
                           _defaultPanelHeight - HeightReductionPerButton * (offerRating ? 0.0f : 1.0f)});

    SubscriptionBag& showtime = ShowtimeDisposables();
    if (Sound.Button) {
        showtime.Add(Sound.Button->OnClick.Subscribe([this] { Toggle(_mData->SoundEnabled); }));
    }
    showtime.Add(Vibration.Button->OnClick.Subscribe([this] { Toggle(_mData->VibrationEnabled); }));
    showtime.Add(RateUsButton->OnClick.Subscribe([this] {
        if (!_uipRateUs) {
            return;
        }
        // Set before Show, so that the rating popup already has the value when its showing begins.
        _uipRateUs->OpenedFromManager = false;
        Hide(true).Forget();
        _uipRateUs->Show(true).Forget();
    }));
    // The settings stay open behind the page, unlike with the rating and save code rows.
    showtime.Add(PrivacyButton->OnClick.Subscribe([this] {
        if (_mConfig) {
            UrlOpener::Open(_mConfig->UrlsConfig().PrivacyPolicyUrl);
        }
    }));
    // Without save codes OnCreation has hidden both rows, so there is nothing to bind.
    if (_saveCodes) {
        showtime.Add(ExportButton->OnClick.Subscribe([this] { OpenSaveCode(true); }));
        showtime.Add(ImportButton->OnClick.Subscribe([this] { OpenSaveCode(false); }));
    }
    showtime.Add(CloseButton1->OnClick.Subscribe([this] { Hide(true).Forget(); }));
    ResetPopupParts::OnBackdropClick(
        *CloseButton2, [this] { Hide(true).Forget(); }, showtime);
}

bool UIPSettingsPopUp::OnBackPressed() {
    CloseButton1->OnClick.Execute(); // what the button does while the popup is shown, and nothing when not
    return true;
}

void UIPSettingsPopUp::OpenSaveCode(bool exporting) {
    // Looked up at the tap: the settings open without waiting for a popup they may never show.
    auto* saveCode = UIM::ResolveUIEntity<UIPSaveCodePopup>();
    if (!saveCode) {
        LogError("UIPSaveCodePopup is not available: the save cannot be exported or imported");
        return;
    }
    // The save code popup gets its texts before it is shown, so it never appears with those of an
    // earlier use. For an import this is also the moment the clipboard is read.
    if (exporting) {
        saveCode->ShowExport();
    } else {
        saveCode->ShowImport();
    }
    Hide(true).Forget();
    saveCode->Show(true).Forget();
}

} // namespace wf
