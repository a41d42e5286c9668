// Area states derived from the record at launch and as levels, openings and countries change;
// buying and free openings; the blocking colliders; the key for a fully connected area, which
// reaches the store in the same flush as the area's flag.
#include "AreaSystemsFixture.h"
#include "FakeVibration.h"
#include "framework/core/Triggerable.h"
#include "framework/modules/JsonRecord.h"
#include "game/data/FakeKeyFlight.h"
#include "platform/input/EventTrigger.h"
#include "platform/physics2d/components/PolygonCollider2D.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestSupport.h"
#include "support/FlushedTexts.h"

#include <functional>
#include <string>

namespace wf::test {
namespace {

using S = AreaState;

// Analytics as the area system sees it: the ids of the areas reported opened.
class FakeGameAnalytics : public IGameAnalytics {
public:
    std::vector<int> Opened;
    int Resets = 0;
    void ReportAreaOpened(const CArea& area) override { Opened.push_back(area.UniqueID); }
    void ReportGameReset() override { ++Resets; }
};

class ESAreaBehaviourTest : public AreaSystemsFixture {
protected:
    std::vector<S> States() {
        std::vector<S> out;
        for (CArea* a : build.Areas) {
            out.push_back(a->State.Value());
        }
        return out;
    }
    void GainLevels(int n) {
        Record().Level += n;
        Settle();
    }
};

TEST_F(ESAreaBehaviourTest, TheTestMapIsValid) {
    EXPECT_EQ(MapLoader::Validate(def, "five areas"), std::vector<std::string>{});
}

TEST_F(ESAreaBehaviourTest, LaunchDerivesEveryStateFromTheStoredRecord) {
    struct Case {
        const char* name;
        std::function<void(ContinentSaveData&)> record; // applied to a new record before the restart
        std::vector<S> expected;
        double price; // of the areas that can be bought
    };
    const std::vector<Case> cases = {
        {"new continent: no grant at level 0",
         [](ContinentSaveData&) {},
         {S::Unlocked, S::Locked, S::Locked, S::Hidden, S::Hidden},
         0.0},
        {"a grant: only the open area's neighbour offers itself",
         [](ContinentSaveData& r) { r.CanUnlockNewAreasCount.SetValue(1); },
         {S::Unlocked, S::CanUnlockForMoney, S::Locked, S::Hidden, S::Hidden},
         2000.0},
        {"second paid opening costs the next price",
         [](ContinentSaveData& r) {
             r.CanUnlockNewAreasCount.SetValue(1);
             r.AreasData[1] = {true, 2, false};
             r.CountriesData[0].UnlockedAreasCount = 2;
             r.UnlockedAreasCount = 2;
         },
         {S::Unlocked, S::Unlocked, S::CanUnlockForMoney, S::Hidden, S::Hidden},
         4000.0},
        {"an open country with no open area offers every area for free, grant or not",
         [](ContinentSaveData& r) { r.CountriesData[1].Unlocked = true; },
         {S::Unlocked, S::Locked, S::Locked, S::CanUnlockForFree, S::CanUnlockForFree},
         0.0},
        {"a neighbour across a border counts",
         [](ContinentSaveData& r) {
             r.CanUnlockNewAreasCount.SetValue(1);
             r.CountriesData[1] = {true, 1};
             r.AreasData[3] = {true, 1, false};
         },
         {S::Unlocked, S::CanUnlockForMoney, S::CanUnlockForMoney, S::Unlocked, S::CanUnlockForMoney},
         2000.0},
        {"after a reset nothing is open and every area is hidden",
         [](ContinentSaveData& r) {
             r.CountriesData.assign(r.CountriesData.size(), {});
             r.AreasData.assign(r.AreasData.size(), {});
             r.UnlockedAreasCount = 0;
         },
         {S::Hidden, S::Hidden, S::Hidden, S::Hidden, S::Hidden},
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        c.record(Record());
        mData->SaveContinentData();
        Restart();
        EXPECT_EQ(States(), c.expected);
        for (CArea* a : build.Areas) {
            SCOPED_TRACE("area " + std::to_string(a->UniqueID));
            // Road building may cross only open areas.
            EXPECT_EQ(a->BlockingCollider->Enabled(), a->State.Value() != S::Unlocked);
            if (a->State.Value() == S::CanUnlockForMoney) {
                EXPECT_DOUBLE_EQ(a->UnlockCost.Value(), c.price);
            }
            EXPECT_EQ(a->UnlockedAtLevel, Record().AreasData[size_t(a->UniqueID)].UnlockedAtLevel);
        }
    }
}

TEST_F(ESAreaBehaviourTest, EachLevelGainedGrantsOneOpening) {
    Start();
    GainLevels(1);
    EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), 1);
    EXPECT_EQ(StateOf(1), S::CanUnlockForMoney);
    EXPECT_DOUBLE_EQ(Area(1).UnlockCost.Value(), 2000.0);

