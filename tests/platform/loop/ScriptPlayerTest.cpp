/*
 * Plays whole scripts through ScriptPlayer and checks which pointer events reach the engine, in
 * which frame, with which finger and at which pixel. Load parses the text into a player; Play then
 * injects and runs one frame at a time, while a subscription notes each event under the current
 * frame number. A small fake world turns names into pixels and decides when a waited-for condition
 * holds. The frame counter lives in the fixture and is not reset between calls of Play, so a later
 * player carries on where the earlier one stopped.
 */
#include "platform/loop/ScriptPlayer.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/DragPath.h"
#include "platform/loop/Engine.h"
#include "platform/loop/InputScript.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace wf::test {
namespace {

// A world of named points ("city 1" at a pixel) and conditions a test switches on.
class FakeWorld final : public IScriptWorld {
public:
    // The order matters to the tests: a refusal lists the kinds as given here, "city, button".
    std::vector<std::string> TargetKinds() const override { return {"city", "button"}; }
    std::vector<std::string> ConditionKinds() const override { return {"money"}; }
    // Finds the point by the subject's described text, so the keys of Points must be spelled the
    // same way, as in "city 1". The reason left in why ends up in the player's error, after
    // "cannot reach city 9: ".
    std::optional<glm::vec2> Locate(const ScriptSubject& target, std::string& why) override {
        auto it = Points.find(target.Describe());
        if (it == Points.end()) {
            why = "not on this map";
            return std::nullopt;
        }
        return it->second;
    }
    // A path of two points, from the target to the middle of the 1000 by 2000 screen. An unknown
    // target fails with Locate's reason.
    std::optional<std::vector<glm::vec2>> PanPath(const ScriptSubject& target, std::string& why) override {
        std::optional<glm::vec2> at = Locate(target, why);
        if (!at) {
            return std::nullopt;
        }
        return std::vector<glm::vec2>{*at, {500.0f, 1000.0f}};
    }
    // Does not look at the kind, as money is the one condition offered. Reaching the number
    // exactly is enough: 500 satisfies a wait for 500.
    bool Holds(const ScriptSubject& condition) override { return Money >= condition.Number; }

    std::map<std::string, glm::vec2> Points{
        {"city 1", {100.0f, 200.0f}}, {"city 2", {300.0f, 400.0f}}, {"button Buy", {50.0f, 60.0f}}};
    double Money = 0.0;
};

struct Seen {
    // The fixture's own counter at the time of delivery, not Time's frame count.
    long long Frame;
    PlatformEventType Type;
    int Finger;
    glm::vec2 At;
};

// A headless engine fed by a player, recording every pointer event with the frame it reached.
class ScriptPlayerTest : public ::testing::Test {
protected:
    ScriptPlayer Load(const std::string& text) {
        std::vector<ScriptLine> lines;
        std::string error;
        // Does not stop the test: after a parse error a player is still built from whatever lines
        // were read.
        EXPECT_TRUE(InputScript::Parse(text, "s.jsonl", lines, error)) << error;
        return ScriptPlayer(std::move(lines));
    }
    // Runs frames until the player finishes or fails, or the limit; with a hook before each frame.
    void Play(ScriptPlayer& player, long long limit, IScriptWorld* resolver,
              const std::function<void(long long)>& before = {}) {
        // The limit is an absolute frame number and not a count of frames. A caller that plays
        // several scripts on one fixture has to add the current frame to it.
        for (; frame < limit && !player.Finished() && !player.Failed(); ++frame) {
            if (before) {
                before(frame);
            }
            // Injected before the frame runs, so the events are recorded under the same frame
            // number.
            player.InjectFor(engine, frame, resolver);
            engine.RunFrame();
        }
    }

