/*
 * Plays whole runs in which consent applies and checks the answer's effect on the popup, on the
 * ads consent and on the analytics file. Each test makes several runs on one data folder, one
 * after another, so what a later run knows comes through the files the earlier one left. A run is
 * scoped in a block, and the stored record is edited only between blocks, when no game holds the
 * store. Buttons are pressed by taps at screen points, and the events are read back as JSON lines
 * once the runs are over.
 */
#include "../GameRun.h"
#include "framework/ui/UIM.h"
#include "game/app/AppCore.h"
#include "game/app/AppLoader.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/services/AdMediationController.h"
#include "game/services/EventTracker.h"
#include "game/ui/PIButton.h"
#include "game/ui/consent/UIPGdrp.h"
#include "game/ui/reset/UIPReadyToResetPopup.h"
#include "game/ui/reset/UIPResetConfirmationPopup.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/RectTransform.h"
#include "support/RecordingBrowser.h"
#include "support/TempFolder.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace wf::test {
namespace {

class ConsentTest : public E2eTest {
protected:
    // A start where consent applies, until the game takes taps: the loader gone and the launch's
    // fade clear (the popup waits under both); the popup, when it is up then.
    static UIPGdrp* StartWhereConsentApplies(GameRun& run) {
        // Set before the run is given its first frames here, so the launch plays out with consent
        // already applying.
        AdsSdk::SetConsentApplies(true);
        // The UI manager is looked up on each call because it may not exist yet in the first
        // frames.
        auto takesTaps = [&run] {
            const UIManager* ui = Managers::Resolve<UIManager>();
            return ui && !ui->FadeBlocksInput() && AppCore::AppInitialized().Value() &&
                   !run.Game.GetEngine().Scenes().FindBehaviour<AppLoader>(true);
        };
        // Polls every 30 frames, at most 40 times: 1200 frames, or 20 seconds of play at 60 frames
        // a second.
        for (int i = 0; i < 40 && !takesTaps(); ++i) {
            run.Frames(30);
        }
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded and the test goes on.
        EXPECT_TRUE(takesTaps()) << "the game never takes taps";
        UIPGdrp* popup = UIM::ResolveUIEntity<UIPGdrp>();
        // A popup that exists but is closed also gives null, so callers can read null as "not
        // asked".
        return popup && popup->IsOpen.Value() ? popup : nullptr;
    }
    static void TapButton(GameRun& run, const PIButton& button) {
        // Corners 0 and 2 are opposite, so their average is the button's centre: (100, 200) and
        // (300, 260) give (200, 230).
        const auto corners = RectTransform::Of(button.Object()).ScreenCorners();
        run.Tap((corners[0] + corners[2]) * 0.5f);
    }
    fs::path AnalyticsFile() const { return dataDir / EventTracker::FileName; }

