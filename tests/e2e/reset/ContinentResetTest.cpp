// The continent reset as a player meets it: the whole game on a data folder holding a completed
// continent, the ready-to-reset popup coming by itself, its buttons and the confirmation's tapped
// through real pointer events (double taps included), what the SQLite store holds, and a process
// killed while the fade overlay is up: the next start is either the completed continent or the
// fully reset one with the continent counted for the reset bonus, never a mix. The offer says what
// the next run will have and the top panel shows the bonus once there is one. Beside them, what a
// finger or a key meets around the popups: a popup opened by a double tap stays open, the back key
// closes the newest popup and nothing more, and the reset closes a city's upgrade popup.
#include "framework/core/Manager.h"
#include "framework/modules/JsonRecord.h"
#include "framework/ui/UIManager.h"
#include "game/app/GameStartup.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/CRoad.h"
#include "game/services/EventTracker.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/PIButton.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "game/ui/settings/UIPSettingsButton.h"
#include "game/ui/settings/UIPSettingsPopUp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/KilledChild.h"
#include "support/PointerEvents.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wf::test {
namespace {

namespace fs = std::filesystem;

constexpr int KeysBeforeReset = 7;
// Start-up, the launch and the economy's 5 seconds before it offers the reset, with room to spare.
constexpr int OfferFrames = 1200;

// The resets the analytics file of a data folder holds: the economy reports each one (consent
// does not apply in the tests' region, so every event is written).
int RecordedResets(const fs::path& dataDir) {
    const std::string text = ReadFile(dataDir / EventTracker::FileName);
    int count = 0;
    for (size_t at = text.find("\"name\":\"game_reset\""); at != std::string::npos;
         at = text.find("\"name\":\"game_reset\"", at + 1)) {
        ++count;
    }
    return count;
}

// One run of the whole game on a data folder, headless, as the program starts it.
class ResetGameRun {
public:
    explicit ResetGameRun(const fs::path& dataDir) : Game(MakeBackend(), dataDir, SourceDir() / "content") {}
    ~ResetGameRun() { Game.Stop(); }

    void Frames(int n) { Game.GetEngine().RunFrames(n); }
    // Runs frames until the condition holds; false when it did not within maxFrames.
    bool FramesUntil(const std::function<bool()>& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            Frames(1);
        }
        return condition();
    }

    UIManager* Ui() const { return Managers::Resolve<UIManager>(); }
    template <class T> T* Popup() const { return Ui() ? Ui()->ResolveUIEntity<T>() : nullptr; }
    MData* Data() const { return Managers::Resolve<MData>(); }

    // A finger's tap at a screen point (pixels from the lower left): pressed one frame, lifted the next.
    void TapAt(glm::vec2 screen) {
        PushPointer(*Backend, PlatformEventType::PointerDown, 100, screen);
        Frames(1);
        PushPointer(*Backend, PlatformEventType::PointerUp, 100, screen);
        Frames(1);
    }
    // A tap in the middle of the element, or near its upper left corner (a full-screen element's
    // middle is under the card).
    void Tap(const Behaviour& element, bool nearCorner = false) {
        const auto corners = RectTransform::Of(element.Object()).ScreenCorners();
        TapAt(nearCorner ? glm::vec2(corners[0].x + 40.0f, corners[2].y - 40.0f)
                         : (corners[0] + corners[2]) * 0.5f);
    }
    void DoubleTap(const Behaviour& element) {
        Tap(element);
        Tap(element);
    }

    // Frames until the game has started: the record loaded, the popups there.
    bool Started() {
        return FramesUntil(
            [this] {
                return Data() && Data()->ContinentLoaded() && Popup<UIPReadyToResetPopup>() &&
                       Popup<UIPResetConfirmationPopup>();
            },
            600);
    }

    // Waits for the ready-to-reset offer and its show animation; false when it did not come.
    bool OfferShown() {
        const bool offered = FramesUntil(
            [this] {
                auto* p = Popup<UIPReadyToResetPopup>();
                return p && p->IsOpen.Value();
            },
            OfferFrames);
        if (offered) {
            Frames(30);
        }
        return offered;
    }