    Engine engine{std::make_unique<HeadlessBackend>(glm::ivec2{1000, 2000})};
    std::vector<Seen> seen;
    // Declared after the engine and the list it writes to, so it is destroyed before both.
    Subscription sub = engine.PlatformEvents().Subscribe([this](const PlatformEvent& e) {
        seen.push_back({frame, e.Type, e.PointerId, e.Position});
    });
    long long frame = 0;
    FakeWorld world;
};

TEST_F(ScriptPlayerTest, ActionsRunInTurnAsGesturesAtTheObjectsPlaces) {
    ScriptPlayer player = Load("{\"type\": \"tap\", \"city\": 1}\n"
                               "{\"type\": \"drag\", \"city\": [1, 2]}\n"
                               "{\"type\": \"wait\", \"money\": 500}\n"
                               "{\"type\": \"tap\", \"button\": \"Buy\"}\n"
                               "{\"frame\": 0, \"type\": \"quit\"}\n");
    // The hook runs before the injection, so the player already finds the money in frame 40 and
    // can act in that same frame.
    Play(player, 200, &world, [&](long long f) { world.Money = f >= 40 ? 500.0 : 0.0; });
    ASSERT_FALSE(player.Failed()) << player.Error();
    EXPECT_TRUE(player.Finished());

    using T = PlatformEventType;
    const int legSteps = DragPath::StepsPerLeg;
    // Two events for each tap; for the drag a press, one move per step of its single leg, and a
    // lift.
    ASSERT_EQ(seen.size(), size_t(2 + 2 + legSteps + 2)) << "the quit is no pointer event";
    // The tap: a frame each; the drag from the frame after its lift.
    EXPECT_EQ(seen[0].Frame, 0);
    EXPECT_EQ(seen[0].Type, T::PointerDown);
    EXPECT_EQ(seen[0].Finger, ScriptPlayer::TapFinger);
    EXPECT_EQ(seen[0].At, glm::vec2(100.0f, 200.0f));
    EXPECT_EQ(seen[1].Frame, 1);
    EXPECT_EQ(seen[1].Type, T::PointerUp);
    EXPECT_EQ(seen[2].Frame, 2);
    EXPECT_EQ(seen[2].Type, T::PointerDown);
    EXPECT_EQ(seen[2].Finger, ScriptPlayer::DragFinger);
    // The drag's press is seen[2] and its k-th move seen[2 + k]. Half the steps lead from (100,
    // 200) to the midpoint on the way to (300, 400), which is (200, 300).
    const Seen& halfway = seen[2 + legSteps / 2];
    EXPECT_EQ(halfway.Type, T::PointerMove);
    EXPECT_EQ(halfway.At, glm::vec2(200.0f, 300.0f));
    const Seen& lift = seen[3 + legSteps];
    EXPECT_EQ(lift.Type, T::PointerUp);
    // Tap and drag send one event a frame from frame 0 on, so up to here the index in the list
    // equals the frame.
    EXPECT_EQ(lift.Frame, 3 + legSteps);
    EXPECT_EQ(lift.At, glm::vec2(300.0f, 400.0f));
    // The button is pressed in the frame the money arrived in; the quit ends the run after it.
    EXPECT_EQ(seen[4 + legSteps].Frame, 40);
    EXPECT_EQ(seen[4 + legSteps].At, glm::vec2(50.0f, 60.0f));
    EXPECT_EQ(seen.back().Frame, 41);
    // The quit line gives frame 0 but still waits for its turn: a frame number is the earliest
    // time, and the lines before it come first.
    EXPECT_TRUE(engine.QuitRequested());
}

// A drag that holds keeps its finger down at the end: the next line acts while the drag is on.
TEST_F(ScriptPlayerTest, AHeldDragEndsWithTheFingerStillDown) {
    ScriptPlayer player = Load("{\"type\": \"drag\", \"city\": [1, 2], \"hold\": true}\n"
                               "{\"type\": \"tap\", \"city\": 1}\n");
    Play(player, 100, &world);
    ASSERT_FALSE(player.Failed()) << player.Error();
    const int legSteps = DragPath::StepsPerLeg;
    // A press and the moves of one leg, then the two events of the tap; the drag adds no lift.
    ASSERT_EQ(seen.size(), size_t(1 + legSteps + 2));
    EXPECT_EQ(seen[legSteps].Type, PlatformEventType::PointerMove);
    EXPECT_EQ(seen[legSteps].At, glm::vec2(300.0f, 400.0f));
    for (const Seen& e : seen) {
        EXPECT_FALSE(e.Type == PlatformEventType::PointerUp && e.Finger == ScriptPlayer::DragFinger);
    }
    // Taps and drags use different fingers, which lets the tap play while the drag's finger stays
    // down.
    EXPECT_EQ(seen[1 + legSteps].Finger, ScriptPlayer::TapFinger);
}

TEST_F(ScriptPlayerTest, APauseAndALineWithAFrameWaitForTheActionBeforeThem) {
    // 60 frames a second: the pause ends at frame 2 + 30; the down given frame 5 comes after it.
    ScriptPlayer player = Load("{\"type\": \"tap\", \"city\": 2}\n"
                               "{\"type\": \"wait\", \"seconds\": 0.5}\n"
                               "{\"frame\": 5, \"type\": \"down\", \"x\": 0.5, \"y\": 0.5}\n");
    Play(player, 100, &world);
    ASSERT_TRUE(player.Finished()) << player.Error();
    ASSERT_EQ(seen.size(), 3u);
    // The tap takes frames 0 and 1, the pause starts at 2 and lasts 0.5 × 60 = 30 frames. Frame 5
    // is long past by then, so the line plays at once.
    EXPECT_EQ(seen[2].Frame, 32);
    EXPECT_EQ(seen[2].At, glm::vec2(500.0f, 1000.0f));
}

TEST_F(ScriptPlayerTest, APanPlaysTheWorldsPathWithOneFinger) {
    ScriptPlayer player = Load("{\"type\": \"pan\", \"city\": 2}");
    Play(player, 100, &world);
    ASSERT_TRUE(player.Finished()) << player.Error();
    // Two path points make a single leg: a press, its moves and a lift.
    ASSERT_EQ(seen.size(), size_t(2 + DragPath::StepsPerLeg));
    EXPECT_EQ(seen.front().Type, PlatformEventType::PointerDown);
    EXPECT_EQ(seen.front().At, glm::vec2(300.0f, 400.0f));
    EXPECT_EQ(seen.back().Type, PlatformEventType::PointerUp);
    EXPECT_EQ(seen.back().At, glm::vec2(500.0f, 1000.0f));
    for (const Seen& s : seen) {
        EXPECT_EQ(s.Finger, ScriptPlayer::DragFinger);
    }
}

TEST_F(ScriptPlayerTest, ALineThatCannotBePlayedStopsTheScriptNamingItsLine) {
    struct Case {
        const char* script;
        bool withWorld;
        // Searched for within the message, so a case may give only its beginning.
        const char* error;
    };
    const Case cases[] = {
        {"{\"type\": \"tap\", \"city\": 1}\n{\"type\": \"tap\", \"city\": 9}", true,
         "s.jsonl:2: cannot reach city 9: not on this map"},
        {"{\"type\": \"drag\", \"city\": [1, 7]}", true, "s.jsonl:1: cannot reach city 7"},
        {"{\"type\": \"pan\", \"city\": 8}", true, "s.jsonl:1: cannot pan to city 8: not on this map"},
        {"{\"type\": \"wait\", \"money\": 5, \"timeout\": 1.5}", true,
         "s.jsonl:1: waited 1.5 s, and still not money >= 5"},
        {"{\"type\": \"tap\", \"city\": 1}", false, "s.jsonl:1: this run has nothing that knows"},
    };
    for (const Case& c : cases) {
        // All cases share one engine and one list, so the events of the case before must go first.
        seen.clear();
        ScriptPlayer player = Load(c.script);
        // 200 more frames leave room for the longest case, whose timeout of 1.5 s takes 90 frames.
        // Money stays 0 here, so that wait cannot be met.
        Play(player, frame + 200, c.withWorld ? &world : nullptr);
        ASSERT_TRUE(player.Failed()) << c.script;
        EXPECT_NE(player.Error().find(c.error), std::string::npos) << player.Error();
        EXPECT_FALSE(player.Finished()) << c.script;
        // A failed script must not leave a press as its last event, or the engine would go on with
        // a finger held down.
        const bool fingerLeftDown = !seen.empty() && seen.back().Type == PlatformEventType::PointerDown;
        EXPECT_FALSE(fingerLeftDown) << c.script;
    }
}

TEST_F(ScriptPlayerTest, AKindTheWorldDoesNotKnowIsRefusedBeforePlaying) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"{\"type\": \"tap\", \"city\": 1}\n{\"type\": \"tap\", \"town\": 1}",
         "s.jsonl:2: a tap, a drag or a pan names one of city, button, not \"town\""},
        {"{\"type\": \"wait\", \"gold\": 1}",
         "s.jsonl:1: a wait names one of money or seconds, not \"gold\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.script).Check(world, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Passes although the world has no buttons "a" and "b", since only kinds are checked and
    // places are looked up during play. The kind "seconds" is accepted without the world listing
    // it.
    EXPECT_TRUE(Load("{\"type\": \"drag\", \"button\": [\"a\", \"b\"]}\n{\"type\": \"wait\", \"seconds\": 1}")
                    .Check(world, error))
        << error;
}

} // namespace
} // namespace wf::test
