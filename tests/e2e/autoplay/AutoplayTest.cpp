// The autoplayer playing a first start of the default continent for a minute and a half of game time: it
// follows the tutorial hand to the first road, pays only what it has, and what its time series says it bought
// is what the economy holds (each road on the map, each stat level bought once).
#include "../GameRun.h"
#include "framework/core/Manager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/PlayRecord.h"
#include "game/map/components/CCity.h"
#include "game/map/systems/ESRoadBuilding.h"
#include "support/PlayRecordEvents.h"
#include "support/TempFolder.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wf::test {
namespace {

constexpr int PlayFrames = 90 * GameRun::FramesPerSecond;

class AutoplayTest : public E2eTest {};

TEST_F(AutoplayTest, AFirstStartFollowsTheTutorialAndBuysOnlyWhatItPaysFor) {
    const std::string csv = (dataDir / "autoplay.csv").string();
    std::map<std::string, int> statLevels;
    {
        GameRun run(dataDir);
        Autoplayer player(run.Game.GetEngine(), csv);
        ASSERT_TRUE(player.Ok()) << player.Error();
        MData* data = nullptr;
        for (int frame = 0; frame < PlayFrames; ++frame) {
            player.BeforeFrame();
            run.Frames(1);
            data = data ? data : Managers::Resolve<MData>();
            ASSERT_TRUE(!data || data->CCData.Money >= 0.0)
                << "money " << data->CCData.Money << " at frame " << frame;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_GE(player.Purchases(), 10);
        EXPECT_TRUE(data->RoadTutorialCompleted.Value());
        statLevels = {{"speed", data->CCData.SpeedUpgradeLevel},
                      {"income", data->CCData.IncomeUpgradeLevel},
                      {"exp", data->CCData.ExpUpgradeLevel}};

        const std::vector<PlayRecordEvent> events = PlayRecordEvents(ReadFile(csv));
        ASSERT_FALSE(events.empty());
        // The hand asks for the road between the map's two tutorial cities, and that comes first.
        nlohmann::json map;
        std::ifstream(SourceDir() / "content" / "map" / "continent_0.json") >> map;
        const int a = map["TutorialCities"][0];
        const int b = map["TutorialCities"][1];
        EXPECT_EQ(events.front().Name,
                  "road " + std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)));
        std::map<std::string, int> statEvents;
        for (const PlayRecordEvent& e : events) {
            int from = -1;
            int to = -1;
            char stat[16] = {};
            if (std::sscanf(e.Name.c_str(), "road %d-%d", &from, &to) == 2) {
                CCity* x = GameRun::FindCity(from);
                CCity* y = GameRun::FindCity(to);
                ASSERT_TRUE(x && y) << e.Name;
                EXPECT_FALSE(ESRoadBuilding::CheckIfDisconnected(*x, *y)) << e.Name << " is not on the map";
            } else if (std::sscanf(e.Name.c_str(), "upgrade %d %d", &from, &to) == 2) {
                CCity* city = GameRun::FindCity(from);
                ASSERT_NE(city, nullptr) << e.Name;
                EXPECT_GE(city->Grade.Value(), to) << e.Name;
            } else if (std::sscanf(e.Name.c_str(), "stat %15s", stat) == 1) {
                ++statEvents[stat];
            }
            EXPECT_GT(e.Price, 0.0) << e.Name;
        }
        // A stat bought once a tap: the economy's levels are the purchases recorded.
        for (const auto& [stat, level] : statLevels) {
            EXPECT_EQ(statEvents[stat], level) << stat;
        }
    }
}

} // namespace
} // namespace wf::test