    // Waits for the offer, then taps "Start again" and, once the confirmation is fully shown, "Reset".
    bool ConfirmReset() {
        if (!OfferShown()) {
            return false;
        }
        Tap(*Popup<UIPReadyToResetPopup>()->ResetButton);
        Frames(30);
        DoubleTap(*Popup<UIPResetConfirmationPopup>()->ResetButton);
        return true;
    }

    HeadlessBackend* Backend = nullptr;
    GameStartup Game;

private:
    std::unique_ptr<wf::Backend> MakeBackend() {
        auto backend = std::make_unique<HeadlessBackend>();
        Backend = backend.get();
        return backend;
    }
};

// What a start shows of the continent, read from the data manager and the map.
struct ContinentLook {
    int Level = -1;
    double Money = -1.0;
    int Keys = -1;
    int StatLevels = -1;
    int OpenAreas = -1;
    int CitiesWithGrade = -1;
    int ActiveRoads = -1;
    int FreeCountries = -1;
    int Completions = -1; // the continents completed, which the reset bonus grows with
    int Cities = 0;
    int Countries = 0;

    static ContinentLook Of(const ResetGameRun& run) {
        ContinentLook look;
        const MData* data = run.Data();
        if (!data) {
            return look;
        }
        const ContinentSaveData& cc = data->CCData;
        look.Level = cc.Level;
        look.Money = cc.Money;
        look.Keys = data->Keys.Value();
        look.Completions = data->ContinentsCompleted.Value();
        look.StatLevels = cc.SpeedUpgradeLevel + cc.IncomeUpgradeLevel + cc.ExpUpgradeLevel;
        look.OpenAreas = 0;
        for (const AreaSaveData& area : cc.AreasData) {
            look.OpenAreas += area.Unlocked ? 1 : 0;
        }
        look.CitiesWithGrade = 0;
        const auto& areas = CArea::GetAllComponents();
        for (int i = 0; i < areas.Count(); ++i) {
            for (const CCity* city : areas[i]->Cities) {
                ++look.Cities;
                look.CitiesWithGrade += city->Grade.Value() > 0 ? 1 : 0;
            }
        }
        look.ActiveRoads = CRoad::GetAllComponents().Count();
        look.FreeCountries = 0;
        const auto& countries = CCountry::GetAllComponents();
        look.Countries = countries.Count();
        for (int i = 0; i < countries.Count(); ++i) {
            look.FreeCountries += countries[i]->State.Value() == CountryState::CanUnlockForFree ? 1 : 0;
        }
        return look;
    }

    // Everything back at the start, nothing open, every country free.
    bool FullyReset() const {
        return Level == 0 && Money == 500.0 && Keys == 0 && StatLevels == 0 && OpenAreas == 0 &&
               CitiesWithGrade == 0 && ActiveRoads == 0 && Cities > 0 && FreeCountries == Countries &&
               Completions == 1;
    }
    // The completed continent as it was prepared.
    bool Completed() const {
        return Level == 100 && Keys == KeysBeforeReset && Cities > 0 && CitiesWithGrade == Cities &&
               ActiveRoads > 0 && FreeCountries == 0 && Completions == 0;
    }
};

std::ostream& operator<<(std::ostream& out, const ContinentLook& l) {
    return out << "level " << l.Level << ", money " << l.Money << ", keys " << l.Keys << ", stat levels "
               << l.StatLevels << ", open areas " << l.OpenAreas << ", cities with a grade "
               << l.CitiesWithGrade << "/" << l.Cities << ", roads " << l.ActiveRoads << ", free countries "
               << l.FreeCountries << "/" << l.Countries << ", continents completed " << l.Completions;
}

class ContinentResetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        dataDir =
            fs::temp_directory_path() / ("wayfare-reset-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        PrepareCompletedContinent();
    }
    void TearDown() override {
        fs::remove_all(dataDir);
        Log::SetStderr(true);
    }

    // A first start makes the record; then the stored record is turned into a completed continent
    // (every city connected at the highest grade, every area and country open) with a few keys.
    void PrepareCompletedContinent() {
        {
            ResetGameRun first(dataDir);
            first.Frames(30);
        }
        SqliteKeyValueStore store(dataDir);
        const std::string key = MData::ContinentKey(0);
        ContinentSaveData record;
        JsonRecord::FromText(store.GetString(key, ""), record);
        ASSERT_FALSE(record.CitiesData.empty());
        MData::SetContinentDataToMaxed(record);
        store.SetString(key, JsonRecord::ToText(record));
        store.SetInt(MData::KeysKey, KeysBeforeReset);
        store.SetInt(MData::ContinentsCompletedKey, 0);
        ASSERT_TRUE(store.Flush());
    }

    // The record and keys as committed to the SQLite file, read through a connection of its own once
    // what the running game flushed is written.
    void ReadCommitted(ContinentSaveData& record, int& keys) const {
        ASSERT_TRUE(PlayerStore::Get().WaitForWrites());
        SqliteKeyValueStore store(dataDir);
        JsonRecord::FromText(store.GetString(MData::ContinentKey(0), ""), record);
        keys = store.GetInt(MData::KeysKey, -1);
    }

    fs::path dataDir;
};

TEST_F(ContinentResetTest, ADoubleTappedConfirmationResetsOnceUnderTheFadeStoredBeforeTheOverlayClears) {
    {
        ResetGameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(ContinentLook::Of(run).Completed()) << ContinentLook::Of(run);

        ASSERT_TRUE(run.OfferShown());
        // The offer says what the next run will have; the top panel shows no bonus before a first one.
        Text* nextRun = run.Popup<UIPReadyToResetPopup>()->NextRunText;
        EXPECT_TRUE(nextRun->Object().ActiveInHierarchy());
        EXPECT_EQ(nextRun->GetText(), "Next run: income \u00d71.5");
        auto* topPanel = run.Popup<UIPInGameTopPanel>();
        ASSERT_NE(topPanel, nullptr);
        EXPECT_FALSE(topPanel->IncomeMultiplierGO->ActiveInHierarchy());
        // "Not now" and the backdrop close the offer and reset nothing; the offer opens again.
        for (PIButton* close : {run.Popup<UIPReadyToResetPopup>()->CloseButton1,
                                run.Popup<UIPReadyToResetPopup>()->CloseButton2}) {
            run.Tap(*close, close == run.Popup<UIPReadyToResetPopup>()->CloseButton2);
            run.Frames(30);
            EXPECT_FALSE(run.Popup<UIPReadyToResetPopup>()->IsVisible());
            run.Popup<UIPReadyToResetPopup>()->ShowReadyToResetPopup();
            run.Frames(30);
            ASSERT_TRUE(run.Popup<UIPReadyToResetPopup>()->IsOpen.Value());
        }
        // A double tap on "Start again": the second tap, landing on the confirmation while it
        // grows in, must not confirm.
        run.DoubleTap(*run.Popup<UIPReadyToResetPopup>()->ResetButton);
        run.Frames(60);
        auto* confirmation = run.Popup<UIPResetConfirmationPopup>();
        ASSERT_TRUE(confirmation->IsOpen.Value());
        EXPECT_FALSE(run.Popup<UIPReadyToResetPopup>()->IsVisible());
        EXPECT_EQ(RecordedResets(dataDir), 0);
        EXPECT_EQ(run.Data()->CCData.Level, 100);

        run.DoubleTap(*confirmation->ResetButton);
        UIManager* ui = run.Ui();
        EXPECT_TRUE(ui->FadeBlocksInput());
        // Nothing changes before the screen is covered; the reset comes while it is.
        ASSERT_TRUE(run.FramesUntil([&] { return run.Data()->CCData.Level == 0; }, 120));
        EXPECT_FLOAT_EQ(ui->FadeAlpha(), 1.0f);
        int storedKeys = -1;
        ContinentSaveData stored;
        ReadCommitted(stored, storedKeys);
        EXPECT_EQ(stored.Level, 0);
        EXPECT_EQ(stored.Money, 500.0);
        EXPECT_EQ(storedKeys, 0);
        for (const CitySaveData& city : stored.CitiesData) {
            EXPECT_EQ(city.Grade, 0);
            EXPECT_TRUE(city.ConnectedCities.empty());
        }
        for (const CountrySaveData& country : stored.CountriesData) {
            EXPECT_FALSE(country.Unlocked);
        }

        // About a second later the overlay has cleared and lets taps through again.
        ASSERT_TRUE(run.FramesUntil([&] { return ui->FadeAlpha() == 0.0f && !ui->FadeBlocksInput(); }, 120));
        run.Frames(60);
        EXPECT_EQ(RecordedResets(dataDir), 1);
        EXPECT_FALSE(confirmation->IsVisible());
        const ContinentLook after = ContinentLook::Of(run);
        EXPECT_TRUE(after.FullyReset()) << after;
        EXPECT_TRUE(topPanel->IncomeMultiplierGO->ActiveInHierarchy());
        EXPECT_EQ(topPanel->IncomeMultiplierText->GetText(), "Income \u00d71.5");
        EXPECT_EQ(Managers::Resolve<MMeta>()->NextResetMultiplier(), 2.0);
        // The first picture after the reset shows where to begin again: the start country's free
        // badge is on screen, not closed land only.
        const CContinent* continent = Managers::Resolve<MConfig>()->StartContinent;
        ASSERT_NE(continent, nullptr);
        const CCountry* start = nullptr;
        for (int i = 0; i < CCountry::GetAllComponents().Count(); ++i) {
            if (CCountry::GetAllComponents()[i]->UniqueID == continent->StartCountryId) {
                start = CCountry::GetAllComponents()[i];
            }
        }
        ASSERT_TRUE(start && start->UnlockForFreeGO);
        const OrthographicCamera& camera = CameraBehaviour::Main()->Camera();
        const glm::vec2 badge(camera.WorldToScreenPoint(start->UnlockForFreeGO->GetTransform().Position()));
        const glm::vec2 screen(camera.ScreenSize());
        EXPECT_TRUE(badge.x > 0.0f && badge.y > 0.0f && badge.x < screen.x && badge.y < screen.y)
            << "the start country's badge is at " << badge.x << ", " << badge.y;
    }
    // The next start shows the same reset continent, and offers no reset.
    ResetGameRun next(dataDir);
    next.Frames(OfferFrames);
    const ContinentLook restarted = ContinentLook::Of(next);
    EXPECT_TRUE(restarted.FullyReset()) << restarted;
    EXPECT_FALSE(next.Popup<UIPReadyToResetPopup>()->IsOpen.Value());
    EXPECT_EQ(Managers::Resolve<MMeta>()->ResetMultiplier(), 1.5);
}