    // Changes the stored continent record between two runs, as a long play would have.
    void EditStoredRecord(const std::function<void(ContinentSaveData&)>& edit) const {
        // The whole record is read, edited and written back, so fields the edit leaves alone keep
        // what the last run saved.
        SqliteKeyValueStore store(dataDir);
        const std::string key = MData::ContinentKey(0);
        ContinentSaveData record;
        JsonRecord::FromText(store.GetString(key, ""), record);
        // A record without cities is not one a run has played; stop before writing it back.
        ASSERT_FALSE(record.CitiesData.empty());
        edit(record);
        store.SetString(key, JsonRecord::ToText(record));
        ASSERT_TRUE(store.Flush());
    }
    // The events of the analytics file, one JSON object a line.
    std::vector<nlohmann::json> RecordedEvents() const {
        std::vector<nlohmann::json> events;
        std::istringstream lines(ReadFile(AnalyticsFile()));
        for (std::string line; std::getline(lines, line);) {
            // A line that is not valid JSON throws here and fails the test.
            events.push_back(nlohmann::json::parse(line));
        }
        return events;
    }
};

TEST_F(ConsentTest, AcceptingOnTheFirstStartStartsTheRecordAndASecondStartDoesNotAsk) {
    {
        GameRun run(dataDir);
        UIPGdrp* popup = StartWhereConsentApplies(run);
        ASSERT_NE(popup, nullptr) << "no consent popup on a first start";
        EXPECT_FALSE(fs::exists(AnalyticsFile()));
        // Declared before the scope that refers to it, so it is destroyed after that scope ends.
        RecordingBrowser browser;
        const UrlOpener::Scope installed(browser);
        TapButton(run, *popup->LinkButton1); // the policy opens in the browser; the popup stays
        run.Frames(5);
        EXPECT_TRUE(popup->IsOpen.Value());
        ASSERT_EQ(browser.Opened.size(), 1u);
        EXPECT_NE(browser.Opened[0].find("://"), std::string::npos) << browser.Opened[0];
        TapButton(run, *popup->AcceptButton);
        run.Frames(30);
        EXPECT_FALSE(popup->IsOpen.Value());
        EXPECT_TRUE(AdsSdk::HasUserConsent());
    }
    const std::string first = ReadFile(AnalyticsFile());
    // A search from the end limited to position 0 matches only at the start, so this tests the
    // file's prefix.
    EXPECT_EQ(first.rfind("{\"time\":", 0), 0u) << first;
    EXPECT_NE(first.find("\"name\":\"consent\""), std::string::npos) << first;
    {
        GameRun second(dataDir);
        EXPECT_EQ(StartWhereConsentApplies(second), nullptr) << "asked again after an answer";
    }
    EXPECT_EQ(ReadFile(AnalyticsFile()).substr(0, first.size()), first); // appended to, never rewritten
}

TEST_F(ConsentTest, RefusingWritesNothingAndIsRemembered) {
    {
        GameRun run(dataDir);
        UIPGdrp* popup = StartWhereConsentApplies(run);
        ASSERT_NE(popup, nullptr);
        TapButton(run, *popup->RefuseButton);
        run.Frames(30);
        EXPECT_FALSE(popup->IsOpen.Value());
        EXPECT_FALSE(AdsSdk::HasUserConsent());
    }
    {
        GameRun second(dataDir);
        EXPECT_EQ(StartWhereConsentApplies(second), nullptr);
        EXPECT_FALSE(AdsSdk::HasUserConsent());
    }
    // Looked for after both runs have been torn down, so a write at shutdown would be caught too.
    EXPECT_FALSE(fs::exists(AnalyticsFile()));
}

// The record a player's runs leave: nothing while consent is unanswered, then the consent, an area
// bought through its badge and a continent reset confirmed in its popups, in that order. Each run
// with consent opens its part of the file with the consent it was written under.
TEST_F(ConsentTest, TheAnalyticsFileRecordsConsentThenAnAreaBoughtThenTheReset) {
    {
        GameRun unanswered(dataDir);
        ASSERT_NE(StartWhereConsentApplies(unanswered), nullptr);
    }
    EXPECT_FALSE(fs::exists(AnalyticsFile())) << "written before consent";
    EditStoredRecord([](ContinentSaveData& record) {
        // Enough money and one area allowed to open, so the next run shows a badge that can be
        // bought.
        record.Money = 1.0e9;
        record.CanUnlockNewAreasCount.SetValue(1);
    });
    // Kept outside the block because the events are compared after the run, and its data, are
    // gone.
    int levelShown = 0;
    {
        GameRun run(dataDir);
        UIPGdrp* popup = StartWhereConsentApplies(run);
        ASSERT_NE(popup, nullptr) << "an unanswered consent is asked again";
        TapButton(run, *popup->AcceptButton);
        run.Frames(GameRun::Settled);
        const glm::vec2 screen = glm::vec2(run.Backend->ScreenSize());
        const CArea* bought = nullptr;
        for (const CArea* area : CArea::GetAllComponents()) {
            if (area->State.Value() != AreaState::CanUnlockForMoney) {
                continue;
            }
            const glm::vec2 at =
                GameRun::ScreenOf(area->AreaUnlock->EnoughButtonObject->GetTransform().Position());
            // A tap reaches only what is on screen, so badges at or beyond its edges are passed
            // over.
            if (glm::all(glm::greaterThan(at, glm::vec2(0.0f))) && glm::all(glm::lessThan(at, screen))) {
                run.Tap(at);
                run.Frames(30);
                bought = area;
                // One purchase only: a second would add events to the exact list expected below.
                break;
            }
        }
        ASSERT_NE(bought, nullptr) << "no area to buy on screen";
        EXPECT_EQ(bought->State.Value(), AreaState::Unlocked) << "the badge's tap bought nothing";
        // The stored level counts from 0 and the event's from 1, so a stored 0 is recorded as
        // player level 1.
        levelShown = Managers::Resolve<MData>()->CCData.Level + 1;
    }
    EditStoredRecord([](ContinentSaveData& record) { MData::SetContinentDataToMaxed(record); });
    {
        GameRun run(dataDir);
        EXPECT_EQ(StartWhereConsentApplies(run), nullptr);
        auto* offer = UIM::ResolveUIEntity<UIPReadyToResetPopup>();
        // The offer may not exist at first, so it is looked up again after every 30 frames.
        for (int i = 0; i < 40 && !(offer && offer->IsOpen.Value()); ++i) {
            run.Frames(30);
            offer = UIM::ResolveUIEntity<UIPReadyToResetPopup>();
        }
        ASSERT_TRUE(offer && offer->IsOpen.Value()) << "the completed continent offers no reset";
        run.Frames(30);
        TapButton(run, *offer->ResetButton);
        run.Frames(30);
        // The offer's button only leads to this second popup; the reset waits for the
        // confirmation.
        TapButton(run, *UIM::ResolveUIEntity<UIPResetConfirmationPopup>()->ResetButton);
        run.Frames(120);
        EXPECT_EQ(Managers::Resolve<MData>()->CCData.Level, 0) << "the confirmation reset nothing";
    }
    std::vector<std::string> names;
    const std::vector<nlohmann::json> events = RecordedEvents();
    for (const nlohmann::json& event : events) {
        names.push_back(event.at("name"));
    }
    // The purchase gives both the second and third events. The second consent comes from the last
    // run, which never showed the popup but opens its part of the file with the remembered answer.
    ASSERT_EQ(names, (std::vector<std::string>{"consent", "area_unlocked", "progression_start", "consent",
                                               "game_reset"}));
    // The start area counts as the first area opened, so the first one bought is the second.
    EXPECT_EQ(events[1].at("parameters").at("area_number"), 2);
    EXPECT_EQ(events[1].at("parameters").at("player_level"), levelShown);
    EXPECT_EQ(events[2].at("parameters").at("progression"), "area_2");
    EXPECT_EQ(events[3].at("parameters").at("state"), "granted");
    // The reset event still has its parameters object, with nothing in it.
    EXPECT_TRUE(events[4].at("parameters").empty()) << events[4];
}

} // namespace
} // namespace wf::test
