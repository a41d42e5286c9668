// The settings popup through real taps: the switches stored and shown, the rate-us button only for
// a player who has not rated (and the shorter card without it), the privacy page, and the gear on
// the gameplay screen that opens it.
#include "game/services/rateus/RateUsFixture.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "game/ui/settings/UIPSaveCodePopup.h"
#include "game/ui/settings/UIPSettingsButton.h"
#include "platform/services/Clipboard.h"
#include "platform/store/StoreBackup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace wf::test {
namespace {

class SettingsTest : public RateUsFixture {
protected:
    // The base call runs first, so the popups the fixture registers stay in the list and the
    // gameplay window, its top panel, the gear and the save code popup are added to them. An
    // entity a test resolves through uiManager has to be registered here before Launch.
    void AddUiEntities(UIConfig& ui) override {
        RateUsFixture::AddUiEntities(ui);
        ui.UIEntities.push_back({&UIWGameplay::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPInGameTopPanel::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPSettingsButton::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPSaveCodePopup::RegisterTemplate(), true});
    }
    // Shows without waiting for the returned task, then runs five frames for the opening to
    // finish. ASSERT_TRUE returns from this helper alone, so after a failure here the calling test
    // still runs on.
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
    // The test shows just the gameplay window; that the gear is open as well is part of what is
    // checked, since nothing here shows it.
    auto* gear = uiManager->ResolveUIEntity<UIPSettingsButton>();
    ASSERT_TRUE(gear);
    ASSERT_TRUE(gear->IsOpen.Value());
    TapUi(*gear->Button);
    Frames(30);
    EXPECT_TRUE(settingsPopup->IsOpen.Value());
}

// One row per switch. The pointers to members let one loop read both the setting in MData and the
// matching widget group in the popup.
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
        // A reference to the live setting, so reads after a tap see the new value, while `before`
        // is a copy that keeps the old one.
        ObservableValue<bool>& setting = mData->*c.Setting;
        const SettingsSwitch& shown = settingsPopup->*c.Switch;
        const bool before = setting.Value();
        TapUi(*shown.Button);
        EXPECT_EQ(setting.Value(), !before) << c.Name;
        // A missing key reads as -1, which counts as on. With `before` true the tap must therefore
        // have stored 0: an unwritten key would give true where false is expected.
        EXPECT_EQ(store.GetInt(c.Key, -1) != 0, !before) << c.Name; // written, not only shown
        EXPECT_EQ(shown.StateText->GetText(), !before ? "ON" : "OFF") << c.Name;
        TapUi(*shown.Button);
        EXPECT_EQ(setting.Value(), before) << c.Name;
        EXPECT_EQ(shown.StateText->GetText(), before ? "ON" : "OFF") << c.Name;

        // Changed elsewhere while the popup is hidden: right at the next opening.
        settingsPopup->Hide(false).Forget();
        Frames(5);
        // No tap and no open popup here, so the text checked below has to be brought up to date by
        // the opening itself.
        setting.SetValue(!before);
        OpenSettings();
        EXPECT_EQ(shown.StateText->GetText(), !before ? "ON" : "OFF") << c.Name;
        settingsPopup->Hide(false).Forget();
        Frames(5);
    }
    // The sound icon shows the muted speaker when sound is off.
    mData->SoundEnabled.SetValue(false);
    // Read without opening the popup again; the loop left it hidden.
    EXPECT_EQ(settingsPopup->Sound.Icon->Sprite(), "sound_off");
}

