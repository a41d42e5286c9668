// The state dump on the whole game: what it holds after a road, and how it is written.
#include "game/playtest/StateDump.h"

#include "../GameRun.h"

#include <fstream>
#include <sstream>

namespace wf::test {
namespace {

using StateDumpTest = E2eTest;

std::string Read(const fs::path& path) {
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

TEST_F(StateDumpTest, ItHoldsTheRoadBuiltAndIsWrittenWholeOrNotAtAll) {
    GameRun run(dataDir);
    nlohmann::ordered_json state;
    std::string why;
    EXPECT_FALSE(StateDump::Capture(state, why)) << "nothing is loaded before the first frame";
    EXPECT_NE(why.find("no continent"), std::string::npos) << why;

    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    const double start = Managers::Resolve<MData>()->CCData.Money;
    run.Drag({GameRun::ScreenOfCity(0), GameRun::ScreenOfCity(1)});
    run.Frames(GameRun::FramesPerSecond * 5); // both cars leave

    ASSERT_TRUE(StateDump::Capture(state, why)) << why;
    EXPECT_LT(state["Money"].get<double>(), start) << "the road was paid";
    EXPECT_EQ(state["Cities"][0]["Id"], 0);
    EXPECT_EQ(state["Cities"][0]["Connections"], nlohmann::ordered_json::array({1}));
    EXPECT_EQ(state["Cities"][1]["Connections"], nlohmann::ordered_json::array({0}));
    EXPECT_EQ(state["Cities"][2]["Connections"], nlohmann::ordered_json::array());
    EXPECT_EQ(state["Cities"][0]["Grade"], 1);
    EXPECT_EQ(state["CarsOnRoad"], 2) << "each end sends its car";
    EXPECT_EQ(state["Cities"].size(), Managers::Resolve<MData>()->CCData.CitiesData.size());
    EXPECT_EQ(state["Areas"][0]["State"], "Unlocked");
    EXPECT_EQ(state["Countries"][0]["State"], "Unlocked");
    EXPECT_EQ(state["Tutorial"]["RoadDone"], true);

    // Written through a temporary file and a rename: the file holds the whole dump, nothing is left
    // beside it, and a later dump replaces it.
    const fs::path file = dataDir / "state.json";
    ASSERT_TRUE(StateDump::Write(file, why)) << why;
    EXPECT_EQ(nlohmann::ordered_json::parse(Read(file))["Cities"], state["Cities"]);
    EXPECT_FALSE(fs::exists(dataDir / "state.json.tmp"));
    const int64_t framesBefore = nlohmann::ordered_json::parse(Read(file))["Frames"];
    run.Frames(10);
    ASSERT_TRUE(StateDump::Write(file, why)) << why;
    EXPECT_EQ(nlohmann::ordered_json::parse(Read(file))["Frames"].get<int64_t>(), framesBefore + 10);

    // A folder that does not exist: refused with the path, and the good dump is untouched.
    const std::string good = Read(file);
    why.clear();
    EXPECT_FALSE(StateDump::Write(dataDir / "missing" / "state.json", why));
    EXPECT_NE(why.find("missing"), std::string::npos) << why;
    EXPECT_EQ(Read(file), good);
}

} // namespace
} // namespace wf::test