    GainLevels(2); // two at once
    EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), 3);

    // Level 0 only comes with a continent reset: the grants go with it.
    Record().Level = 0;
    Settle();
    EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), 0);
    EXPECT_EQ(StateOf(1), S::Locked);
}

// Whatever moment a kill strikes, the store holds a level only with the opening each level grants:
// a level gained in play and one the stored experience completes as the game loads.
TEST_F(ESAreaBehaviourTest, ALevelReachesTheStoreOnlyWithItsOpenings) {
    FlushedTexts flushed(store, MData::ContinentKey(def.UniqueID));
    PlayerStore::Scope watched{flushed};
    Restart();
    GainLevels(1);
    GainLevels(2);
    Frames(int(MData::AutosaveSeconds) * 60 + 10); // an autosave too
    Stop();
    // A stored record at level 0 whose experience completes the level (750 are needed).
    std::unique_ptr<ContinentSaveData> stored = SavedRecord();
    stored->Level = 0;
    stored->CanUnlockNewAreasCount.SetValue(0);
    stored->CurrentLevelProgress = 800.0;
    store.SetString(MData::ContinentKey(def.UniqueID), JsonRecord::ToText(*stored));
    Start();
    Settle();
    EXPECT_EQ(Record().Level, 1);
    EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), 1)
        << "the level reached while loading grants its opening";
    Frames(61); // a level's save waits up to LevelSaveMinSeconds (1 s) after the record's last one
    ASSERT_GT(flushed.Texts.size(), 3u);
    int levelsSeen = 0;
    for (const std::string& text : flushed.Texts) {
        if (text.empty()) {
            continue; // a flush before the record's first save
        }
        ContinentSaveData saved;
        JsonRecord::FromText(text, saved);
        levelsSeen = std::max(levelsSeen, saved.Level);
        EXPECT_EQ(saved.CanUnlockNewAreasCount.Value(), saved.Level) << text;
    }
    EXPECT_EQ(levelsSeen, 3);
    EXPECT_EQ(SavedRecord()->CanUnlockNewAreasCount.Value(), 1);
}

