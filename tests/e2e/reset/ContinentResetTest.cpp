// The continent reset as a player meets it: the whole game on a data folder holding a completed
// continent, the ready-to-reset popup coming by itself, its buttons and the confirmation's tapped
// through real pointer events (double taps included), what the SQLite store holds, and a process
// killed while the fade overlay is up: the next start is either the completed continent or the
// fully reset one, never a mix.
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
#include "game/ui/PIButton.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/ui/RectTransform.h"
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

constexpr int kKeysBeforeReset = 7;
// Start-up, the launch and the economy's 5 seconds before it offers the reset, with room to spare.
constexpr int kOfferFrames = 1200;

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

    // Waits for the offer, then taps "Start again" and, once the confirmation is fully shown, "Reset".
    bool ConfirmReset() {
        const bool offered = FramesUntil(
            [this] {
                auto* p = Popup<UIPReadyToResetPopup>();
                return p && p->IsOpen.Value();
            },
            kOfferFrames);
        if (!offered) {
            return false;
        }
        Frames(30); // its show animation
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
               CitiesWithGrade == 0 && ActiveRoads == 0 && Cities > 0 && FreeCountries == Countries;
    }
    // The completed continent as it was prepared.
    bool Completed() const {
        return Level == 100 && Keys == kKeysBeforeReset && Cities > 0 && CitiesWithGrade == Cities &&
               ActiveRoads > 0 && FreeCountries == 0;
    }
};

std::ostream& operator<<(std::ostream& out, const ContinentLook& l) {
    return out << "level " << l.Level << ", money " << l.Money << ", keys " << l.Keys << ", stat levels "
               << l.StatLevels << ", open areas " << l.OpenAreas << ", cities with a grade "
               << l.CitiesWithGrade << "/" << l.Cities << ", roads " << l.ActiveRoads << ", free countries "
               << l.FreeCountries << "/" << l.Countries;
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
        store.SetInt(MData::KeysKey, kKeysBeforeReset);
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

        ASSERT_TRUE(run.FramesUntil(
            [&] {
                return run.Popup<UIPReadyToResetPopup>() && run.Popup<UIPReadyToResetPopup>()->IsOpen.Value();
            },
            kOfferFrames));
        run.Frames(30);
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
    next.Frames(kOfferFrames);
    const ContinentLook restarted = ContinentLook::Of(next);
    EXPECT_TRUE(restarted.FullyReset()) << restarted;
    EXPECT_FALSE(next.Popup<UIPReadyToResetPopup>()->IsOpen.Value());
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