// Opens every country and area in the record and lets the map re-evaluate, as if a player had bought
// them all: their cities show and take roads.
void OpenEveryCountryAndArea(ContinentSaveData& record) {
    for (CountrySaveData& country : record.CountriesData) {
        country.Unlocked = true;
    }
    for (AreaSaveData& area : record.AreasData) {
        area.Unlocked = true;
    }
    const auto& countries = CCountry::GetAllComponents();
    for (int i = 0; i < countries.Count(); ++i) {
        countries[i]->UpdateState.Execute();
    }
}

// Connects every city of the map as road building does for a drag: a road each way between
// neighbours in each area's list, and a city without a grade gets its first.
void ConnectEveryCity() {
    const auto& areas = CArea::GetAllComponents();
    for (int i = 0; i < areas.Count(); ++i) {
        const std::vector<CCity*>& cities = areas[i]->Cities;
        for (size_t c = 0; c < cities.size(); ++c) {
            if (c + 1 < cities.size()) {
                cities[c]->RoadsToBuild.Add({cities[c], cities[c + 1]});
                cities[c + 1]->RoadsToBuild.Add({cities[c + 1], cities[c]});
            }
            if (cities[c]->Grade.Value() <= 0) {
                cities[c]->Grade.SetValue(1);
            }
        }
    }
}

