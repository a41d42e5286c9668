// The top panel: level counted from 1, money in the long form (two decimals), the bar's blink on a level
// change, the key flight that shows the key on landing and counts it once whatever cuts it short, and the
// reset button that shows only on a complete continent and offers the reset once per double tap.
#include "GameplayFixture.h"
#include "game/ui/PIButton.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FlushedTexts.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

class UIPInGameTopPanelTest : public GameplayFixture {
protected:
    int StoredKeys() { return store.GetInt(MData::KeysKey, -1); }
    void AwardKey() { mMeta->AddKeys(1, {CityPos(0).x, CityPos(0).y}); }
};

TEST_F(UIPInGameTopPanelTest, ShowsTheLevelFromOneTheMoneyLongAndTheKeys) {
    StartGameplay(0);
    EXPECT_EQ(panel->CurrentLevelText->GetText(), "1");
    EXPECT_EQ(panel->CurrentKeysText->GetText(), "0");
    for (const auto& [money, text] : {std::pair{500.0, "500"}, std::pair{1234.0, "1.23k"},
                                      std::pair{3500.0, "3.50k"}, std::pair{123456.0, "123.5k"}}) {
        SetMoney(money);
        EXPECT_EQ(panel->CurrentMoneyText->GetText(), text);
    }
}

TEST_F(UIPInGameTopPanelTest, ALevelUpBlinksTheBarFullForThreeAndAHalfSecondsThenFollowsTheProgressAgain) {
    StartGameplay(0);
    Record().CurrentLevelProgress = mMeta->CCPointsToCompleteLevel * 0.5;
    Settle();
    EXPECT_NEAR(panel->ExperienceFill->FillAmount, 0.5f, 0.01f);

    Record().Level = 1;
    Record().CurrentLevelProgress = 0.0;
    Settle();
    EXPECT_EQ(panel->CurrentLevelText->GetText(), "2");
    Seconds(1.0);
    EXPECT_FLOAT_EQ(panel->ExperienceFill->FillAmount, 1.0f);
    EXPECT_NE(panel->ExperienceFill->Color, panel->ExperienceFillColor);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(panel->ExperienceFill->FillAmount, 1.0f);
    Seconds(1.0);
    EXPECT_EQ(panel->ExperienceFill->Color, panel->ExperienceFillColor);
    EXPECT_NEAR(panel->ExperienceFill->FillAmount, 0.0f, 0.01f);
}

TEST_F(UIPInGameTopPanelTest, AKeyIsShownWhenItsFlightLandsAndIsStoredAtOnce) {
    StartGameplay(0);
    AwardKey();
    Seconds(0.5);
    EXPECT_EQ(panel->CurrentKeysText->GetText(), "0");
    EXPECT_EQ(StoredKeys(), 1);
    Seconds(1.0);
    EXPECT_EQ(panel->CurrentKeysText->GetText(), "1");
    EXPECT_EQ(mData->Keys.Value(), 1);
    EXPECT_EQ(StoredKeys(), 1);
    for (RectTransform* key : panel->FlyingKeys) {
        EXPECT_FALSE(key->Object().ActiveSelf());
    }
}

// Whatever ends the flight early, the key counts once: shown and stored alike.
TEST_F(UIPInGameTopPanelTest, AKeyWhoseFlightIsCutShortCountsOnce) {
    enum class Cut { Hide, Destroy, Reset };
    struct Case {
        const char* Name;
        Cut How;
    };
    // A key awarded before a reset is the player's already: the reset does not count it twice.
    const Case cases[] = {
        {"the panel hides", Cut::Hide}, {"the panel goes", Cut::Destroy}, {"a reset", Cut::Reset}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window = nullptr;
        panel = nullptr;
        StartGameplay(0);
        AwardKey();
        Seconds(0.5);
        switch (c.How) {
        case Cut::Hide:
            panel->Hide(false).Forget();
            break;
        case Cut::Destroy:
            SceneObject::Destroy(panel->Object());
            break;
        case Cut::Reset:
            mMeta->ResetContinent();
            break;
        }
        Seconds(2.0);
        EXPECT_EQ(mData->Keys.Value(), 1);
        EXPECT_EQ(StoredKeys(), 1);
        Wipe();
    }
}

TEST_F(UIPInGameTopPanelTest, TheResetButtonShowsOnlyOnACompleteContinentAndADoubleTapOffersOnce) {
    StartGameplay(0);
    FakeResetOffer offer;
    Subscription provided = Managers::Provide<IResetOffer>(offer);
    EXPECT_FALSE(panel->ResetButtonGO->ActiveSelf());
    mMeta->ContinentResetAvailable.SetValue(true);
    Frames(1);
    ASSERT_TRUE(panel->ResetButtonGO->ActiveInHierarchy());

    TapUi(*panel->ResetButton);
    TapUi(*panel->ResetButton);
    EXPECT_EQ(offer.Offers, 1);
    Seconds(0.6);
    TapUi(*panel->ResetButton);
    EXPECT_EQ(offer.Offers, 2);

    mMeta->ContinentResetAvailable.SetValue(false);
    EXPECT_FALSE(panel->ResetButtonGO->ActiveSelf());
}

// While saves fail the player is told so under the strip, and a save is tried again every few
// seconds until one lands; then the notice goes.
TEST_F(UIPInGameTopPanelTest, WhileSavesFailANoticeSaysSoAndTheyAreTriedAgainUntilOneLands) {
    FlushedTexts disk(store, MData::ContinentKey(0));
    PlayerStore::Scope watched{disk};
    StartGameplay(0);
    EXPECT_FALSE(panel->SaveNoticeGO->ActiveSelf());

    disk.FailWith = "database or disk is full";
    mData->SaveContinentData();
    Frames(2);
    ASSERT_TRUE(panel->SaveNoticeGO->ActiveSelf());
    EXPECT_EQ(panel->SaveNoticeText->GetText(), "Not saved: the disk is full. Trying again...");
    const int attempts = disk.Attempts;
    Seconds(MData::SaveRetrySeconds * 3 + 0.5);
    EXPECT_GE(disk.Attempts, attempts + 3) << "tried again every few seconds";
    EXPECT_TRUE(panel->SaveNoticeGO->ActiveSelf());

    disk.FailWith.clear();
    Seconds(MData::SaveRetrySeconds + 0.5);
    EXPECT_FALSE(panel->SaveNoticeGO->ActiveSelf());
    ASSERT_FALSE(disk.Texts.empty());
    EXPECT_EQ(disk.Texts.back(), JsonRecord::ToText(Record())) << "the retry saved the record";

    disk.FailWith = "disk I/O error";
    mData->SaveContinentData();
    Frames(2);
    EXPECT_EQ(panel->SaveNoticeText->GetText(), "Not saved: the disk cannot be written. Trying again...");
}

} // namespace
} // namespace wf::test
