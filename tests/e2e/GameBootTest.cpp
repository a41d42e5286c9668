// The whole game, headless: the real content, the real scenes, the SQLite store, real pointer
// events. What a player does first: start, look around (pan, pinch, wheel), quit, start again.
#include "GameRun.h"
#include "framework/core/Manager.h"
#include "game/app/AppCore.h"
#include "game/app/AppLoader.h"
#include "platform/store/PlayerStore.h"

#include <fstream>

namespace wf::test {
namespace {

// Adds nothing to E2eTest; the subclass only gives these tests a suite name of their own.
class GameBootTest : public E2eTest {};

TEST_F(GameBootTest, FirstStartRegistersEverythingSavesTheRecordAndASecondStartReadsItBack) {
    std::string firstRecord;
    {
        // Created before the game so that it is already listening while the game's constructor
        // logs its start-up.
        LogCapture log;
        GameRun run(dataDir);
        ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
        run.Frames(600);
        EXPECT_TRUE(AppCore::AppInitialized().Value());
        for (const char* manager : {"MConfig", "MData", "MMeta", "MPool", "MCamera", "UIManager"}) {
            EXPECT_TRUE(log.Contains(std::string("[ManagersContainer]: Registered manager ") + manager))
                << manager;
        }
        EXPECT_TRUE(log.Contains("Launching continent 0"));
        for (const LogLine& l : log.Lines()) {
            EXPECT_NE(l.Level, LogLevel::Error) << l.Text;
        }
        // The loader has faded away and removed itself; the map is visible.
        EXPECT_EQ(run.Game.GetEngine().Scenes().FindBehaviour<AppLoader>(true), nullptr);
        // Copied out while the game runs, because the string is compared again after this scope
        // has ended the game.
        firstRecord = PlayerStore::Get().GetString("CD[0]", "");
    }
    // A separate store object on the same folder shows what the finished game left there,
    // independent of the game's own store.
    SqliteKeyValueStore reopened(dataDir);
    EXPECT_TRUE(reopened.HasKey("version"));
    for (const char* key : {"SoundEnabled", "VibrationEnabled", "TutorialRoadsBuilt", "RoadTutorialCompleted",
                            "UpgradeTutorialCompleted", "AreaOpenedNum", "Keys", "LastShownRateUsTime",
                            "RateUsClosedCount", "RateUsStatus"}) {
        // Only the presence of these keys is checked, not their values.
        EXPECT_TRUE(reopened.HasKey(key)) << key;
    }
    // Without this, a record that was never written would pass the comparisons below, since a
    // missing key also reads as an empty string.
    ASSERT_FALSE(firstRecord.empty());
    EXPECT_EQ(reopened.GetString("CD[0]", ""), firstRecord);
    {
        GameRun second(dataDir);
        second.Frames(600);
        EXPECT_EQ(PlayerStore::Get().GetString("CD[0]", ""), firstRecord);
    }
}

TEST_F(GameBootTest, ADragPansThePinchAndTheWheelZoomIn) {
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    CameraBehaviour* camera = CameraBehaviour::Main();
    ASSERT_NE(camera, nullptr);
    std::optional<glm::vec2> empty = run.EmptyScreenPoint();
    ASSERT_TRUE(empty.has_value());

    // Drag up and to the right by 200 px: the map follows the finger, so the camera moves down-left.
    glm::vec3 before = camera->GetTransform().Position();
    run.Pointer(PlatformEventType::PointerDown, 100, *empty);
    run.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // Each step adds 20 px on both axes and gets its own frame. The tenth reaches 200 px,
        // where the finger is then lifted, so the release adds no movement.
        run.Pointer(PlatformEventType::PointerMove, 100, *empty + glm::vec2(20.0f * i));
        run.Frames(1);
    }
    run.Pointer(PlatformEventType::PointerUp, 100, *empty + glm::vec2(200.0f));
    run.Frames(1);
    glm::vec3 after = camera->GetTransform().Position();
    // The margin of half a unit asks for a clear move, not a rounding difference.
    EXPECT_LT(after.x, before.x - 0.5f);
    EXPECT_LT(after.y, before.y - 0.5f);

