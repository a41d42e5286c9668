// The game's script world on the whole game: what a script line by object finds on the map and
// the screens as a player sees them, played through the script player into real pointer input.
#include "game/playtest/GameScriptWorld.h"

#include "../GameRun.h"
#include "framework/modules/JsonRecord.h"
#include "platform/loop/InputScript.h"
#include "platform/loop/ScriptPlayer.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace wf::test {
namespace {

ScriptSubject Subject(const std::string& kind, double number) {
    ScriptSubject s;
    s.Kind = kind;
    s.Number = number;
    return s;
}

ScriptSubject Named(const std::string& kind, const std::string& name) {
    ScriptSubject s;
    s.Kind = kind;
    s.Name = name;
    s.HasName = true;
    return s;
}

class GameScriptWorldTest : public E2eTest {
protected:
    // Plays the script's lines into the run until they are done or failed; false when neither
    // happened within maxFrames.
    bool PlayScript(GameRun& run, const std::string& text, int maxFrames, std::string& error) {
        std::vector<ScriptLine> lines;
        if (!InputScript::Parse(text, "t.jsonl", lines, error)) {
            return false;
        }
        ScriptPlayer player(std::move(lines));
        for (int frame = 0; frame < maxFrames && !player.Finished() && !player.Failed(); ++frame) {
            player.InjectFor(run.Game.GetEngine(), frame, &world);
            run.Frames(1);
        }
        error = player.Error();
        return player.Finished();
    }

    GameScriptWorld world;
};

TEST_F(GameScriptWorldTest, ItFindsWhatAPlayerSeesAndSaysWhyNotOtherwise) {
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);

    std::string why;
    std::optional<glm::vec2> city = world.Locate(Subject("city", 0), why);
    ASSERT_TRUE(city) << why;
    EXPECT_EQ(*city, GameRun::ScreenOfCity(0));

    struct Case {
        ScriptSubject target;
        const char* why;
    };
    const Case cases[] = {
        {Subject("city", 999), "no such city"},
        {Subject("city", 2.5), "whole number"},
        {Named("city", "zero"), "whole number"},
        {Subject("area", 1), "offers no purchase now (Locked)"}, // level 0: no opening granted yet
        {Subject("city", 20), "no such city"},     // its area is closed: the map holds none of its cities
        {Subject("country", 1), "off the screen"}, // offered for keys, west of the start area's view
        {Named("button", "UpgradeButtonEnough"), "no button of that name"}, // its popup is closed
    };
    for (const Case& c : cases) {
        why.clear();
        EXPECT_FALSE(world.Locate(c.target, why)) << c.target.Describe();
        EXPECT_NE(why.find(c.why), std::string::npos) << c.target.Describe() << ": " << why;
    }

    const double money = Managers::Resolve<MData>()->CCData.Money;
    EXPECT_TRUE(world.Holds(Subject("money", money)));
    EXPECT_FALSE(world.Holds(Subject("money", money + 1.0)));
    EXPECT_TRUE(world.Holds(Subject("level", 0)));
    EXPECT_FALSE(world.Holds(Subject("level", 1)));
    EXPECT_FALSE(world.Holds(Subject("keys", 1)));
    EXPECT_FALSE(world.Holds(Named("popup", "UIPCityUpgradePopup")));
}

TEST_F(GameScriptWorldTest, AScriptBuildsARoadOpensTheCitysPopupAndPansToAFarBadge) {
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    std::string error;
    ASSERT_TRUE(PlayScript(run,
                           "{\"type\": \"drag\", \"city\": [0, 1]}\n"
                           "{\"type\": \"wait\", \"seconds\": 1}\n"
                           "{\"type\": \"tap\", \"city\": 0}\n"
                           "{\"type\": \"wait\", \"popup\": \"UIPCityUpgradePopup\", \"timeout\": 3}\n",
                           600, error))
        << error;
    const ContinentSaveData& record = Managers::Resolve<MData>()->CCData;
    EXPECT_EQ(record.CitiesData[0].ConnectedCities, std::vector<int>{1});
    EXPECT_EQ(record.CitiesData[1].ConnectedCities, std::vector<int>{0});

    // Country 1's badge (offered for keys) lies west of the start area's view.
    std::string why;
    ASSERT_FALSE(world.Locate(Subject("country", 1), why));
    ASSERT_NE(why.find("off the screen"), std::string::npos) << why;
    const size_t roads =
        record.CitiesData[0].ConnectedCities.size() + record.CitiesData[1].ConnectedCities.size();
    ASSERT_TRUE(PlayScript(run, "{\"type\": \"pan\", \"country\": 1}\n{\"type\": \"wait\", \"seconds\": 1}\n",
                           600, error))
        << error;
    std::optional<glm::vec2> at = world.Locate(Subject("country", 1), why);
    EXPECT_TRUE(at) << why;
    EXPECT_EQ(record.CitiesData[0].ConnectedCities.size() + record.CitiesData[1].ConnectedCities.size(),
              roads)
        << "a pan builds nothing";
    EXPECT_EQ(record.CountriesData[1].Unlocked, false) << "a pan buys nothing";
}

// On a completed continent the ready-to-reset popup shows its ResetButton and the confirmation
// (not shown yet) has one of the same name: a tap that names its popup taps only that popup's.
TEST_F(GameScriptWorldTest, ATapNamesThePopupItsButtonLiesOn) {
    {
        GameRun first(dataDir);
        ASSERT_TRUE(first.Game.Ok()) << first.Game.Error();
        first.Frames(30);
    }
    {
        SqliteKeyValueStore store(dataDir);
        ContinentSaveData record;
        JsonRecord::FromText(store.GetString(MData::ContinentKey(0), ""), record);
        store.SetString(MData::ContinentKey(0), JsonRecord::ToText(MData::SetContinentDataToMaxed(record)));
        ASSERT_TRUE(store.Flush());
    }
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    std::string error;
    ASSERT_TRUE(PlayScript(run,
                           "{\"type\": \"wait\", \"popup\": \"UIPReadyToResetPopup\", \"timeout\": 20}\n"
                           "{\"type\": \"wait\", \"seconds\": 1}\n",
                           1800, error))
        << error;

    struct Case {
        const char* Line;
        const char* Fault; // null: it plays
    };
    const Case cases[] = {
        {"{\"type\": \"tap\", \"button\": \"ResetButton\", \"in\": \"UIPResetConfirmationPopup\"}",
         "usable now on an open UIPResetConfirmationPopup"}, // not shown yet
        {"{\"type\": \"tap\", \"city\": 0, \"in\": \"UIPReadyToResetPopup\"}", "only a button"},
        {"{\"type\": \"tap\", \"button\": \"ResetButton\", \"in\": \"UIPReadyToResetPopup\"}\n"
         "{\"type\": \"wait\", \"popup\": \"UIPResetConfirmationPopup\", \"timeout\": 3}",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        error.clear();
        EXPECT_EQ(PlayScript(run, c.Line, 600, error), c.Fault == nullptr) << error;
        if (c.Fault) {
            EXPECT_NE(error.find(c.Fault), std::string::npos) << error;
        }
    }
    EXPECT_GT(Managers::Resolve<MData>()->CCData.Level, 0)
        << "the confirmation is open: nothing is reset yet";
}

} // namespace
} // namespace wf::test