TEST_F(SettingsTest, OnlyAPlayerWhoHasNotRatedSeesTheRateUsButton) {
    Launch();
    // The popup is opened again for each status, so whatever one opening hid or shortened has to
    // be worked out anew by the next.
    for (const RateUsStatus s : {RateUsStatus::NeverShown, RateUsStatus::Closed, RateUsStatus::Rated5,
                                 RateUsStatus::RatedLessThan5}) {
        mData->RateUsStatus.SetValue(int(s));
        OpenSettings();
        const bool offered = !HasRated(int(s));
        EXPECT_EQ(settingsPopup->RateUsButton->Object().ActiveSelf(), offered) << int(s);
        // The expected height is counted from the default, less one row at most. If two statuses
        // in a row hide the button, a reduction that piled up over the openings would make the
        // second card too short and fail.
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
    // The tap has to swap the popups: settings closes and the rating popup appears, marked as not
    // opened by the manager.
    TapUi(*settingsPopup->RateUsButton);
    Frames(30);
    EXPECT_FALSE(settingsPopup->IsOpen.Value());
    ASSERT_TRUE(RateUsShown());
    EXPECT_FALSE(rateUsPopup->OpenedFromManager);
    TapStar(4);
    TapUi(*rateUsPopup->RateButton);
    Frames(30);
    // Comparing the whole list also catches a second page being opened, not just a missing one.
    EXPECT_EQ(browser.Opened, std::vector<std::string>{StoreUrl});
    OpenSettings();
    // The test never sets RateUsStatus itself, so the button can be gone only because the rating
    // above was recorded.
    EXPECT_FALSE(settingsPopup->RateUsButton->Object().ActiveSelf());
}

TEST_F(SettingsTest, ThePrivacyButtonOpensThePageAndTheCloseButtonsClose) {
    Launch();
    OpenSettings();
    TapUi(*settingsPopup->PrivacyButton);
    EXPECT_EQ(browser.Opened, std::vector<std::string>{PrivacyUrl});
    // Opening the page leaves the settings popup up; the close button below needs it open.
    EXPECT_TRUE(settingsPopup->IsOpen.Value());
    TapUi(*settingsPopup->CloseButton1);
    Frames(30);
    EXPECT_FALSE(settingsPopup->IsOpen.Value());
    // Beside the card, on the dimmed backdrop, once the guard against the opening's own double tap
    // is over.
    OpenSettings();
    // Seconds times 60 gives frames at 60 a second. The cast drops a fraction of a frame, which
    // the five frames already run by OpenSettings more than make up.
    Frames(int(ResetPopupParts::BackdropGuardSeconds * 60.0));
    TapScreen({40.0f, 40.0f});
    Frames(30);
    EXPECT_FALSE(settingsPopup->IsOpen.Value());
}

// The clipboard the test reads and fills.
class TestClipboard final : public IClipboard {
public:
    // The view is copied into a string because the caller's text may be gone by the time the test
    // reads it.
    bool SetText(std::string_view text) override {
        Text = std::string(text);
        return true;
    }
    std::optional<std::string> GetText() override { return Text; }

    // Tests also write this directly to play another program's copy; nullopt is a clipboard
    // without text.
    std::optional<std::string> Text;

private:
    // Declared last, so it is built after Text and destroyed before it: Text is alive for as long
    // as the scope is.
    Clipboard::Scope _installed{*this};
};

// The device's backups: counts the copies, or refuses them as a full disk does.
class TestBackups final : public IStoreBackup {
public:
    // Left out of the count, so Taken tells only of backups asked for through BackUpNow.
    void BackUpInBackground() override {}
    // A refusal fills in the reason and leaves Taken alone. The import shows that reason to the
    // player in brackets.
    bool BackUpNow(std::string& error) override {
        if (Refuse) {
            error = "the disk is full";
            return false;
        }
        ++Taken;
        return true;
    }

    int Taken = 0;
    bool Refuse = false;

private:
    StoreBackupService::Scope _installed{*this};
};

class SaveCodeSettingsTest : public SettingsTest {
protected:
    // Resolved at each call rather than kept, and dereferenced at once, so it is for use after
    // Launch.
    UIPSaveCodePopup& SaveCodePopup() { return *uiManager->ResolveUIEntity<UIPSaveCodePopup>(); }
    std::string Message() { return SaveCodePopup().MessageText->GetText(); }
    // Reads the record back from the store, not from mData, so a test can tell what was written
    // from what is merely in memory. The current ContinentId picks the key.
    int StoredLevel() {
        ContinentSaveData record;
        JsonRecord::FromText(store.GetString(MData::ContinentKey(mData->CCData.ContinentId), ""), record);
        return record.Level;
    }
    // Opens the settings and taps Export save or Import save.
    void Tap(PIButton* UIPSettingsPopUp::*button) {
        // A full round for either button: settings opens, the tap closes it, and the save code
        // popup must be up 30 frames later.
        OpenSettings();
        TapUi(*(settingsPopup->*button));
        Frames(30);
        ASSERT_FALSE(settingsPopup->IsOpen.Value());
        ASSERT_TRUE(SaveCodePopup().IsOpen.Value());
    }
    void Close() {
        TapUi(*SaveCodePopup().CloseButton1);
        Frames(30);
    }

    // Members of the fixture, so both fakes are in place before the test body calls Launch.
    TestClipboard clipboard;
    TestBackups backups;
};

TEST_F(SaveCodeSettingsTest, AnExportedCodeIsImportedOnlyOnceConfirmedAndAfterABackup) {
    Launch();
    // Set in memory with no save by the test, so the exported code must hold the running progress.
    // Levels are stored from 0 and shown from 1: 5 here appears as Level 6 in the message.
    mData->CCData.Level = 5;
    mData->CCData.Money = 777.0;
    Tap(&UIPSettingsPopUp::ExportButton);
    ASSERT_TRUE(clipboard.Text);
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(clipboard.Text->rfind("WF1-", 0), 0u);
    EXPECT_NE(Message().find("Level 6, money 777"), std::string::npos) << Message();
    Close();

    // The store now holds level 1 and the code level 5, so StoredLevel tells whether the import
    // has happened.
    mData->CCData.Level = 1;
    mData->SaveContinentData();
    Tap(&UIPSettingsPopUp::ImportButton);
    EXPECT_NE(Message().find("This code holds:\nLevel 6, money 777"), std::string::npos) << Message();
    EXPECT_NE(Message().find("It replaces your save:\nLevel 2"), std::string::npos) << Message();
    EXPECT_EQ(StoredLevel(), 1); // asked, not replaced
    EXPECT_EQ(backups.Taken, 0);

    // The first confirmation takes one backup and replaces the stored record within the tap
    // itself, as no frames run before the checks.
    TapUi(*SaveCodePopup().ConfirmButton);
    EXPECT_EQ(backups.Taken, 1);
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_NE(Message().find("Your save is imported"), std::string::npos) << Message();
    // The run's record is dropped: a save now writes nothing of the old progress back, nor do keys
    // awarded before the game closes.
    const int keys = store.GetInt("Keys", -1);
    // The keys are read with the defaults -1 before and -2 after, so a key missing both times
    // would not pass as unchanged.
    mData->KeysTakeOff(3);
    mData->SaveContinentData();
    EXPECT_EQ(StoredLevel(), 5);
    EXPECT_EQ(store.GetInt("Keys", -2), keys);
    EXPECT_FALSE(Engine::Current().QuitRequested());
    // The same button now has a second meaning: once the import is done, confirming asks the game
    // to quit.
    TapUi(*SaveCodePopup().ConfirmButton);
    EXPECT_TRUE(Engine::Current().QuitRequested());
}

TEST_F(SaveCodeSettingsTest, AnImportThatCannotGoAheadSaysWhyAndChangesNothing) {
    Launch();
    mData->CCData.Level = 3;
    Tap(&UIPSettingsPopUp::ExportButton);
    const std::string code = *clipboard.Text;
    Close();
    // Level 1 is saved after level 3 was exported, so a code wrongly taken over would show as 3 in
    // the checks below.
    mData->CCData.Level = 1;
    mData->SaveContinentData();

    // Says is a part of the message expected after the confirm button is tapped, whether the
    // refusal came at the opening or at the confirmation.
    struct Case {
        const char* Name;
        std::optional<std::string> Clipboard;
        bool BackupRefused;
        const char* Says;
    };
    const Case cases[] = {
        {"an empty clipboard", std::nullopt, false, "The clipboard holds no text"},
        {"a code cut short", code.substr(0, code.size() - 7), false, "damaged or incomplete"},
        {"a code from a newer game", "WF3" + code.substr(3), false, "newer version of Wayfare"},
        {"no backup can be kept", code, true,
         "a backup of the current save could not be kept (the disk is full)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        clipboard.Text = c.Clipboard;
        backups.Refuse = c.BackupRefused;
        Tap(&UIPSettingsPopUp::ImportButton);
        // Tapped in every case, even where the code was already refused: confirming must not
        // import it. For the refused backup this tap is what starts the attempt.
        TapUi(*SaveCodePopup().ConfirmButton);
        EXPECT_NE(Message().find(c.Says), std::string::npos) << Message();
        EXPECT_EQ(StoredLevel(), 1);
        EXPECT_EQ(mData->CCData.Level, 1);
        EXPECT_FALSE(Engine::Current().QuitRequested());
        // The confirm tap may already have closed the popup, and Close needs its button on screen.
        if (SaveCodePopup().IsOpen.Value()) {
            Close();
        }
    }
}

TEST_F(SaveCodeSettingsTest, SwitchedOffTheCardIsAsItWasWithoutTheirRows) {
    // Changed before Launch, so the popup is built and opened with save codes off.
    config.Core->SaveCodes = false;
    Launch();
    OpenSettings();
    EXPECT_FALSE(settingsPopup->ExportButton->Object().ActiveSelf());
    EXPECT_FALSE(settingsPopup->ImportButton->Object().ActiveSelf());
    // The card of six rows, less the two: the four rows it had before save codes.
    EXPECT_FLOAT_EQ(settingsPopup->PanelRT->SizeDelta().y,
                    1100.0f - 2.0f * settingsPopup->HeightReductionPerButton);
    // The rate-us row has moved to the height of the hidden import row, so no gap is left. It
    // still counts as shown, or the card would be three rows shorter, not two.
    EXPECT_FLOAT_EQ(RectTransform::Of(settingsPopup->RateUsButton->Object()).AnchoredPosition().y,
                    RectTransform::Of(settingsPopup->ImportButton->Object()).AnchoredPosition().y);
}

} // namespace
} // namespace wf::test