TEST_F(ESAreaBehaviourTest, BuyingAnArea) {
    struct Case {
        const char* name;
        int grants;
        double money;
        bool opens;
        S area2After;      // the bought area's other neighbour
        double area2Price; // when it can be bought afterwards
    };
    const std::vector<Case> cases = {
        {"money exactly the price, last grant", 1, 2000.0, true, S::Locked, 0.0},
        {"a grant left: the next area shows the next price", 2, 2500.0, true, S::CanUnlockForMoney, 4000.0},
        {"a coin short: nothing happens", 1, 1999.0, false, S::Locked, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        FakeVibration vibration;
        FakeGameAnalytics analytics;
        Subscription vibrationProvision = Managers::Provide<IVibration>(vibration);
        Subscription analyticsProvision = Managers::Provide<IGameAnalytics>(analytics);
        Record().CanUnlockNewAreasCount.SetValue(c.grants);
        Record().Money = c.money;
        ASSERT_EQ(StateOf(1), S::CanUnlockForMoney);

        // The badge's buy button is what the player taps.
        Area(1).AreaUnlock->UnlockForMoneyButton->Trigger().Dispatch(PointerEventType::PointerClick, {});

        if (!c.opens) {
            EXPECT_EQ(StateOf(1), S::CanUnlockForMoney);
            EXPECT_EQ(Record().Money, c.money);
            EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), c.grants);
            EXPECT_EQ(vibration.Count(VibrationsTypes::UIButtonClick), 0);
            EXPECT_TRUE(analytics.Opened.empty());
            continue;
        }
        EXPECT_EQ(StateOf(1), S::Unlocked);
        EXPECT_FALSE(Area(1).BlockingCollider->Enabled());
        EXPECT_DOUBLE_EQ(Record().Money, c.money - 2000.0);
        EXPECT_EQ(Record().UnlockedAreasCount, 2);
        EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), c.grants - 1);
        EXPECT_EQ(Record().LastUnlockedArea, 1);
        EXPECT_TRUE(Record().AreasData[1].Unlocked);
        EXPECT_EQ(Record().AreasData[1].UnlockedAtLevel, 2);
        EXPECT_EQ(Area(1).UnlockedAtLevel, 2);
        EXPECT_EQ(Record().CountriesData[0].UnlockedAreasCount, 2);
        EXPECT_EQ(StateOf(2), c.area2After);
        if (c.area2After == S::CanUnlockForMoney) {
            EXPECT_DOUBLE_EQ(Area(2).UnlockCost.Value(), c.area2Price);
        }
        EXPECT_EQ(vibration.Count(VibrationsTypes::UIButtonClick), 1);
        EXPECT_EQ(analytics.Opened, std::vector<int>{1});
        // The opening is in the store at once, not at the next autosave.
        Restart();
        EXPECT_EQ(StateOf(1), S::Unlocked);
    }
}

TEST_F(ESAreaBehaviourTest, GrantCountBelowZeroIsClampedAndReported) {
    Start();
    Area(1).UnlockCost.SetValue(0.0); // a stale price on an area bought without a grant
    behaviour->UnlockForMoney(Area(1));
    EXPECT_EQ(Record().CanUnlockNewAreasCount.Value(), 0);
    EXPECT_TRUE(log.Contains("CCData.CanUnlockNewAreasCount is somehow below zero"));
}

TEST_F(ESAreaBehaviourTest, FirstAreaOfANewCountryOpensForFreeWithoutRaisingPrices) {
    Start();
    Record().Money = 0.0;
    Record().CountriesData[1].Unlocked = true;
    Area(3).UpdateState.Execute(); // what the country system does on a country change
    Area(4).UpdateState.Execute();
    ASSERT_EQ(StateOf(3), S::CanUnlockForFree);
    ASSERT_EQ(StateOf(4), S::CanUnlockForFree);

    Area(4).AreaUnlock->UnlockForFreeButton->Trigger().Dispatch(PointerEventType::PointerClick, {});

    EXPECT_EQ(StateOf(4), S::Unlocked);
    EXPECT_EQ(Area(4).UnlockedAtLevel, 1); // the current tier
    EXPECT_EQ(Record().UnlockedAreasCount, 1);
    EXPECT_EQ(Record().CountriesData[1].UnlockedAreasCount, 1);
    EXPECT_EQ(Record().LastUnlockedArea, 4);
    EXPECT_EQ(StateOf(3), S::Locked); // no grant: the free offer is gone and no price shows

    GainLevels(1);
    EXPECT_EQ(StateOf(3), S::CanUnlockForMoney);
    EXPECT_DOUBLE_EQ(Area(3).UnlockCost.Value(), 2000.0); // the free opening did not count
}

