/*
 * Checks the text form of input scripts: faulty text and unusable files are refused with a message
 * that names the place, and a written line reads back as the same event. Parse and Load report
 * through their return value and fill the caller's list of lines and error string. The round trips
 * carry on into a headless engine, where a ScriptPlayer injects the parsed lines frame by frame
 * and a subscriber records what arrives. Positions are fractions of the screen in a script and
 * pixels once they reach the engine.
 */
#include "platform/loop/InputScript.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/loop/Engine.h"
#include "platform/loop/ScriptPlayer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace wf::test {
namespace {

TEST(InputScriptTest, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        std::string text;
        // Looked for directly after the source name, so ":2: \"type\"" must appear as s.jsonl:2:
        // "type". The rest of the message is left open.
        const char* fault;
    };
    const Case cases[] = {
        {"{\"frame\": 1, \"type\": \"down\", \"x\": 0.5}", ":1: \"y\""},
        {"# comment\n{\"frame\": 2, \"type\": \"poke\", \"x\": 0.5, \"y\": 0.5}", ":2: \"type\""},
        {"{\"frame\": 5, \"type\": \"quit\"}\n{\"frame\": 4, \"type\": \"quit\"}", ":2: \"frame\""},
        {"not json", ":1: not a JSON object"},
        {"{\"frame\": 1, \"type\": \"move\", \"x\": 7, \"y\": 0.5}", ":1: \"x\""},
        {"{\"frame\": 1, \"type\": \"key\"}", ":1: \"key\""},
        {"{\"frame\": 1, \"type\": \"key\", \"key\": \"F13\"}", ":1: \"key\""},
        // Members of the wrong kind or beyond what they are read into.
        {"{\"frame\": 1, \"type\": \"down\", \"id\": \"abc\", \"x\": 0.5, \"y\": 0.5}", ":1: \"id\""},
        {"{\"frame\": 1, \"type\": \"down\", \"id\": 18446744073709551615, \"x\": 0.5, \"y\": 0.5}",
         ":1: \"id\""},
        {"{\"frame\": 1, \"type\": \"up\", \"id\": -1, \"x\": 0.5, \"y\": 0.5}", ":1: \"id\""},
        {"{\"frame\": 1, \"type\": \"up\", \"id\": 1.5, \"x\": 0.5, \"y\": 0.5}", ":1: \"id\""},
        {"{\"frame\": 1, \"type\": \"wheel\", \"delta\": \"up\", \"x\": 0.5, \"y\": 0.5}", ":1: \"delta\""},
        {"{\"frame\": 1, \"type\": \"wheel\", \"delta\": 1e300, \"x\": 0.5, \"y\": 0.5}", ":1: \"delta\""},
        {"{\"type\": \"down\", \"x\": 0.5, \"y\": 0.5}", ":1: \"frame\""},
        {"{\"type\": \"tap\"}", ":1: an action names one thing"},
        {"{\"type\": \"tap\", \"city\": 1, \"area\": 2}", ":1: an action names one thing"},
        {"{\"type\": \"tap\", \"city\": true}", ":1: \"city\" must be a number or a name"},
        {"{\"type\": \"drag\", \"city\": [1]}", ":1: \"city\" of a drag lists"},
        {"{\"type\": \"drag\", \"city\": [1, null]}", ":1: \"city\" must list numbers or names"},
        {"{\"type\": \"drag\", \"city\": [1, 2], \"hold\": 1}", ":1: \"hold\" must be true or false"},
        {"{\"type\": \"tap\", \"city\": 1, \"hold\": true}", ":1: only a drag can \"hold\""},
        {"{\"type\": \"wait\", \"seconds\": -1}", ":1: \"seconds\""},
        {"{\"type\": \"wait\", \"money\": 5, \"timeout\": 0}", ":1: \"timeout\""},
        {"{\"type\": \"tap\", \"button\": \"ResetButton\", \"in\": 3}", ":1: \"in\" must name a screen"},
        {"{\"type\": \"tap\", \"button\": \"ResetButton\", \"in\": \"\"}", ":1: \"in\" must name a screen"},
        {"{\"type\": \"drag\", \"city\": [1, 2], \"in\": \"UIWGameplay\"}", ":1: \"in\" names the screen"},
        {"{\"frame\": 9, \"type\": \"quit\"}\n{\"frame\": 3, \"type\": \"tap\", \"city\": 1}",
         ":2: \"frame\""},
        {"{\"type\": \"tap\", \"city\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         ":1: not a JSON object: arrays and objects nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that no message from an earlier case can satisfy the search.
        std::vector<ScriptLine> events;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.jsonl", events, error)) << c.text;
        EXPECT_NE(error.find(std::string("s.jsonl") + c.fault), std::string::npos) << error;
    }
}

// What is not a script file, or more than one may hold, is refused before it is read whole: an
// endless device or a file of gigabytes never fills the memory.
TEST(InputScriptTest, AFolderAnEndlessDeviceAndAnOversizedFileAreRefused) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The process id keeps test processes that run at the same time from sharing the file. The
    // stream below lives in a scope of its own, so its text is written and the file closed before
    // it is resized.
    const std::string big = folder + "/wf_script_oversized_" + std::to_string(::getpid()) + ".jsonl";
    { std::ofstream(big) << "{\"frame\": 1, \"type\": \"quit\"}\n"; }
    // One byte over the limit is the smallest size that must be refused. The file starts with a
    // valid line, so its size is what stands against it.
    std::filesystem::resize_file(big, InputScript::MaxFileBytes + 1); // sparse: costs no disk
    const std::string tooLarge = ": the script holds more than " + std::to_string(InputScript::MaxFileBytes) +
                                 " bytes, the most it may have";
    // The device has no end and no file size that would tell so, hence the limit has to hold while
    // reading as well. It gives the same message as the oversized file.
    const std::pair<std::string, std::string> cases[] = {
        {folder, folder + ": is a folder, not a script file"},
        {"/dev/zero", "/dev/zero" + tooLarge},
        {big, big + tooLarge},
        {folder + "/wf_no_such_script.jsonl", folder + "/wf_no_such_script.jsonl: the script cannot be read"},
    };
    for (const auto& [path, message] : cases) {
        std::vector<ScriptLine> events;
        std::string error;
        EXPECT_FALSE(InputScript::Load(path, events, error)) << path;
        // The whole message is compared here, as no line number or parser detail takes part in it.
        EXPECT_EQ(error, message);
    }
    std::filesystem::remove(big);
}

