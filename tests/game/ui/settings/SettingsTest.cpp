// The settings popup through real taps: the switches stored and shown, the rate-us button only for
// a player who has not rated (and the shorter card without it), the privacy page, and the gear on
// the gameplay screen that opens it.
#include "game/services/rateus/RateUsFixture.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "game/ui/settings/UIPSettingsButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wf::test {
namespace {

class SettingsTest : public RateUsFixture {
protected:
    void AddUiEntities(UIConfig& ui) override {
        RateUsFixture::AddUiEntities(ui);
        ui.UIEntities.push_back({&UIWGameplay::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPInGameTopPanel::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPSettingsButton::RegisterTemplate(), true});
    }
    void OpenSettings() {
        settingsPopup->Show(false).Forget();
        Frames(5);
        ASSERT_TRUE(settingsPopup->IsOpen.Value());
    }
    float CardHeight() const { return settingsPopup->PanelRT->SizeDelta().y; }
};

TEST_F(SettingsTest, TheGearOnTheGameplayScreenOpensThePopup) {
    Launch();
    uiManager->ShowWindow<UIWGameplay>().Forget();
    Frames(10);
    auto* gear = uiManager->ResolveUIEntity<UIPSettingsButton>();
    ASSERT_TRUE(gear);
    ASSERT_TRUE(gear->IsOpen.Value());
    TapUi(*gear->Button);
    Frames(30);
    EXPECT_TRUE(settingsPopup->IsOpen.Value());
}

struct SwitchCase {
    const char* Name;
    ObservableValue<bool> MData::*Setting;
    const char* Key;
    SettingsSwitch UIPSettingsPopUp::*Switch;
};

TEST_F(SettingsTest, EachSwitchFlipsItsStoredSettingAndItsIconFollows) {
    Launch();
    for (const SwitchCase c :
         {SwitchCase{"sound", &MData::SoundEnabled, "SoundEnabled", &UIPSettingsPopUp::Sound},
          SwitchCase{"vibration", &MData::VibrationEnabled, "VibrationEnabled",
                     &UIPSettingsPopUp::Vibration}}) {
        OpenSettings();
        ObservableValue<bool>& setting = mData->*c.Setting;
        const SettingsSwitch& shown = settingsPopup->*c.Switch;
        const bool before = setting.Value();
        TapUi(*shown.Button);
        EXPECT_EQ(setting.Value(), !before) << c.Name;
        EXPECT_EQ(store.GetInt(c.Key, -1) != 0, !before) << c.Name; // written, not only shown
        EXPECT_EQ(shown.StateText->GetText(), !before ? "ON" : "OFF") << c.Name;
        TapUi(*shown.Button);
        EXPECT_EQ(setting.Value(), before) << c.Name;
        EXPECT_EQ(shown.StateText->GetText(), before ? "ON" : "OFF") << c.Name;

        // Changed elsewhere while the popup is hidden: right at the next opening.
        settingsPopup->Hide(false).Forget();
        Frames(5);
        setting.SetValue(!before);
        OpenSettings();
        EXPECT_EQ(shown.StateText->GetText(), !before ? "ON" : "OFF") << c.Name;
        settingsPopup->Hide(false).Forget();
        Frames(5);
    }
    // The sound icon shows the muted speaker when sound is off.
    mData->SoundEnabled.SetValue(false);
    EXPECT_EQ(settingsPopup->Sound.Icon->Sprite(), "sound_off");
}

TEST_F(SettingsTest, OnlyAPlayerWhoHasNotRatedSeesTheRateUsButton) {
    Launch();
    for (const RateUsStatus s : {RateUsStatus::NeverShown, RateUsStatus::Closed, RateUsStatus::Rated5,
                                 RateUsStatus::RatedLessThan5}) {
        mData->RateUsStatus.SetValue(int(s));
        OpenSettings();
        const bool offered = !HasRated(int(s));
        EXPECT_EQ(settingsPopup->RateUsButton->Object().ActiveSelf(), offered) << int(s);
        EXPECT_FLOAT_EQ(CardHeight(), settingsPopup->DefaultPanelHeight() -
                                          (offered ? 0.0f : settingsPopup->HeightReductionPerButton))
            << int(s);
        settingsPopup->Hide(false).Forget();
        Frames(5);
    }
}

TEST_F(SettingsTest, RatingThroughTheButtonRemovesItAtTheNextOpening) {
    Launch();
    OpenSettings();
    TapUi(*settingsPopup->RateUsButton);
    Frames(30);
    EXPECT_FALSE(settingsPopup->IsOpen.Value());
    ASSERT_TRUE(RateUsShown());
    EXPECT_FALSE(rateUsPopup->OpenedFromManager);
    TapStar(4);
    TapUi(*rateUsPopup->RateButton);
    Frames(30);
    EXPECT_EQ(browser.Opened, std::vector<std::string>{StoreUrl});
    OpenSettings();
    EXPECT_FALSE(settingsPopup->RateUsButton->Object().ActiveSelf());
}

TEST_F(SettingsTest, ThePrivacyButtonOpensThePageAndTheCloseButtonsClose) {
    Launch();
    OpenSettings();
    TapUi(*settingsPopup->PrivacyButton);
    EXPECT_EQ(browser.Opened, std::vector<std::string>{PrivacyUrl});
    EXPECT_TRUE(settingsPopup->IsOpen.Value());
    TapUi(*settingsPopup->CloseButton1);
    Frames(30);
    EXPECT_FALSE(settingsPopup->IsOpen.Value());
    // Beside the card, on the dimmed backdrop, once the guard against the opening's own double tap
    // is over.
    OpenSettings();
    Frames(int(ResetPopupParts::BackdropGuardSeconds * 60.0));
    TapScreen({40.0f, 40.0f});
    Frames(30);
    EXPECT_FALSE(settingsPopup->IsOpen.Value());
}

} // namespace
} // namespace wf::test