    // Two fingers moving apart zoom in (a smaller orthographic size).
    empty = run.EmptyScreenPoint();
    // Looked up afresh, because the pan has moved the map under the old point.
    ASSERT_TRUE(empty.has_value());
    float sizeBefore = camera->Camera().OrthographicSize();
    run.Pointer(PlatformEventType::PointerDown, 100, *empty - glm::vec2(50.0f, 0.0f));
    run.Pointer(PlatformEventType::PointerDown, 101, *empty + glm::vec2(50.0f, 0.0f));
    run.Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // The fingers start 100 px apart and end 120 px apart, 60 on either side at the fifth
        // step. Both moves are queued before the frame runs, so the midpoint stays on the empty
        // point.
        run.Pointer(PlatformEventType::PointerMove, 100, *empty - glm::vec2(50.0f + 2.0f * i, 0.0f));
        run.Pointer(PlatformEventType::PointerMove, 101, *empty + glm::vec2(50.0f + 2.0f * i, 0.0f));
        run.Frames(1);
    }
    run.Pointer(PlatformEventType::PointerUp, 100, *empty);
    run.Pointer(PlatformEventType::PointerUp, 101, *empty);
    run.Frames(1);
    float sizeAfterPinch = camera->Camera().OrthographicSize();
    EXPECT_LT(sizeAfterPinch, sizeBefore);

    // The wheel zooms like a pinch: wheel forward, closer.
    PlatformEvent wheel;
    wheel.Type = PlatformEventType::Wheel;
    wheel.Position = *empty;
    wheel.WheelDelta = 1.0f;
    // Brings the pointer over the point first, under an id apart from the two fingers' 100 and
    // 101, so the wheel turns where the pointer already is.
    run.Pointer(PlatformEventType::PointerMove, 0, *empty);
    run.Frames(1);
    run.Backend->Push(wheel);
    run.Frames(1);
    // Measured against the size after the pinch, so the pinch's own zoom can't satisfy this check.
    EXPECT_LT(camera->Camera().OrthographicSize(), sizeAfterPinch);
}

TEST_F(GameBootTest, AnyWindowShapeKeepsTheMapAndTheUiWorking) {
    GameRun run(dataDir);
    ASSERT_TRUE(run.Game.Ok()) << run.Game.Error();
    run.Frames(GameRun::Settled);
    CameraBehaviour* camera = CameraBehaviour::Main();
    ASSERT_NE(camera, nullptr);
    // One game goes through all the shapes in turn, so the last one also shows that the view
    // recovers from a window of a single pixel.
    for (glm::ivec2 size :
         {glm::ivec2{1920, 1080}, glm::ivec2{300, 2400}, glm::ivec2{1, 1}, glm::ivec2{1080, 1920}}) {
        run.Backend->SetScreenSize(size);
        run.Frames(2);
        EXPECT_FLOAT_EQ(camera->Camera().Aspect(), float(size.x) / float(size.y)) << size.x << "x" << size.y;
        if (size.x < 100) {
            continue; // too small to drag on, but it must not break anything
        }
        std::optional<glm::vec2> empty = run.EmptyScreenPoint();
        ASSERT_TRUE(empty.has_value()) << size.x << "x" << size.y;
        glm::vec3 before = camera->GetTransform().Position();
        run.Pointer(PlatformEventType::PointerDown, 100, *empty);
        run.Frames(1);
        for (int i = 1; i <= 5; ++i) {
            // Climbs 8 px a frame to 40 px, a short way that fits even the 300 px wide window.
            run.Pointer(PlatformEventType::PointerMove, 100, *empty + glm::vec2(0.0f, 8.0f * float(i)));
            run.Frames(1);
        }
        run.Pointer(PlatformEventType::PointerUp, 100, *empty + glm::vec2(0.0f, 40.0f));
        run.Frames(1);
        // Asks only that the camera moved, not how far or which way.
        EXPECT_NE(camera->GetTransform().Position().y, before.y) << size.x << "x" << size.y;
    }
}

TEST_F(GameBootTest, FaultyContentStopsStartUpNamingTheFileAndField) {
    fs::path content = dataDir / "content";
    // The fault goes into a copy, so the real content stays untouched for other tests.
    fs::copy(SourceDir() / "content", content, fs::copy_options::recursive);
    // Opening the stream empties the file, leaving this one field with text as its value. The
    // temporary stream closes at the end of the statement, so the file is complete before the game
    // reads it.
    std::ofstream(content / "config" / "CoreConfig.json") << R"({"CostPerUpgrade": "a lot"})";
    fs::create_directories(dataDir / "data");
    GameRun run(dataDir / "data", content);
    // An expectation, not an assertion, so the error text is still checked and printed if the
    // start wrongly succeeds.
    EXPECT_FALSE(run.Game.Ok());
    EXPECT_NE(run.Game.Error().find("CoreConfig.json"), std::string::npos) << run.Game.Error();
    EXPECT_NE(run.Game.Error().find("CostPerUpgrade"), std::string::npos) << run.Game.Error();
}

} // namespace
} // namespace wf::test
