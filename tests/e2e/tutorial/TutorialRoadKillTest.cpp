// The tutorial's first road as a crash meets it: the road hint's drag from city A to city B is
// played through the whole game in a child process, which is killed at each step of the purchase
// (the road laid, the tutorial's road count, the road stage marked done, the frame after). What the
// store kept must be the road, its price and the finished road stage together, or none of them: a
// stage marked done without its road would leave the player without the road and without the hint
// that shows how to build one.
#include "../GameRun.h"
#include "framework/core/Manager.h"
#include "game/data/MData.h"
#include "game/map/components/CCity.h"
#include "support/KilledChild.h"

#include <algorithm>
#include <functional>

namespace wf::test {
namespace {

// The road hint's two cities (the map's tutorial cities).
constexpr int CityA = 0;
constexpr int CityB = 1;

// What the store holds of the tutorial's first road.
struct StoredRoad {
    bool Connected = false; // A's record has its road to B
    bool StageDone = false;
    int RoadsCounted = -1;
    double Money = -1.0;

    static StoredRoad Of(const ContinentSaveData& record, const fs::path& folder) {
        StoredRoad s;
        const std::vector<int>& roads = record.CitiesData.at(CityA).ConnectedCities;
        s.Connected = std::find(roads.begin(), roads.end(), CityB) != roads.end();
        SqliteKeyValueStore stored(folder);
        s.StageDone = stored.GetInt("RoadTutorialCompleted", 0) != 0;
        s.RoadsCounted = stored.GetInt("TutorialRoadsBuilt", -1);
        s.Money = record.Money;
        return s;
    }
};

std::ostream& operator<<(std::ostream& out, const StoredRoad& s) {
    return out << "road " << (s.Connected ? "stored" : "not stored") << ", road stage "
               << (s.StageDone ? "done" : "not done") << ", roads counted " << s.RoadsCounted << ", money "
               << s.Money;
}

// Where the child dies: a moment it subscribes to before the drag (null: the frame after the drag).
struct KillMoment {
    const char* Name;
    std::function<Subscription(MData&, const std::function<void()>& dieHere)> Arm;
    bool RoadStored; // by then the road must be in the store
};

class TutorialRoadKillTest : public E2eTest {};

TEST_F(TutorialRoadKillTest, AKillAtAnyStepOfTheFirstRoadKeepsTheRoadAndTheFinishedStageTogetherOrNeither) {
    const KillMoment moments[] = {
        {"as the road is laid",
         [](MData&, const std::function<void()>& dieHere) {
             return GameRun::FindCity(CityA)->ConnectedRoads.ObserveAdd(
                 [&dieHere](CRoad* const&) { dieHere(); });
         },
         false},
        {"as the tutorial counts the road",
         [](MData& data, const std::function<void()>& dieHere) {
             return data.TutorialRoadsBuilt.SubscribeToChanges([&dieHere](const int&) { dieHere(); });
         },
         false},
        {"as the road stage is marked done",
         [](MData& data, const std::function<void()>& dieHere) {
             return data.RoadTutorialCompleted.SubscribeToChanges([&dieHere](const bool&) { dieHere(); });
         },
         false},
        {"the frame after the drag", nullptr, true},
    };
    // A first start makes the record the child starts from.
    double startMoney = 0.0;
    {
        GameRun first(dataDir);
        ASSERT_TRUE(first.Game.Ok()) << first.Game.Error();
        first.Frames(GameRun::Settled);
        startMoney = Managers::Resolve<MData>()->CCData.Money;
    }
    const fs::path start = dataDir.string() + "-start";
    fs::remove_all(start);
    fs::copy(dataDir, start, fs::copy_options::recursive);

    for (const KillMoment& moment : moments) {
        SCOPED_TRACE(moment.Name);
        fs::remove_all(dataDir);
        fs::copy(start, dataDir, fs::copy_options::recursive);
        const KilledChildEnd end = RunKilledChild([&](const std::function<void()>& dieHere) {
            GameRun run(dataDir);
            if (!run.Game.Ok()) {
                return 1;
            }
            run.Frames(GameRun::Settled);
            MData* data = Managers::Resolve<MData>();
            if (!data || !GameRun::FindCity(CityA) || !GameRun::FindCity(CityB)) {
                return 2;
            }
            const Subscription armed = moment.Arm ? moment.Arm(*data, dieHere) : Subscription();
            run.Drag({GameRun::ScreenOfCity(CityA), GameRun::ScreenOfCity(CityB)});
            run.Frames(1);
            if (moment.Arm) {
                return 3; // the drag built nothing
            }
            dieHere();
            return 0;
        });
        ASSERT_TRUE(end.Reached) << "the child never reached the moment: exit code " << end.ExitCode;

        const StoredRoad stored = StoredRoad::Of(*StoredRecord(), dataDir);
        EXPECT_TRUE(stored.Connected || !moment.RoadStored) << stored;
        if (stored.Connected) {
            EXPECT_TRUE(stored.StageDone && stored.RoadsCounted == 2 && stored.Money < startMoney) << stored;
        } else {
            EXPECT_TRUE(!stored.StageDone && stored.RoadsCounted == 0 && stored.Money == startMoney)
                << stored;
        }
    }
    fs::remove_all(start);
}

} // namespace
} // namespace wf::test
