// The economy on the two-city continent: the price and payout formulas with their single-precision
// steps, the per-frame mirrors and level-ups, keys, the reset offer and the continent reset.
#include "DataFixture.h"
#include "FakeKeyFlight.h"
#include "framework/modules/JsonRecord.h"
#include "game/map/components/CRoad.h"
#include "platform/async/Awaiters.h"
#include "platform/store/PlayerStore.h"
#include "support/FlushedTexts.h"

#include <functional>
#include <vector>

namespace wf::test {
namespace {

// Counts how often the reset popup is asked for, so a test can tell a single offer from a repeated
// one.
class FakeResetOffer : public IResetOffer {
public:
    int Shown = 0;
    void ShowReadyToResetPopup() override { ++Shown; }
};

// Records the entities it is told to delete and frees nothing, so a test checks the calls that
// were made.
class FakeCarWorld : public ICarWorld {
public:
    std::vector<SoaEntity> Deleted;
    void DeleteCarEntity(SoaEntity car) override { Deleted.push_back(car); }
};

// Counts resets only; area openings are accepted and ignored.
class FakeGameAnalytics : public IGameAnalytics {
public:
    int Resets = 0;
    void ReportAreaOpened(const CArea&) override {}
    void ReportGameReset() override { ++Resets; }
};

// A() and B() look the cities up in the map on each call instead of keeping references, so a
// formula gets the cities the map holds after its Restart.
class MMetaTest : public DataFixture {
protected:
    CCity& A() { return *map.Cities[0]; }
    CCity& B() { return *map.Cities[1]; }
    void Place(CCity& city, float x, float y) { city.GetTransform().SetPosition({x, y, 0.0f}); }
};

// Each case has three steps: setUp edits the config, Restart starts the managers on it, then the
// formula arranges the cities and calls MMeta. Results are compared exactly, so moving a rounding
// to float from one step to another fails here even if the price looks the same.
TEST_F(MMetaTest, PricesAndPayoutsFollowTheFormulas) {
    struct Case {
        const char* name;
        std::function<void(ConfigSet&)> setUp; // before the managers start
        // Runs after Restart, so it may change cities, areas and the record. A float result is
        // widened to double, which lets one table hold every case.
        std::function<double(MMeta&, CCity&, CCity&)> formula;
        double expected;
    };
    // At CostExponent 1.5 prices double, because 1.5 rounds to 2. Area unlocks fit 1000 * 2^(n-1):
    // 2000 for n = 2 and 8000 for n = 4, while n = 0 stays at 1000 like n = 1. Level requirements
    // fit 1000 * 2^(n-1) - 250, so n = 3 gives 4000 - 250 = 3750. With exponent 2.5 the level
    // factor is 3, and n = 2 gives 3000 - 250 = 2750.
    const std::vector<Case> cases = {
        {"road 3 apart in tier 1",
         {},
         [](MMeta& m, CCity& a, CCity& b) {
             // Three units of length at the tier 1 price of 100 make 300.
             a.GetTransform().SetPosition({0, 0, 0});
             b.GetTransform().SetPosition({3, 0, 0});
             return m.CalculateRoadCost(a, b);
         },
         300.0},
        {"road between tiers 1 and 3 uses tier 3",
         {},
         [](MMeta& m, CCity& a, CCity& b) {
             a.GetTransform().SetPosition({0, 0, 0});
             b.GetTransform().SetPosition({3, 0, 0});
             // In tier 3 a unit costs 100 * 2 * 2 = 400, so three units cost 1200; at the tier 1
             // price they would cost 300.
             a.ParentArea->UnlockedAtLevel = 3;
             return m.CalculateRoadCost(b, a);
         },
         1200.0},
        {"road length times price in single precision",
         {},
         [](MMeta& m, CCity& a, CCity& b) {
             a.GetTransform().SetPosition({0, 0, 0});
             // The length is the float nearest sqrt(2), about 1.41421354. Multiplied by 100 in
             // double it would give 141.42135382; the expected 141.42135620 appears only when the
             // product is rounded to float as well.
             b.GetTransform().SetPosition({1, 1, 0});
             return m.CalculateRoadCost(a, b);
         },
         141.42135620117188},
        {"road length counts all three coordinates",
         {},
         [](MMeta& m, CCity& a, CCity& b) {
             a.GetTransform().SetPosition({0, 0, 0});
             // The length is sqrt(3 * 3 + 4 * 4) = 5, hence 500. Leaving out z would give 300.
             b.GetTransform().SetPosition({0, 3, 4});
             return m.CalculateRoadCost(a, b);
         },
         500.0},
        {"trip money",
         {},
         [](MMeta& m, CCity& a, CCity& b) {
             a.GetTransform().SetPosition({0, 0, 0});
             b.GetTransform().SetPosition({3, 0, 0});
             return m.CalculateTripMoney(a, b);
         },
         85.0},
        {"city upgrade, grade 1 in tier 1",
         {},
         [](MMeta& m, CCity& a, CCity&) {
             a.Grade.SetValue(1);
             return m.CalculateCityUpgradeCost(a);
         },
         700.0},
        {"city upgrade, grade 2 in tier 3, wherever the city is",
         {},
         [](MMeta& m, CCity& a, CCity&) {
             a.Grade.SetValue(2);
             a.ParentArea->UnlockedAtLevel = 3;
             a.GetTransform().SetPosition({40, -7, 0});
             return m.CalculateCityUpgradeCost(a);
         },
         4200.0},
        {"area unlock 0", {}, [](MMeta& m, CCity&, CCity&) { return m.CalculateAreaUnlockCost(0); }, 1000.0},
        {"area unlock 1", {}, [](MMeta& m, CCity&, CCity&) { return m.CalculateAreaUnlockCost(1); }, 1000.0},
        {"first paid area",
         {},
         [](MMeta& m, CCity&, CCity&) { return m.CalculateAreaUnlockCost(2); },
         2000.0},
        {"third paid area",
         {},
         [](MMeta& m, CCity&, CCity&) { return m.CalculateAreaUnlockCost(4); },
         8000.0},
        {"level 0 needs", {}, [](MMeta& m, CCity&, CCity&) { return m.CalculateExpToLevel(1); }, 750.0},
        {"level 1 needs", {}, [](MMeta& m, CCity&, CCity&) { return m.CalculateExpToLevel(2); }, 1750.0},
        {"level 2 needs", {}, [](MMeta& m, CCity&, CCity&) { return m.CalculateExpToLevel(3); }, 3750.0},
        {"stat upgrade at level 0",
         {},
         [](MMeta& m, CCity&, CCity&) { return m.CalculateUpgradeButtonCost(1); },
         100.0},
        {"stat upgrade at level 2",
         {},
         [](MMeta& m, CCity&, CCity&) { return m.CalculateUpgradeButtonCost(3); },
         400.0},
        // CostExponent 2.5: prices grow by 2 (ties to even), levels by round(2.775) = 3.
        {"exponent 2.5, area unlock", [](ConfigSet& c) { c.Core->CostExponent = 2.5f; },
         [](MMeta& m, CCity&, CCity&) { return m.CalculateAreaUnlockCost(3); }, 4000.0},
        {"exponent 2.5, level 1 needs", [](ConfigSet& c) { c.Core->CostExponent = 2.5f; },
         [](MMeta& m, CCity&, CCity&) { return m.CalculateExpToLevel(2); }, 2750.0},
        {"car speed at speed level 4",
         {},
         [](MMeta& m, CCity&, CCity&) {
             // The level is written to the record after the managers have started and no frame
             // runs before the call, so the velocity must come from the current level. The
             // expected number is the float nearest 0.6, widened to double.
             Managers::Resolve<MData>()->CCData.SpeedUpgradeLevel = 4;
             return double(m.GetCarVelocity());
         },
         0.6000000238418579},
    };
    for (const auto& c : cases) {
        // The config carries over from one case to the next, so a case that set 2.5 would pass it
        // on to those after it. This has to come before setUp, or it would undo the case's own
        // value.
        config.Core->CostExponent = 1.5f;
        if (c.setUp) {
            c.setUp(config);
        }
        Restart();
        EXPECT_EQ(c.formula(*mMeta, A(), B()), c.expected) << c.name;
    }
}

// Checks both ends of the random range. If draws are even over 1 to 3, the lowest 0.1 is 5% of the
// range, and the chance that 5000 draws all miss it is 0.95^5000, which is practically zero. The
// same holds for the top, so the test does not fail by bad luck.
TEST_F(MMetaTest, CarDelaysAreDrawnFromTheWholeRangeAndNoFurther) {
    Start();
    // Both start outside the range on the wrong side, so the first draw replaces them.
    float least = 10.0f;
    float most = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float d = mMeta->GetCarSendDelay();
        least = std::min(least, d);
        most = std::max(most, d);
    }
    EXPECT_GE(least, 1.0f);
    EXPECT_LE(most, 3.0f);
    EXPECT_LT(least, 1.1f);
    EXPECT_GT(most, 2.9f);
}

// The two upgrades get different levels, 4 and 3, so using one factor in place of the other
// changes the result. The factors are 1.2 and 1.15 as floats, and widening them to double leaves
// the odd trailing digits in the expected values.
TEST_F(MMetaTest, IncomeAndExperienceAreScaledByTheirOwnUpgrades) {
    Start();
    ContinentSaveData& cc = mData->CCData;
    cc.IncomeUpgradeLevel = 4;
    cc.ExpUpgradeLevel = 3;
    const double money = cc.Money;
    std::vector<double> heard;
    const Subscription watch =
        mMeta->IncomeAdded.Subscribe([&](const double& paid) { heard.push_back(paid); });
    // The same base amount feeds both: 85 * 1.2 is paid and returned, and 85 * 1.15 goes to
    // experience.
    EXPECT_EQ(mMeta->AddIncomeWithExp(85.0), 102.00000405311584);
    EXPECT_EQ(cc.Money, money + 102.00000405311584);
    EXPECT_EQ(cc.CurrentLevelProgress, 85.0 * 1.149999976158142);
    EXPECT_EQ(mMeta->AddExp(100.0), 114.99999761581421);

    // The raw calls skip the factors: exactly 10 and 1 are added although the upgrade levels are
    // still 4 and 3.
    mMeta->AddIncomeRaw(10.0);
    mMeta->AddExpRaw(1.0);
    EXPECT_EQ(cc.Money, money + 102.00000405311584 + 10.0);
    // Each trip's pay is heard as added; the developer's raw money is no trip.
    EXPECT_EQ(heard, std::vector<double>{102.00000405311584});
    // Added up in the order of the calls, since another order of double additions can change the
    // last digit.
    EXPECT_EQ(cc.CurrentLevelProgress, 85.0 * 1.149999976158142 + 114.99999761581421 + 1.0);
}

// The record is changed directly, and the mirrors catch up when a frame runs. A small gap leaves
// the mirror behind while the record keeps the exact amount.
TEST_F(MMetaTest, MirrorsFollowTheRecordOnlyPastTheirThreshold) {
    Start();
    ContinentSaveData& cc = mData->CCData;
    EXPECT_EQ(mMeta->CCMoneyRx.Value(), 500.0);
    cc.Money += 0.05;
    Frames(1);
    EXPECT_EQ(mMeta->CCMoneyRx.Value(), 500.0);
    EXPECT_EQ(cc.Money, 500.05);
    // The mirror is still at 500, so the gap is now 0.05 + 0.06 = 0.11 and the mirror takes over
    // the whole amount, including the 0.05 it left out before.
    cc.Money += 0.06;
    Frames(1);
    EXPECT_EQ(mMeta->CCMoneyRx.Value(), 500.11);
    // A gap of exactly 0.1 is not enough to move the mirror.
    cc.CurrentLevelProgress = 0.1;
    Frames(1);
    EXPECT_EQ(mMeta->CCCurrentLevelProgressRx.Value(), 0.0);
}

// AddExpRaw only raises the progress in the record; the level-up follows in the frames after it.
// Completing a level sets the progress to 0, so 5000 gives one level, although it would also cover
// the 1750 that level 1 needs.
TEST_F(MMetaTest, ExperienceBeyondTheRequirementGainsOneLevelAndIsDropped) {
    struct Case {
        double exp;
        int level;
        double progress;
    };
    const std::vector<Case> cases = {
        {800.0, 1, 0.0},   // requirement 750: the surplus 50 is dropped
        {750.0, 0, 750.0}, // exactly the requirement does not complete the level
        {5000.0, 1, 0.0},  // one level per change of the mirror, however much
        {10.0, 0, 10.0},
    };
    for (const auto& c : cases) {
        Stop();
        // Must come between Stop and Start: the managers may save while stopping, and Start would
        // load the previous case's level and progress.
        store.DeleteAll();
        Start();
        mMeta->AddExpRaw(c.exp);
        Frames(3);
        EXPECT_EQ(mData->CCData.Level, c.level) << c.exp;
        EXPECT_EQ(mData->CCData.CurrentLevelProgress, c.progress) << c.exp;
        EXPECT_EQ(mMeta->CCLevelRx.Value(), c.level) << c.exp;
        // The requirement follows the level reached: 750 at level 0, and 1750 once level 1 begins.
        EXPECT_EQ(mMeta->CCPointsToCompleteLevel, c.level == 0 ? 750.0 : 1750.0) << c.exp;
    }
}

TEST_F(MMetaTest, ALevelChangeSavesTheRecordButItsFirstValueDoesNot) {
    config.Core->LevelSaveMinSeconds = 0.0f;
    store.SetString("CD[0]",
                    R"({"Level":2,"Money":50,"CitiesData":[{},{}],"AreasData":[{}],"CountriesData":[{}]})");
    Start();
    const int flushes = store.FlushCount();
    Frames(5);
    EXPECT_EQ(store.FlushCount(), flushes); // loading level 2 is no change
    mMeta->AddExpRaw(4000.0);               // level 2 needs 3750
    Frames(3);
    EXPECT_EQ(mData->CCData.Level, 3);
    EXPECT_GT(store.FlushCount(), flushes);
    EXPECT_NE(StoredRecord().find("\"Level\":3"), std::string::npos) << StoredRecord();
}

// Level saves at most once per LevelSaveMinSeconds: each frame of a few seconds, what a kill right
// then would leave (the record of the last flush) against the level the run had then. The record
// saved is the one a save at that frame writes, whatever made it.
TEST_F(MMetaTest, LevelChangesAreSavedAtMostOncePerTheirLeastTimeAndNoLaterThanIt) {
    enum class Then { Nothing, Pause, FocusLoss, Quit, Purchase };
    struct Case {
        const char* name;
        float minSeconds;
        int levelUpFrames; // a level gained on each of the first frames
        Then then;         // at frame 10
        int frames;
        std::vector<int> saveFrames; // the frames whose flush carries a new level (±1 frame)
    };
    const std::vector<Case> cases = {
        {"0 s: every level change saves", 0.0f, 5, Then::Nothing, 90, {1, 2, 3, 4, 5}},
        {"1 s: five level-ups give one save, a second after the last save",
         1.0f,
         5,
         Then::Nothing,
         150,
         {60}},
        {"1 s: a level every frame saves once a second", 1.0f, 170, Then::Nothing, 190, {60, 120, 180}},
        {"1 s: a pause writes the due save at once", 1.0f, 5, Then::Pause, 150, {10}},
        {"1 s: a focus loss writes it at once", 1.0f, 5, Then::FocusLoss, 150, {10}},
        {"1 s: a quit writes it at once", 1.0f, 5, Then::Quit, 150, {10}},
        {"1 s: a purchase's save carries the level", 1.0f, 5, Then::Purchase, 150, {10}},
        {"3 s: the due save waits three seconds", 3.0f, 5, Then::Nothing, 200, {180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        store.DeleteAll();
        config.Core->LevelSaveMinSeconds = c.minSeconds;
        FlushedTexts flushed(store, "CD[0]");
        PlayerStore::Scope watched{flushed};
        Start();
        Frames(90); // past the start-up's saves and a whole least time since them
        mData->SaveContinentData();
        std::vector<int> runLevels;    // by frame
        std::vector<int> storedLevels; // what a kill after the frame leaves
        std::vector<int> saveFrames;
        int storedLevel = mData->CCData.Level;
        for (int frame = 1; frame <= c.frames; ++frame) {
            const size_t flushesBefore = flushed.Texts.size();
            if (frame <= c.levelUpFrames) {
                mData->CCData.Level += 1;
            }
            if (frame == 10) {
                switch (c.then) {
                case Then::Nothing:
                    break;
                case Then::Pause:
                    engine->NotifyPause(true);
                    engine->NotifyPause(false);
                    break;
                case Then::FocusLoss:
                    engine->NotifyFocus(false);
                    engine->NotifyFocus(true);
                    break;
                case Then::Quit:
                    engine->NotifyQuit();
                    break;
                case Then::Purchase:
                    mData->CCData.SpeedUpgradeLevel += 1;
                    mData->SaveContinentData();
                    break;
                }
            }
            Frames(1);
            if (flushed.Texts.size() > flushesBefore) {
                ContinentSaveData saved;
                JsonRecord::FromText(flushed.Texts.back(), saved);
                // Byte for byte what a save now writes.
                EXPECT_EQ(flushed.Texts.back(), JsonRecord::ToText(mData->CCData)) << "frame " << frame;
                if (saved.Level != storedLevel) {
                    saveFrames.push_back(frame);
                }
                storedLevel = saved.Level;
            }
            runLevels.push_back(mData->CCData.Level);
            storedLevels.push_back(storedLevel);
        }
        ASSERT_EQ(saveFrames.size(), c.saveFrames.size()) << ::testing::PrintToString(saveFrames);
        for (size_t i = 0; i < saveFrames.size(); ++i) {
            EXPECT_NEAR(saveFrames[i], c.saveFrames[i], 1) << ::testing::PrintToString(saveFrames);
        }
        // A kill after any frame loses at most the least time's levels (a frame of slack).
        const int lagFrames = int(c.minSeconds * 60.0f) + 1;
        for (size_t f = 0; f < storedLevels.size(); ++f) {
            const size_t then = f >= size_t(lagFrames) ? f - size_t(lagFrames) : 0;
            if (f >= size_t(lagFrames)) {
                EXPECT_GE(storedLevels[f], runLevels[then]) << "killed after frame " << f + 1;
            }
        }
        EXPECT_FALSE(mData->LevelSaveDue()) << "every level gained is stored by the end";
    }
}

// AddKeys has two paths, chosen on each call by whether an IKeyFlight is provided. Without one the
// visible count rises at once; with one it waits for the flight, while the stored total is raised
// straight away.
TEST_F(MMetaTest, KeysLandAfterTheTopPanelsFlightOrAtOnceWithoutIt) {
    Start();
    mMeta->AddKeys(2, {1.0f, 2.0f});
    EXPECT_EQ(mData->Keys.Value(), 2);

    FakeKeyFlight flight;
    // Declared after flight and so destroyed before it, which keeps the provided object alive for
    // as long as it is registered.
    Subscription provision = Managers::Provide<IKeyFlight>(flight);
    mMeta->AddKeys(4, {3.0f, -1.0f});
    EXPECT_EQ(flight.From, std::vector<glm::vec2>{glm::vec2(3.0f, -1.0f)});
    Frames(5);
    EXPECT_EQ(mData->Keys.Value(), 2);
    EXPECT_EQ(store.GetInt("Keys", -1), 6); // the player's already: a save now keeps them
    Frames(10);
    EXPECT_EQ(mData->Keys.Value(), 6);
    EXPECT_EQ(store.GetInt("Keys", -1), 6);

    // The panel went away: at once again, without its flight.
    provision.Dispose();
    mMeta->AddKeys(1, {0.0f, 0.0f});
    EXPECT_EQ(mData->Keys.Value(), 7);
    EXPECT_EQ(flight.From.size(), 1u);
}

// Once in each run of the continent: the first run's offer, none more while it lasts, the offer of
// the run after a reset, and none from a run reset again during the wait.
TEST_F(MMetaTest, TheResetIsOfferedFiveSecondsAfterEveryCityIsConnectedOnceInEachRun) {
    Start();
    FakeResetOffer offer;
    Subscription provision = Managers::Provide<IResetOffer>(offer);
    // Both cities connected one after the other: available at the second, offered 5 seconds later.
    auto completeTheContinent = [&] {
        const int shownBefore = offer.Shown;
        mMeta->ConnectedCitiesCount.SetValue(1);
        EXPECT_FALSE(mMeta->ContinentResetAvailable.Value());
        mMeta->ConnectedCitiesCount.SetValue(2);
        EXPECT_TRUE(mMeta->ContinentResetAvailable.Value());
        Seconds(MMeta::ReadyToResetPopupDelay - 0.5);
        EXPECT_EQ(offer.Shown, shownBefore);
        Seconds(1.0);
        EXPECT_EQ(offer.Shown, shownBefore + 1);
    };
    completeTheContinent();
    mMeta->ConnectedCitiesCount.ForceNotify();
    Seconds(MMeta::ReadyToResetPopupDelay + 1.0);
    EXPECT_EQ(offer.Shown, 1);

    mMeta->ResetContinent();
    EXPECT_FALSE(mMeta->ContinentResetAvailable.Value());
    EXPECT_EQ(mMeta->ConnectedCitiesCount.Value(), 0);
    {
        SCOPED_TRACE("the run after a reset");
        completeTheContinent();
    }

    mMeta->ResetContinent();
    mMeta->ConnectedCitiesCount.SetValue(2);
    Seconds(MMeta::ReadyToResetPopupDelay - 1.0);
    mMeta->ResetContinent(); // the wait of the run reset ends with it
    Seconds(MMeta::ReadyToResetPopupDelay + 1.0);
    EXPECT_EQ(offer.Shown, 2);
    EXPECT_FALSE(mMeta->ContinentResetAvailable.Value());
}

TEST_F(MMetaTest, ResetStartsTheContinentAgainFromNothing) {
    store.SetString("CD[0]",
                    R"({"ContinentId":0,"Level":4,"Money":99999,"CurrentLevelProgress":12,)"
                    R"("SpeedUpgradeLevel":3,"IncomeUpgradeLevel":2,"ExpUpgradeLevel":1,)"
                    R"("CanUnlockNewAreasCount":{"value":0},"UnlockedAreasCount":1,"LastUnlockedArea":0,)"
                    R"("CitiesData":[{"Grade":3,"ConnectedCities":[1]},{"Grade":2,"ConnectedCities":[0]}],)"
                    R"("AreasData":[{"Unlocked":true,"UnlockedAtLevel":1,"AllCitiesConnected":true}],)"
                    R"("CountriesData":[{"Unlocked":true,"UnlockedAreasCount":1}]})");
    store.SetInt("Keys", 6);
    Start();
    mMeta->ConnectedCitiesCount.SetValue(2);

    // The live map: one road each way, cars on the road, an area state and a grade animation running.
    std::vector<CRoad*> deleted;
    FakeCarWorld cars;
    FakeGameAnalytics analytics;
    Subscription carsProvision = Managers::Provide<ICarWorld>(cars);
    Subscription analyticsProvision = Managers::Provide<IGameAnalytics>(analytics);
    for (CCity* city : map.Cities) {
        city->Grade.SetValue(2);
        city->CountedAsConnected = true;
        city->AvailableCarsCount = 1;
        city->CarsInTransitionCount = 1;
        city->AssignedCarsEntities = {SoaEntity::Make(city->UniqueID, 1)};
        city->UpgradeAnimationDisposable.Add(Subscription([] {}));
        auto& road = Make("Road").AddBehaviour<CRoad>();
        // A road leaves its city's list when it is deleted, as the road pool does.
        road.LifetimeDisposables.Add(road.Delete.Subscribe([&deleted, &road, city] {
            deleted.push_back(&road);
            city->ConnectedRoads.Remove(&road);
        }));
        city->ConnectedRoads.Add(&road);
    }
    bool areaStateCleared = false;
    map.Areas[0]->StateDisposable.Add([&areaStateCleared] { areaStateCleared = true; });
    int countryUpdates = 0;
    Subscription countryWatch =
        map.Countries[0]->UpdateState.Subscribe([&countryUpdates] { ++countryUpdates; });
    int openingsHeard = 0;
    Subscription openingsWatch = mData->CCData.CanUnlockNewAreasCount.SubscribeToChanges(
        [&openingsHeard](const int&) { ++openingsHeard; });
    mData->CCData.CanUnlockNewAreasCount.SetValue(2);

    const int flushes = store.FlushCount();
    mMeta->ResetContinent();

    const ContinentSaveData& cc = mData->CCData;
    EXPECT_EQ(cc.Level, 0);
    EXPECT_EQ(cc.Money, 500.0);
    EXPECT_EQ(cc.CurrentLevelProgress, 0.0);
    EXPECT_EQ(cc.SpeedUpgradeLevel + cc.IncomeUpgradeLevel + cc.ExpUpgradeLevel, 0);
    EXPECT_EQ(cc.UnlockedAreasCount, 0);
    EXPECT_EQ(cc.LastUnlockedArea, 0);
    EXPECT_EQ(mData->Keys.Value(), 0);
    ASSERT_EQ(cc.CitiesData.size(), 2u);
    EXPECT_EQ(cc.CitiesData[0].Grade, 0);
    EXPECT_TRUE(cc.CitiesData[0].ConnectedCities.empty());
    ASSERT_EQ(cc.AreasData.size(), 1u);
    EXPECT_FALSE(cc.AreasData[0].Unlocked);
    ASSERT_EQ(cc.CountriesData.size(), 1u);
    EXPECT_FALSE(cc.CountriesData[0].Unlocked);
    // One commit, holding the reset as it ends: the keys, the record and its openings cleared.
    EXPECT_EQ(store.FlushCount(), flushes + 1);
    EXPECT_EQ(StoredRecord(), JsonRecord::ToText(cc));
    EXPECT_EQ(store.GetInt(MData::KeysKey, -1), 0);
    EXPECT_NE(StoredRecord().find(R"("Level":0,"Money":500,)"), std::string::npos) << StoredRecord();

    for (CCity* city : map.Cities) {
        EXPECT_EQ(city->Grade.Value(), 0);
        EXPECT_TRUE(city->ConnectedRoads.Empty());
        EXPECT_TRUE(city->AssignedCarsEntities.empty());
        EXPECT_EQ(city->AvailableCarsCount + city->CarsInTransitionCount, 0);
        EXPECT_TRUE(city->UpgradeAnimationDisposable.Empty());
    }
    EXPECT_EQ(deleted.size(), 2u);
    EXPECT_EQ(cars.Deleted.size(), 2u);
    EXPECT_EQ(analytics.Resets, 1);
    EXPECT_TRUE(areaStateCleared); // the area was switched off and on
    EXPECT_TRUE(map.Areas[0]->Object().ActiveSelf());
    EXPECT_EQ(countryUpdates, 1);
    // Set to 0 and sent again, so every area re-evaluates.
    EXPECT_EQ(cc.CanUnlockNewAreasCount.Value(), 0);
    EXPECT_EQ(openingsHeard, 3);
    EXPECT_FALSE(mMeta->ContinentResetAvailable.Value());
    // No city counts as connected: the next run's offer waits for every city again.
    EXPECT_EQ(mMeta->ConnectedCitiesCount.Value(), 0);
    for (CCity* city : map.Cities) {
        EXPECT_FALSE(city->CountedAsConnected);
    }

    // The level falling to 0 reaches its watchers a frame later and changes nothing stored.
    Frames(1);
    EXPECT_EQ(StoredRecord(), JsonRecord::ToText(cc));
}

TEST_F(MMetaTest, EachCompletedContinentMultipliesTripMoneyAndExperienceAcrossRestarts) {
    struct Case {
        bool Enabled;
        int Completed;
        double Now;  // the multiplier of this run
        double Next; // what the reset offer promises
    };
    const Case cases[] = {
        {true, 0, 1.0, 1.5}, {true, 1, 1.5, 2.0}, {true, 3, 2.5, 3.0}, {false, 3, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Enabled ? "on" : "off") << ", " << c.Completed << " completed");
        config.Core->ResetBonusEnabled = c.Enabled;
        store.SetInt("ContinentsCompleted", c.Completed);
        Restart();
        EXPECT_EQ(mMeta->ResetMultiplier(), c.Now);
        EXPECT_EQ(mMeta->NextResetMultiplier(), c.Next);
        mData->CCData.IncomeUpgradeLevel = 3;
        mData->CCData.ExpUpgradeLevel = 2;
        const float incomeUpgrade = 0.05f * 3.0f + 1.0f;
        const float expUpgrade = 0.05f * 2.0f + 1.0f;
        const double money = mData->CCData.Money;
        const double progress = mData->CCData.CurrentLevelProgress;
        // With no bonus the sums are the design's to the last bit: the upgrade factor times the trip.
        const double paid = mMeta->AddIncome(85.0);
        EXPECT_EQ(paid, double(incomeUpgrade) * 85.0 * c.Now);
        EXPECT_EQ(mData->CCData.Money, money + paid);
        EXPECT_EQ(mMeta->AddExp(85.0), double(expUpgrade) * 85.0 * c.Now);
        EXPECT_EQ(mData->CCData.CurrentLevelProgress, progress + double(expUpgrade) * 85.0 * c.Now);
    }
}

TEST_F(MMetaTest, AResetCountsTheContinentCompletedAndSavesItWithTheResetRecordInOneFlush) {
    Start();
    int resettingHeard = 0;
    Subscription watch = mMeta->ContinentResetting.Subscribe([&] {
        ++resettingHeard;
        // Heard inside the reset, before its save: what restarts with it is saved with it.
        EXPECT_EQ(mData->ContinentsCompleted.Value(), 1);
        EXPECT_EQ(mData->CCData.Level, 0);
    });
    const int flushes = store.FlushCount();
    mMeta->ResetContinent();
    EXPECT_EQ(resettingHeard, 1);
    EXPECT_EQ(store.FlushCount(), flushes + 1) << "the record and the count reach the store together";
    EXPECT_EQ(store.GetInt("ContinentsCompleted", -1), 1);
    EXPECT_EQ(mMeta->ResetMultiplier(), 1.5);
    watch.Dispose();
    mMeta->ResetContinent();
    EXPECT_EQ(store.GetInt("ContinentsCompleted", -1), 2);
    Restart();
    EXPECT_EQ(mData->ContinentsCompleted.Value(), 2);
    EXPECT_EQ(mMeta->AddIncome(100.0), 200.0);
}

} // namespace
} // namespace wf::test
