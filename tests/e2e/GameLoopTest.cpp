// The game loop, played through the whole game as a player plays it: a road dragged between two
// cities of the start area is paid for, its cars drive and every arrival pays money and experience
// into the store; a tap on a connected city sells its next grade; a restart brings back what was
// stored; a drag lifted over a city after empty map never builds for nothing.
#include "GameRun.h"
#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "game/cars/LCCarMovement.h"
#include "game/cars/LCIncomeText.h"
#include "game/cars/MIncomeText.h"
#include "game/cars/MSimWorld.h"
#include "game/data/MMeta.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/map/components/CRoad.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wf::test {
namespace {

// The two cities of the start area the playtest scripts connect, and a third the free-road drag
// is lifted over.
constexpr int FromCity = 6;
constexpr int ToCity = 5;
constexpr int LiftCity = 2;

// Counts the car world's arrivals by watching its records between frames, apart from the code that
// pays them: a car that has turned for home has arrived at its destination, and a car on its way
// home that is gone has arrived home. Each arrival pays once.
class ArrivalWatch {
public:
    // Call after every frame.
    void Look() {
        std::unordered_map<SoaEntity, bool> now;
        Managers::Resolve<MSimWorld>()->World().Filter<SoaInclude<LCCarMovement>>().Each(
            [&now](SoaEntity car, LCCarMovement& movement) { now[car] = movement.BackTrip; });
        LastFrameArrivals = 0;
        for (const auto& [car, backTrip] : now) {
            auto before = _last.find(car);
            LastFrameArrivals += backTrip && (before == _last.end() || !before->second) ? 1 : 0;
        }
        for (const auto& [car, backTrip] : _last) {
            LastFrameArrivals += backTrip && !now.contains(car) ? 1 : 0;
        }
        Arrivals += LastFrameArrivals;
        _last = std::move(now);
    }

    int Arrivals = 0;
    int LastFrameArrivals = 0;

private:
    std::unordered_map<SoaEntity, bool> _last; // each car and whether it was on its way home
};

// The connections built, each once: pairs of cities (lower id first) joined by two paired roads.
std::vector<std::pair<int, int>> PairedConnections() {
    std::vector<std::pair<int, int>> out;
    for (CRoad* road : CRoad::GetAllComponents()) {
        auto [a, b] = road->ConnectedCities.Value();
        if (a && b && a->UniqueID < b->UniqueID && road->PairedRoad && road->PairedRoad->PairedRoad == road &&
            road->PairedRoad->ConnectedCities.Value() == CRoad::CityPair{b, a}) {
            out.emplace_back(a->UniqueID, b->UniqueID);
        }
    }
    return out;
}

class GameLoopTest : public E2eTest {
protected:
    static MData& Data() { return *Managers::Resolve<MData>(); }
    static MMeta& Meta() { return *Managers::Resolve<MMeta>(); }
    static CCity& City(int id) {
        CCity* city = GameRun::FindCity(id);
        EXPECT_NE(city, nullptr) << "no city " << id;
        return *city;
    }
    static int CarsOf(int id) { return City(id).AvailableCarsCount + City(id).CarsInTransitionCount; }

    // Frames of play, the watch looking after each; stops early once `until` holds.
    template <class Until> static bool Play(GameRun& run, ArrivalWatch& watch, double seconds, Until until) {
        for (int i = 0; i < int(seconds * GameRun::FramesPerSecond); ++i) {
            run.Frames(1);
            watch.Look();
            if (until()) {
                return true;
            }
        }
        return false;
    }
    static void Play(GameRun& run, ArrivalWatch& watch, double seconds) {
        Play(run, watch, seconds, [] { return false; });
    }

    // The start money as a player would use it: the road between the two cities, paid for.
    static void ConnectTheStartCities(GameRun& run) {
        ASSERT_EQ(City(FromCity).Grade.Value(), 0);
        const double money = Data().CCData.Money;
        const double price = Meta().CalculateRoadCost(City(FromCity), City(ToCity));
        ASSERT_GE(money, price) << "the start money buys the first road";
        run.Drag({GameRun::ScreenOfCity(FromCity), GameRun::ScreenOfCity(ToCity)});
        ASSERT_EQ(PairedConnections(), (std::vector<std::pair<int, int>>{{ToCity, FromCity}}));
        EXPECT_EQ(Data().CCData.Money, money - price);
    }