// A player who resets and connects the whole continent again in the same run is offered the reset
// again, and can take it.
TEST_F(ContinentResetTest, TheResetIsOfferedAgainWhenTheResetContinentIsCompletedInTheSameRun) {
    ResetGameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.ConfirmReset());
    ASSERT_TRUE(run.FramesUntil([&] { return run.Data()->CCData.Level == 0; }, 120));
    ASSERT_TRUE(run.FramesUntil([&] { return !run.Ui()->FadeBlocksInput(); }, 120));
    auto* offer = run.Popup<UIPReadyToResetPopup>();
    run.Frames(60);
    ASSERT_FALSE(offer->IsVisible());
    MMeta* meta = Managers::Resolve<MMeta>();
    EXPECT_EQ(meta->ConnectedCitiesCount.Value(), 0);

    OpenEveryCountryAndArea(run.Data()->CCData);
    run.Frames(2);
    ConnectEveryCity();
    run.Frames(2);
    const ContinentLook connected = ContinentLook::Of(run);
    EXPECT_EQ(connected.CitiesWithGrade, connected.Cities);
    EXPECT_EQ(meta->ConnectedCitiesCount.Value(), connected.Cities);
    EXPECT_TRUE(meta->ContinentResetAvailable.Value());
    // The same wait as the first time, then the same offer.
    run.Frames(int(MMeta::ReadyToResetPopupDelay * 60.0) - 30);
    EXPECT_FALSE(offer->IsOpen.Value());
    ASSERT_TRUE(run.FramesUntil([&] { return offer->IsOpen.Value(); }, 120));

    run.Frames(30);
    run.Tap(*offer->ResetButton);
    run.Frames(30);
    run.Tap(*run.Popup<UIPResetConfirmationPopup>()->ResetButton);
    ASSERT_TRUE(
        run.FramesUntil([&] { return run.Data()->CCData.Level == 0 && !run.Ui()->FadeBlocksInput(); }, 240));
    run.Frames(60);
    EXPECT_EQ(RecordedResets(dataDir), 2);
    const ContinentLook after = ContinentLook::Of(run);
    EXPECT_EQ(after.CitiesWithGrade, 0) << after;
    EXPECT_EQ(after.FreeCountries, after.Countries) << after;
}