TEST(InputScriptTest, ALineWrittenReadsBackAndPlaysAtItsFrameInScreenPixels) {
    ScriptedEvent e;
    e.Frame = 3;
    e.Event.Type = PlatformEventType::PointerDown;
    e.Event.PointerId = 101;
    // On the 1000 by 2000 screen below this becomes 0.25 × 1000 = 250 and 0.75 × 2000 = 1500
    // pixels.
    e.Event.Position = {0.25f, 0.75f};
    std::vector<ScriptLine> events;
    std::string error;
    // An assertion that stops the test, since the code below reads events[0].
    ASSERT_TRUE(InputScript::Parse(InputScript::ToLine(e), "rec", events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Frame, 3);
    EXPECT_EQ(events[0].Event.PointerId, 101);

    Engine engine(std::make_unique<HeadlessBackend>(glm::ivec2{1000, 2000}));
    std::vector<PlatformEvent> seen;
    auto sub = engine.PlatformEvents().Subscribe([&](const PlatformEvent& p) { seen.push_back(p); });
    ScriptPlayer player(events);
    for (long long frame = 0; frame < 5; ++frame) {
        // Must come before RunFrame, so that a line given frame 3 is seen in frame 3. No world is
        // passed, because an event line carries its own position and names no object.
        player.InjectFor(engine, frame);
        engine.RunFrame();
        // Nothing may arrive in frames 0 to 2, and the count must stay at one in frame 4, which
        // shows that the line is not played twice.
        EXPECT_EQ(seen.size(), frame >= 3 ? 1u : 0u) << frame;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].Position.x, 250.0f);
    EXPECT_FLOAT_EQ(seen[0].Position.y, 1500.0f);
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptTest, AKeyLineReadsBackAndReachesTheEngineAsThatKey) {
    ScriptedEvent e;
    e.Frame = 2;
    e.Event.Type = PlatformEventType::Key;
    e.Event.Key = KeyCode::F1;
    const std::string line = InputScript::ToLine(e);
    // The exact text is checked: a key line holds no pointer id and no position, and the key is
    // written by name.
    EXPECT_EQ(line, R"({"frame":2,"type":"key","key":"F1"})");
    std::vector<ScriptLine> events;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(line, "rec", events, error)) << error;

    Engine engine(std::make_unique<HeadlessBackend>());
    std::vector<PlatformEvent> seen;
    auto sub = engine.PlatformEvents().Subscribe([&](const PlatformEvent& p) { seen.push_back(p); });
    ScriptPlayer player(events);
    // Frames 0, 1 and 2 are enough, as the line is due in the last of them.
    for (long long frame = 0; frame < 3; ++frame) {
        player.InjectFor(engine, frame);
        engine.RunFrame();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Type, PlatformEventType::Key);
    EXPECT_EQ(seen[0].Key, KeyCode::F1);
}

} // namespace
} // namespace wf::test
