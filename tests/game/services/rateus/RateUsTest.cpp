// The rate-us prompt: when it comes by itself across days and launches (a clock the test sets), a
// stored answer outside the enumeration, the network it waits for, and the popup's answers through
// real taps: five stars open the store page, fewer only record, closing counts only when the
// prompt came by itself.
#include "RateUsFixture.h"
#include "platform/store/PlayerStore.h"
#include "support/FlushedTexts.h"

namespace wf::test {
namespace {

// Short waits for the tests that play many launches; the default timing has its own test.
constexpr MRateUsShowSettings Quick{3, 1, 2};
constexpr double QuickWait = 3.0 + 1.0;

using RateUsScheduleTest = RateUsFixture;

TEST_F(RateUsScheduleTest, ANewPlayerIsAskedSixMinutesAfterStartWithTheDefaults) {
    Launch();
    EXPECT_TRUE(rateUsShow->WillShow());
    // With 359 seconds still hidden and 361 shown, the default delay is pinned to within a second
    // of 360.
    Seconds(359.0);
    EXPECT_FALSE(RateUsShown());
    Seconds(2.0);
    EXPECT_TRUE(RateUsShown());
    EXPECT_TRUE(rateUsPopup->OpenedFromManager);
}

// A stored closing, by count and age, and whether the next launch should ask again.
struct ClosedCase {
    const char* Name;
    int ClosedCount;
    double HoursAgo;
    bool Asked;
};

TEST_F(RateUsScheduleTest, AClosedPromptComesBackOnlyAfterADayAndAtMostTwice) {
    const std::vector<ClosedCase> cases = {
        {"closed an hour ago", 1, 1.0, false},
        {"closed exactly 23 hours ago", 1, 23.0, false},
        {"closed a little over 23 hours ago", 1, 23.01, true},
        {"closed twice, two days ago", 2, 48.0, true},
        {"closed three times, long ago", 3, 24.0 * 30.0, false},
    };
    for (const ClosedCase& c : cases) {
        Launch(Quick);
        StoreAnswer(int(RateUsStatus::Closed), c.ClosedCount, c.HoursAgo);
        Quit();
        Launch(Quick);
        EXPECT_EQ(rateUsShow->WillShow(), c.Asked) << c.Name;
        Seconds(QuickWait + 0.5);
        EXPECT_EQ(RateUsShown(), c.Asked) << c.Name;
        Quit();
        store.DeleteAll();
    }
}

// The count of closings decides whether the prompt comes again: it is saved in the commit of the
// closing itself, not left for a later save that a kill may never reach.
TEST_F(RateUsScheduleTest, ClosingThePopupSavesItsCountAtOnce) {
    FlushedTexts flushed(store, "RateUsClosedCount");
    PlayerStore::Scope watched{flushed};
    Launch(Quick);
    Seconds(QuickWait + 0.5);
    ASSERT_TRUE(RateUsShown());
    const size_t before = flushed.Texts.size();
    TapUi(*rateUsPopup->CloseButton);
    ASSERT_EQ(flushed.Texts.size(), before + 1) << "one commit for the closing";
    EXPECT_EQ(flushed.Texts.back(), "1");
    Quit();
}

TEST_F(RateUsScheduleTest, ClosingOnThreeDaysStopsThePromptForGood) {
    for (int day = 1; day <= 3; ++day) {
        Launch(Quick);
        Seconds(QuickWait + 0.5);
        ASSERT_TRUE(RateUsShown()) << "day " << day;
        TapUi(*rateUsPopup->CloseButton);
        Frames(30);
        EXPECT_FALSE(RateUsShown());
        EXPECT_EQ(mData->RateUsClosedCount.Value(), day);
        EXPECT_EQ(mData->LastShownRateUsTime.Value(), clock.Time());
        // Later the same day: not again.
        Quit();
        clock.AdvanceHours(5.0);
        Launch(Quick);
        EXPECT_FALSE(rateUsShow->WillShow()) << "day " << day;
        Quit();
        clock.AdvanceHours(20.0);
    }
    Launch(Quick);
    EXPECT_FALSE(rateUsShow->WillShow());
    Seconds(QuickWait + 0.5);
    EXPECT_FALSE(RateUsShown());
}

TEST_F(RateUsScheduleTest, AStoredStatusOutsideTheAnswersIsLoggedAndTheManagerStillRegisters) {
    Launch(Quick);
    StoreAnswer(7, 0, 48.0);
    Quit();
    Launch(Quick); // asserts that MRateUsShow registered
    EXPECT_FALSE(rateUsShow->WillShow());
    EXPECT_TRUE(log.Contains("RateUsStatus 7 is none of the known answers: the prompt is not shown"));
    Seconds(QuickWait + 0.5);
    EXPECT_FALSE(RateUsShown());
    EXPECT_EQ(mData->RateUsStatus.Value(), 7); // kept as stored: nothing of the player's is rewritten
}

TEST_F(RateUsScheduleTest, WaitsOfflineForAsLongAsItTakes) {
    network.Online = false;
    Launch(Quick);
    Seconds(60.0);
    EXPECT_FALSE(RateUsShown());
    network.Online = true;
    Seconds(MNetwork::CheckIntervalSeconds + 1.0 + 0.5);
    EXPECT_TRUE(RateUsShown());
}

TEST_F(RateUsScheduleTest, RatingFromTheSettingsDuringTheWaitCancelsThePrompt) {
    Launch(Quick);
    Seconds(1.0);
    mData->RateUsStatus.SetValue(int(RateUsStatus::RatedLessThan5));
    Seconds(QuickWait + 1.0);
    EXPECT_FALSE(RateUsShown());
}

class RateUsPopupTest : public RateUsFixture {
protected:
    void OpenFromSettingsPath() {
        Launch(Quick);
        rateUsPopup->OpenedFromManager = false;
        rateUsPopup->Show(false).Forget();
        Frames(5);
        ASSERT_TRUE(RateUsShown());
    }
};

TEST_F(RateUsPopupTest, AStarLightsItselfAndThoseBeforeIt) {
    OpenFromSettingsPath();
    EXPECT_FLOAT_EQ(rateUsPopup->RateButtonGroup->Alpha, 0.5f);
    // Star indices start at 0, so index 2 lights stars 0 to 2 and gives a rating of 3. Tapping
    // index 0 afterwards must turn the others off again.
    TapStar(2);
    std::vector<bool> lit;
    for (UIEStar* star : rateUsPopup->RateStars) {
        lit.push_back(star->IsLit());
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(rateUsPopup->Rated(), 3);
    EXPECT_FLOAT_EQ(rateUsPopup->RateButtonGroup->Alpha, 1.0f);
    TapStar(0);
    EXPECT_EQ(rateUsPopup->Rated(), 1);
    EXPECT_FALSE(rateUsPopup->RateStars[1]->IsLit());
}

TEST_F(RateUsPopupTest, RatingWithoutAStarShowsTheHintAndStaysOpen) {
    OpenFromSettingsPath();
    EXPECT_FALSE(rateUsPopup->TooltipGO->ActiveSelf());
    // The button looks dimmed without a star but still takes the tap, since that tap is what
    // brings up the hint.
    TapUi(*rateUsPopup->RateButton);
    Frames(10);
    EXPECT_TRUE(rateUsPopup->TooltipGO->ActiveSelf());
    EXPECT_TRUE(RateUsShown());
    EXPECT_EQ(mData->RateUsStatus.Value(), int(RateUsStatus::NeverShown));
}

struct StarsCase {
    int Stars;
    RateUsStatus Stored;
    bool StoreOpened;
};

TEST_F(RateUsPopupTest, FiveStarsOpenTheStorePageAndFewerOnlyRecord) {
    for (const StarsCase c :
         {StarsCase{5, RateUsStatus::Rated5, true}, StarsCase{4, RateUsStatus::RatedLessThan5, false},
          StarsCase{1, RateUsStatus::RatedLessThan5, false}}) {
        browser.Opened.clear();
        OpenFromSettingsPath();
        TapStar(c.Stars - 1);
        TapUi(*rateUsPopup->RateButton);
        Frames(30);
        EXPECT_FALSE(RateUsShown()) << c.Stars;
        EXPECT_EQ(mData->RateUsStatus.Value(), int(c.Stored)) << c.Stars;
        EXPECT_EQ(browser.Opened,
                  c.StoreOpened ? std::vector<std::string>{StoreUrl} : std::vector<std::string>{})
            << c.Stars;
        // The rating is final: the next launch does not ask.
        Quit();
        clock.AdvanceHours(24.0 * 10.0);
        Launch(Quick);
        EXPECT_FALSE(rateUsShow->WillShow()) << c.Stars;
        Quit();
        store.DeleteAll();
    }
}

TEST_F(RateUsPopupTest, ClosingThePopupOpenedFromTheSettingsRecordsNothing) {
    OpenFromSettingsPath();
    TapUi(*rateUsPopup->CloseButton);
    Frames(30);
    EXPECT_FALSE(RateUsShown());
    // Compare the closings of a prompt that came by itself, where each one raises the count and
    // stores the time.
    EXPECT_EQ(mData->RateUsStatus.Value(), int(RateUsStatus::NeverShown));
    EXPECT_EQ(mData->RateUsClosedCount.Value(), 0);
}

TEST_F(RateUsPopupTest, TheStarsPulseOneAfterAnotherWhileOpenAndRestWhenHidden) {
    OpenFromSettingsPath();
    Transform& first = rateUsPopup->RateStars[0]->ScalablePart->Object().GetTransform();
    Transform& last = rateUsPopup->RateStars[4]->ScalablePart->Object().GetTransform();
    Seconds(0.2); // the first star is in its pulse, the last one waits its turn
    EXPECT_GT(first.LocalScale().x, 1.01f);
    EXPECT_FLOAT_EQ(last.LocalScale().x, 1.0f);
    rateUsPopup->Hide(false).Forget();
    Frames(5);
    // The scale may rest at any value; what matters is that it no longer changes once the popup is
    // hidden.
    const float restingAt = first.LocalScale().x;
    Seconds(3.0);
    EXPECT_FLOAT_EQ(first.LocalScale().x, restingAt);
}

} // namespace
} // namespace wf::test