// After the reset no country is open and each opens for free: the tutorial's hand points at the
// free badge nearest the middle of the view, follows it while the map moves, and goes once the
// player's tap on that badge opens its country.
TEST_F(ContinentResetTest, AfterAResetTheHandPointsAtAFreeCountryBadgeUntilOneIsOpened) {
    ResetGameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.FramesUntil([&] { return run.Popup<UIPTutorFinger>() != nullptr; }, 600));
    auto* finger = run.Popup<UIPTutorFinger>();
    run.Frames(60);
    EXPECT_FALSE(finger->IsVisible()) << "a completed continent has no hint";
    ASSERT_TRUE(run.ConfirmReset());
    UIManager* ui = run.Ui();
    ASSERT_TRUE(run.FramesUntil([&] { return run.Data()->CCData.Level == 0; }, 120));
    ASSERT_TRUE(run.FramesUntil([&] { return ui->FadeAlpha() == 0.0f && !ui->FadeBlocksInput(); }, 240));
    run.Frames(90); // the hand has grown in

    const OrthographicCamera& camera = CameraBehaviour::Main()->Camera();
    auto pointedCountry = [&]() -> CCountry* {
        const glm::vec2 tip(finger->Hand().GetTransform().Position());
        for (CCountry* country : CCountry::GetAllComponents()) {
            const glm::vec2 badge(
                camera.WorldToScreenPoint(country->UnlockForFreeGO->GetTransform().Position()));
            if (country->State.Value() == CountryState::CanUnlockForFree &&
                glm::distance(tip, badge) < 2.0f) {
                return country;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(finger->IsVisible()) << "no hand after the reset";
    CCountry* pointed = pointedCountry();
    ASSERT_NE(pointed, nullptr) << "the hand is on no free badge";
    // It stays on its badge while the map pans under it.
    const glm::vec2 from(camera.ScreenSize() / 2);
    PushPointer(*run.Backend, PlatformEventType::PointerDown, 5, from);
    for (int i = 1; i <= 10; ++i) {
        run.Frames(1);
        PushPointer(*run.Backend, PlatformEventType::PointerMove, 5, from + glm::vec2(6.0f * float(i), 0.0f));
    }
    run.Frames(1);
    EXPECT_EQ(pointedCountry(), pointed) << "the hand left its badge while the map moved";
    PushPointer(*run.Backend, PlatformEventType::PointerUp, 5, from + glm::vec2(60.0f, 0.0f));
    run.Frames(60);

    // A tap on the pointed badge opens its country; then there is no free country, and no hand.
    run.TapAt(glm::vec2(camera.WorldToScreenPoint(pointed->UnlockForFreeGO->GetTransform().Position())));
    ASSERT_TRUE(run.FramesUntil([&] { return pointed->State.Value() == CountryState::Unlocked; }, 120))
        << "the tap did not open the country";
    run.Frames(120);
    EXPECT_FALSE(finger->IsVisible()) << "the hand stays after a country was opened";
}

// A popup opened by a double tap stays open: the second tap lands where the popup's backdrop now
// lies, and must not close it. Both popups with a backdrop that a top-of-screen button opens.
TEST_F(ContinentResetTest, APopupOpenedByADoubleTapStaysOpen) {
    ResetGameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.OfferShown());
    run.Tap(*run.Popup<UIPReadyToResetPopup>()->CloseButton1);
    run.Frames(30);
    struct Case {
        const char* Name;
        std::function<const Behaviour&()> Opener;
        std::function<UIEntity*()> Popup;
    };
    const Case cases[] = {
        {"RESET on the top panel",
         [&]() -> const Behaviour& { return *run.Popup<UIPInGameTopPanel>()->ResetButton; },
         [&]() -> UIEntity* { return run.Popup<UIPReadyToResetPopup>(); }},
        {"the settings gear", [&]() -> const Behaviour& { return *run.Popup<UIPSettingsButton>()->Button; },
         [&]() -> UIEntity* { return run.Popup<UIPSettingsPopUp>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Popup()->IsOpen.Value());
        run.DoubleTap(c.Opener());
        run.Frames(30);
        EXPECT_TRUE(c.Popup()->IsOpen.Value());
        EXPECT_TRUE(c.Popup()->IsVisible());
        // Later, a tap beside the card closes it as before.
        run.TapAt({20.0f, 20.0f});
        run.Frames(30);
        EXPECT_FALSE(c.Popup()->IsOpen.Value());
    }
}

// A tap on the city nearest the middle of the screen: it opens the city's upgrade popup.
void TapCityNearTheMiddle(ResetGameRun& run) {
    const OrthographicCamera& camera = CameraBehaviour::Main()->Camera();
    const glm::vec2 middle = glm::vec2(camera.ScreenSize()) * 0.5f;
    glm::vec2 city{0.0f};
    float nearest = 1e9f;
    for (const CCity* c : CCity::GetAllComponents()) {
        const glm::vec2 at(camera.WorldToScreenPoint(c->GetTransform().Position()));
        if (glm::distance(at, middle) < nearest) {
            nearest = glm::distance(at, middle);
            city = at;
        }
    }
    run.TapAt(city);
    run.Frames(60);
}

// Escape (a phone's back key) closes the newest popup shown, one per press, and then does nothing:
// the game runs on, its screen still there.
TEST_F(ContinentResetTest, TheBackKeyClosesTheTopmostPopupThenNothingMore) {
    ResetGameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.OfferShown());
    auto back = [&] {
        PlatformEvent key;
        key.Type = PlatformEventType::Key;
        key.Key = KeyCode::Escape;
        run.Backend->Push(key);
        run.Frames(30);
    };
    auto* offer = run.Popup<UIPReadyToResetPopup>();
    auto* settings = run.Popup<UIPSettingsPopUp>();
    settings->Show(true).Forget();
    run.Frames(30);
    ASSERT_TRUE(settings->IsOpen.Value() && offer->IsOpen.Value());
    back(); // the settings, shown last
    EXPECT_FALSE(settings->IsOpen.Value());
    EXPECT_TRUE(offer->IsOpen.Value());
    back(); // then the offer under it
    EXPECT_FALSE(offer->IsOpen.Value());
    back(); // nothing is left to close: nothing happens
    EXPECT_FALSE(run.Game.GetEngine().QuitRequested());
    EXPECT_TRUE(run.Popup<UIPInGameTopPanel>()->IsOpen.Value());
    EXPECT_FALSE(offer->IsOpen.Value());
    EXPECT_EQ(RecordedResets(dataDir), 0);
    // The popup over the map answers it too.
    TapCityNearTheMiddle(run);
    ASSERT_TRUE(run.Popup<UIPCityUpgradePopup>()->IsOpen.Value());
    back();
    EXPECT_FALSE(run.Popup<UIPCityUpgradePopup>()->IsOpen.Value());
}

// A city's upgrade popup open when the continent is reset closes with the reset: the city it
// offered to upgrade is closed again.
TEST_F(ContinentResetTest, TheResetClosesACitysUpgradePopup) {
    ResetGameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.OfferShown());
    run.Tap(*run.Popup<UIPReadyToResetPopup>()->CloseButton1);
    run.Frames(60);
    TapCityNearTheMiddle(run);
    auto* upgrade = run.Popup<UIPCityUpgradePopup>();
    ASSERT_TRUE(upgrade && upgrade->IsOpen.Value());

    run.Tap(*run.Popup<UIPInGameTopPanel>()->ResetButton);
    run.Frames(30);
    ASSERT_TRUE(run.Popup<UIPReadyToResetPopup>()->IsOpen.Value());
    run.Tap(*run.Popup<UIPReadyToResetPopup>()->ResetButton);
    run.Frames(30);
    run.Tap(*run.Popup<UIPResetConfirmationPopup>()->ResetButton);
    ASSERT_TRUE(run.FramesUntil([&] { return run.Data()->CCData.Level == 0; }, 120));
    run.Frames(120);
    EXPECT_FALSE(upgrade->IsOpen.Value());
    EXPECT_FALSE(upgrade->IsVisible());
}