    // Overwrites the stored money of a finished run, as the store would hand it to the next run.
    static void StoreMoney(const fs::path& folder, double money) {
        std::unique_ptr<ContinentSaveData> record = StoredRecord(folder);
        record->Money = money;
        SqliteKeyValueStore stored(folder);
        stored.SetString(MData::ContinentKey(0), JsonRecord::ToText(*record));
        ASSERT_TRUE(stored.Flush());
    }
};

TEST_F(GameLoopTest, ADraggedRoadIsPaidItsCarsLeaveAndEveryArrivalPaysItsTripIntoTheStore) {
    double moneyAfterRoad = 0.0;
    double progressAfterRoad = 0.0;
    double tripIncome = 0.0;
    double levelledUpProgress = 0.0; // experience the level-ups took from the record
    ArrivalWatch watch;
    {
        GameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(GameRun::Settled);
        const double price = Meta().CalculateRoadCost(City(FromCity), City(ToCity));
        tripIncome = Meta().CalculateTripMoney(City(FromCity), City(ToCity));
        const double startMoney = Data().CCData.Money;
        ConnectTheStartCities(run);
        moneyAfterRoad = Data().CCData.Money;
        progressAfterRoad = Data().CCData.CurrentLevelProgress;
        // The purchase reached the store with its road, not at the next autosave.
        ContinentSaveData flushed;
        JsonRecord::FromText(PlayerStore::Get().GetString(MData::ContinentKey(0), ""), flushed);
        EXPECT_EQ(flushed.Money, startMoney - price);
        EXPECT_GT(flushed.CitiesData[FromCity].Grade, 0);
        for (CRoad* road : CRoad::GetAllComponents()) {
            EXPECT_EQ(road->TripIncome, tripIncome) << "both ways pay the same trip";
        }

        // Within 1.5 s a car leaves.
        EXPECT_TRUE(Play(run, watch, 1.5, [] {
            return City(FromCity).CarsInTransitionCount + City(ToCity).CarsInTransitionCount > 0;
        })) << "no car left within 1.5 s";

        // A level-up empties the record's progress: keep what it held.
        const int startLevel = Data().CCData.Level;
        int level = startLevel;
        Subscription levelUps = Meta().CCCurrentLevelProgressRx.Subscribe([&](const double& progress) {
            if (Data().CCData.Level > level) {
                level = Data().CCData.Level;
                levelledUpProgress += progress;
            }
        });
        // A minute of play; each arrival shows its label.
        MIncomeText& labels = *Managers::Resolve<MIncomeText>();
        int labelsShown = 0;
        Play(run, watch, 60.0, [&] {
            if (watch.LastFrameArrivals > 0) {
                EXPECT_GE(labels.CurrentSpawnedTextCount, watch.LastFrameArrivals)
                    << "an arrival without a label";
                labelsShown += watch.LastFrameArrivals;
            }
            return false;
        });
        EXPECT_GT(labelsShown, 0);
        std::size_t labelEntities = 0;
        Managers::Resolve<MSimWorld>()->World().Filter<SoaInclude<LCIncomeText>>().Each(
            [&labelEntities](SoaEntity, LCIncomeText&) { ++labelEntities; });
        EXPECT_EQ(labelEntities, std::size_t(labels.CurrentSpawnedTextCount)) << "a label per entity";
        EXPECT_LE(labels.CurrentSpawnedTextCount, labels.MaxSpawnedTextCount());
        EXPECT_EQ(level, Data().CCData.Level);
        levelUps.Dispose();
    } // the quit saves

    ASSERT_GT(watch.Arrivals, 2) << "a minute of two cars has several arrivals";
    double expectedMoney = moneyAfterRoad;
    for (int i = 0; i < watch.Arrivals; ++i) {
        expectedMoney += tripIncome; // as the trips pay it, one after the other
    }
    const std::unique_ptr<ContinentSaveData> stored = StoredRecord();
    EXPECT_DOUBLE_EQ(stored->Money, expectedMoney) << watch.Arrivals << " arrivals of " << tripIncome;
    EXPECT_NEAR(stored->CurrentLevelProgress + levelledUpProgress - progressAfterRoad,
                watch.Arrivals * tripIncome, 1e-6)
        << watch.Arrivals << " arrivals of " << tripIncome;
}

// Each arrival's label says what that trip paid, as the economy paid it (the income upgrade's
// boost included) and in the short form, from the first label on.
TEST_F(GameLoopTest, EachArrivalsLabelSaysWhatItsTripPaidInTheShortForm) {
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    ConnectTheStartCities(run);
    // Boosted past a thousand a trip, so the labels need the suffix and differ from the trip's base.
    constexpr int IncomeLevel = 400; // x21 at 5 % a level
    Data().CCData.IncomeUpgradeLevel = IncomeLevel;
    std::vector<std::string> paidThisFrame;
    Subscription pay = Meta().IncomeAdded.Subscribe([&](const double& paid) {
        paidThisFrame.push_back("+" + UtilityCalculations::FormatDoubleShort(paid));
    });
    std::set<SoaEntity> seen;
    int labelled = 0;
    for (int frame = 0; frame < 20 * GameRun::FramesPerSecond; ++frame) {
        paidThisFrame.clear();
        run.Frames(1);
        std::vector<std::string> shown;
        Managers::Resolve<MSimWorld>()->World().Filter<SoaInclude<LCIncomeText>>().Each(
            [&](SoaEntity label, LCIncomeText& record) {
                if (seen.insert(label).second) {
                    ASSERT_NE(record.Amount.Get(), nullptr) << "a label without its amount";
                    shown.push_back(record.Amount.Get()->Text());
                }
            });
        std::sort(shown.begin(), shown.end());
        std::sort(paidThisFrame.begin(), paidThisFrame.end());
        EXPECT_EQ(shown, paidThisFrame) << "frame " << frame;
        labelled += int(shown.size());
    }
    EXPECT_GT(labelled, 2) << "20 s of two cars pay several trips";
    EXPECT_GE(Meta().CalculateTripMoney(City(FromCity), City(ToCity)) * (1.0 + 0.05 * IncomeLevel), 1000.0)
        << "the boost no longer carries a trip into the thousands";
}

TEST_F(GameLoopTest, ATapOnAConnectedCityOffersItsSecondGradeTheButtonBuysItAndTheMapClosesThePopup) {
    {
        GameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(GameRun::Settled);
        ConnectTheStartCities(run);
        // Earn the price of the next grade from the road's trips.
        const double price = Meta().CalculateCityUpgradeCost(City(FromCity));
        ArrivalWatch watch;
        ASSERT_TRUE(Play(run, watch, 180.0, [&] { return Data().CCData.Money >= price; }))
            << "three minutes of trips did not earn " << price;
        run.Frames(3); // the money mirror the popup reads follows the record

        auto* popup = Managers::Resolve<UIManager>()->ResolveUIEntity<UIPCityUpgradePopup>();
        ASSERT_NE(popup, nullptr);
        run.Tap(GameRun::ScreenOfCity(FromCity));
        run.Frames(GameRun::FramesPerSecond); // the camera brings the popup into view
        ASSERT_TRUE(popup->IsOpen.Value());
        EXPECT_EQ(popup->GradeLabel->GetText(), "1/3");
        EXPECT_EQ(popup->CarCountLabel->GetText(), "x 1");
        EXPECT_EQ(popup->UpgradeCostLabelEnough->GetText(), "1.4k"); // CostToUpgrade 700 x (grade 1 + 1)
        EXPECT_EQ(popup->UpgradeCostLabelEnough->GetText(), UtilityCalculations::FormatDoubleShort(price));
        ASSERT_TRUE(popup->UpgradeButtonEnough->Object().ActiveSelf());

        const double money = Data().CCData.Money;
        const auto corners = RectTransform::Of(popup->UpgradeButtonEnough->Object()).ScreenCorners();
        run.Tap((corners[0] + corners[2]) * 0.5f);
        EXPECT_EQ(City(FromCity).Grade.Value(), 2);
        EXPECT_EQ(CarsOf(FromCity), 2);
        EXPECT_EQ(Data().CCData.Money, money - price);
        run.Frames(GameRun::FramesPerSecond);
        EXPECT_FALSE(popup->IsOpen.Value()) << "the purchase closes the offer";

        // The second car leaves: both of the city's cars on the road at once.
        EXPECT_TRUE(Play(run, watch, 30.0, [] { return City(FromCity).CarsInTransitionCount == 2; }))
            << "the new car never left";
        EXPECT_EQ(CarsOf(FromCity), 2);

        // Opened again it offers the third grade; a tap on open map closes it.
        run.Tap(GameRun::ScreenOfCity(FromCity));
        run.Frames(GameRun::FramesPerSecond);
        ASSERT_TRUE(popup->IsOpen.Value());
        EXPECT_EQ(popup->GradeLabel->GetText(), "2/3");
        EXPECT_EQ(popup->CarCountLabel->GetText(), "x 2");
        std::optional<glm::vec2> empty = run.EmptyScreenPoint();
        ASSERT_TRUE(empty.has_value());
        run.Tap(*empty);
        run.Frames(GameRun::FramesPerSecond);
        EXPECT_FALSE(popup->IsOpen.Value()) << "a tap on the map leaves the popup open";
        EXPECT_EQ(City(FromCity).Grade.Value(), 2);
    }
    EXPECT_EQ(StoredRecord()->CitiesData[FromCity].Grade, 2);

    // The next launch runs both cars again.
    GameRun again(dataDir);
    ASSERT_TRUE(again.Game.Ok()) << again.Game.Error();
    ArrivalWatch watch;
    again.Frames(GameRun::Settled);
    EXPECT_EQ(City(FromCity).Grade.Value(), 2);
    EXPECT_EQ(CarsOf(FromCity), 2);
    EXPECT_TRUE(Play(again, watch, 30.0, [] { return City(FromCity).CarsInTransitionCount == 2; }));
}

TEST_F(GameLoopTest, ARestartRebuildsThePairedRoadsKeepsGradesAndMoneyAndRunsTheCarsAgain) {
    {
        GameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(GameRun::Settled);
        ConnectTheStartCities(run);
        ArrivalWatch watch;
        Play(run, watch, 20.0);
        EXPECT_GT(watch.Arrivals, 0);
    }
    const std::unique_ptr<ContinentSaveData> stored = StoredRecord();

    GameRun again(dataDir);
    ASSERT_TRUE(again.Game.Ok()) << again.Game.Error();
    ArrivalWatch watch;
    again.Frames(GameRun::Settled);
    watch.Look();
    // The launch itself pays nothing and takes nothing: no car has arrived yet.
    ASSERT_EQ(watch.Arrivals, 0);
    EXPECT_EQ(Data().CCData.Money, stored->Money);
    EXPECT_EQ(Data().CCData.CurrentLevelProgress, stored->CurrentLevelProgress);
    EXPECT_EQ(PairedConnections(), (std::vector<std::pair<int, int>>{{ToCity, FromCity}}));
    EXPECT_EQ(CRoad::GetAllComponents().Count(), 2) << "two roads per connection, no more";
    for (CCity* city : CCity::GetAllComponents()) {
        EXPECT_EQ(city->Grade.Value(), stored->CitiesData[size_t(city->UniqueID)].Grade) << city->UniqueID;
    }
    for (int id : {FromCity, ToCity}) {
        EXPECT_EQ(CarsOf(id), 1) << id;
    }
    EXPECT_EQ(Data().CCData.CitiesData[FromCity].ConnectedCities, std::vector<int>{ToCity});
    EXPECT_EQ(Data().CCData.CitiesData[ToCity].ConnectedCities, std::vector<int>{FromCity});

    // The cars run again and pay as before.
    const double tripIncome = Meta().CalculateTripMoney(City(FromCity), City(ToCity));
    EXPECT_TRUE(Play(again, watch, 20.0, [&watch] { return watch.Arrivals > 0; })) << "no car arrived";
    EXPECT_EQ(Data().CCData.Money, stored->Money + watch.Arrivals * tripIncome);
}

// The drag goes from city 6 through city 5 into empty map and is lifted over city 2: the city under
// the finger hears it enter only as it is lifted. Whatever is built is paid at its price, with the
// start money (too little for the chain) and with plenty.
TEST_F(GameLoopTest, ADragLiftedOverACityAfterEmptyMapBuildsNothingForFree) {
    struct Case {
        const char* name;
        double money; // 0: the start money
    };
    for (const Case& c : {Case{"start money", 0.0}, Case{"plenty", 100000.0}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dataDir / c.name;
        fs::create_directories(folder);
        if (c.money > 0.0) {
            {
                GameRun first(folder);
                first.Frames(GameRun::Settled);
            }
            StoreMoney(folder, c.money);
        }
        GameRun run(folder);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(GameRun::Settled);
        const double money = Data().CCData.Money;
        if (c.money > 0.0) {
            ASSERT_EQ(money, c.money);
        }
        const glm::vec3 from = City(FromCity).GetTransform().Position();
        const glm::vec3 past = City(ToCity).GetTransform().Position();
        const glm::vec2 emptyBeyond = GameRun::ScreenOf(past + (past - from) * 0.3f);
        run.Drag({GameRun::ScreenOfCity(FromCity), GameRun::ScreenOfCity(ToCity), emptyBeyond},
                 GameRun::ScreenOfCity(LiftCity));
        run.Frames(2);

        double paidFor = 0.0;
        for (auto [a, b] : PairedConnections()) {
            paidFor += Meta().CalculateRoadCost(City(a), City(b));
        }
        EXPECT_DOUBLE_EQ(money - Data().CCData.Money, paidFor);
        EXPECT_EQ(CRoad::GetAllComponents().Count(), 2 * int(PairedConnections().size()))
            << "a road unpaired";
        if (c.money > 0.0) {
            EXPECT_GT(paidFor, 0.0) << "with plenty of money the chain is built";
        }
    }
}

} // namespace
} // namespace wf::test