TEST_F(ESAreaBehaviourTest, FullyConnectedAreaAwardsOneKey) {
    struct Case {
        const char* name;
        bool connectedBeforeLaunch;
        bool flagStored;
        int keysAtLaunch;
    };
    const std::vector<Case> cases = {
        {"connected while playing", false, false, 0},
        {"connected but not yet awarded: awarded at launch", true, false, 1},
        {"awarded before: never again", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        if (c.connectedBeforeLaunch) {
            Record().CitiesData[0].Grade = 1;
            Record().CitiesData[1].Grade = 1;
        }
        Record().AreasData[0].AllCitiesConnected = c.flagStored;
        mData->SaveContinentData();
        mData->Keys.SetValue(0);
        Restart();
        if (c.connectedBeforeLaunch) {
            // The city system sets saved grades on registration; here the grades come first.
            for (int i = 0; i < 2; ++i) {
                build.Cities[size_t(i)]->Grade.SetValue(1);
            }
            Area(0).Object().SetActive(false); // re-register the area, as a reset does
            Area(0).Object().SetActive(true);
            Frames(2);
        }
        EXPECT_EQ(mData->Keys.Value(), c.keysAtLaunch);
        if (c.connectedBeforeLaunch) {
            continue;
        }
        build.Cities[0]->Grade.SetValue(1);
        EXPECT_EQ(mData->Keys.Value(), 0); // one city still has no road
        build.Cities[1]->Grade.SetValue(1);
        EXPECT_EQ(mData->Keys.Value(), 1);
        EXPECT_TRUE(Record().AreasData[0].AllCitiesConnected);
        build.Cities[1]->Grade.SetValue(2);
        build.Cities[0]->Grade.SetValue(0);
        build.Cities[0]->Grade.SetValue(1);
        EXPECT_EQ(mData->Keys.Value(), 1);
    }
}

// The game on the device's SQLite store, killed just after the award: a second connection to the
// file reads what a crash would leave, the last flush. The flag without the key would never award
// the key again.
TEST_F(ESAreaBehaviourTest, TheAwardedKeyAndTheAreasFlagSurviveACrashTogether) {
    for (const bool flying : {false, true}) {
        SCOPED_TRACE(flying ? "the key still in its flight" : "no key flight");
        TempFolder folder;
        SqliteKeyValueStore device(folder.Path());
        PlayerStore::Scope onDevice{device};
        Stop();
        Start();
        FakeKeyFlight flight;
        Subscription provision;
        if (flying) {
            provision = Managers::Provide<IKeyFlight>(flight);
        }
        build.Cities[0]->Grade.SetValue(1);
        build.Cities[1]->Grade.SetValue(1);
        ASSERT_TRUE(Record().AreasData[0].AllCitiesConnected);
        ASSERT_EQ(flight.From.size(), flying ? 1u : 0u);

        // The award's flush is committed on the store's writer; a crash after it is written leaves it.
        ASSERT_TRUE(device.WaitForWrites());
        const SqliteKeyValueStore afterCrash(folder.Path());
        ContinentSaveData saved;
        JsonRecord::FromText(afterCrash.GetString(MData::ContinentKey(def.UniqueID), ""), saved);
        EXPECT_TRUE(saved.AreasData.at(0).AllCitiesConnected);
        EXPECT_EQ(afterCrash.GetInt(MData::KeysKey, 0), 1);
        Frames(flight.FlightFrames + 2);
        EXPECT_EQ(mData->Keys.Value(), 1); // landed once, not on top of the stored one
        EXPECT_EQ(device.GetInt(MData::KeysKey, 0), 1);

        Stop(); // the next launch saves into the memory store again
    }
}

TEST_F(ESAreaBehaviourTest, UnregisteredAreaLetsGoOfItsButtons) {
    Start();
    Record().CanUnlockNewAreasCount.SetValue(1);
    Record().Money = 1e6;
    Triggerable* buy = Area(1).AreaUnlock->UnlockForMoneyButton;
    Area(1).Object().SetActive(false);
    EXPECT_FALSE(buy->Trigger().Handles(PointerEventType::PointerClick));
    behaviour->UpdateAreaState(Area(0)); // the others keep working
    EXPECT_EQ(StateOf(0), S::Unlocked);
    EXPECT_EQ(Record().Money, 1e6);
}

} // namespace
} // namespace wf::test