// Where in the reset the process dies, and what the next start must show.
// Either a frame condition, or (without one) the end of the reset step itself: the economy's last
// act, inside the frame of the reset, before anything else of that frame could save.
struct KillCase {
    const char* Name;
    std::function<bool(ResetGameRun&)> Reached;
    bool ExpectReset;
};

TEST_F(ContinentResetTest, AProcessKilledWhileTheOverlayIsUpRestartsCompletedOrFullyResetNeverHalf) {
    const KillCase cases[] = {
        {"covered, before the reset",
         [](ResetGameRun& run) { return run.Ui()->FadeAlpha() == 1.0f && run.Data()->CCData.Level == 100; },
         false},
        // The reset is one commit as its step ends: killed inside it, the continent is as it was.
        {"inside the reset step", nullptr, false},
        {"half uncovered",
         [](ResetGameRun& run) { return run.Data()->CCData.Level == 0 && run.Ui()->FadeAlpha() < 0.5f; },
         true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        PrepareCompletedContinent();
        const KilledChildEnd end = RunKilledChild([&](const std::function<void()>& dieHere) {
            ResetGameRun run(dataDir);
            // Each way of not getting there exits with its own code.
            if (!run.Game.Ok()) {
                return 1;
            }
            if (!run.Started()) {
                return 2;
            }
            MMeta* meta = Managers::Resolve<MMeta>();
            Subscription inStep;
            if (!c.Reached && meta) {
                inStep = meta->ContinentResetAvailable.SubscribeToChanges([&dieHere](const bool& available) {
                    if (!available) {
                        dieHere();
                    }
                });
            }
            if (!run.ConfirmReset()) {
                return 3;
            }
            if (!run.FramesUntil([&] { return c.Reached && c.Reached(run); }, 300)) {
                return 4;
            }
            dieHere();
            return 0;
        });
        ASSERT_TRUE(end.Reached) << "the child never reached the moment: exit code " << end.ExitCode;

        ResetGameRun restart(dataDir);
        ASSERT_TRUE(restart.Game.Ok()) << restart.Game.Error();
        restart.Frames(120);
        const ContinentLook look = ContinentLook::Of(restart);
        EXPECT_TRUE(c.ExpectReset ? look.FullyReset() : look.Completed()) << look;
    }
}

} // namespace
} // namespace wf::test
