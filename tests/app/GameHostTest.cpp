// The program's own stops before a game begins, and how a run that began ends: its exit code and
// what it says on stderr.
#include "app/GameHost.h"

#include "platform/core/Log.h"
#include "platform/store/DataFolderLock.h"
#include "support/SourceDir.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace wf::test {
namespace {

// A game, and the save tools that run on the folder without a window, alike.
TEST(GameHostTest, ASecondGameOnAFolderInUseStopsBeforeItOpensAnythingThere) {
    TempFolder folder;
    const DataFolderLock playing(folder.Path()); // the first game, on this folder
    ASSERT_TRUE(playing.Ok()) << playing.Error();
    CommandLine game;
    game.Headless = true;
    game.Frames = 1;
    CommandLine exporting;
    exporting.ExportSave = (folder.Path() / "code.txt").string();
    CommandLine importing;
    importing.ImportSave = (folder.Path() / "code.txt").string();
    CommandLine restoring;
    restoring.RestoreBackup = true;
    for (CommandLine second : {game, exporting, importing, restoring}) {
        second.DataDir = folder.Path().string();
        ::testing::internal::CaptureStderr();
        const int exitCode = RunGame(second);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(exitCode, 0);
        EXPECT_NE(said.find("is in use by another Wayfare (pid " + std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << said;
        EXPECT_EQ(folder.Files(), std::vector<std::string>{DataFolderLock::LockFileName})
            << "neither the log nor the store nor a file of codes may be opened";
    }
}

// How often `text` occurs in `said`, either case: the log's echo and the program's own line differ
// in the first letter only.
int CountIgnoringCase(std::string said, std::string text) {
    for (std::string* s : {&said, &text}) {
        std::transform(s->begin(), s->end(), s->begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
    }
    int count = 0;
    for (size_t at = said.find(text); at != std::string::npos; at = said.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

// A headless run of at most 60 frames on a data folder of its own, as `set` changes it: its exit code
// and what it said on stderr.
struct Played {
    int ExitCode = 0;
    std::string Said;
};
Played Play(const TempFolder& folder, const std::function<void(CommandLine&)>& set) {
    CommandLine o;
    o.Headless = true;
    o.Frames = 60;
    o.Seed = 1;
    o.DataDir = (folder.Path() / "data").string();
    o.ContentDir = (SourceDir() / "content").string();
    set(o);
    ::testing::internal::CaptureStderr();
    Played played;
    played.ExitCode = RunGame(o);
    played.Said = ::testing::internal::GetCapturedStderr();
    return played;
}

// A script whose one line cannot be played: the map has no such city.
std::string UnplayableScript(const TempFolder& folder) {
    const std::string script = (folder.Path() / "unplayable.jsonl").string();
    std::ofstream(script) << "{\"type\":\"tap\",\"city\":99999}\n";
    return script;
}

// Each way a headless run ends is said on stderr exactly once, and a fault makes the exit code 1.
TEST(GameHostTest, HowARunEndedIsSaidOnceOnStderr) {
    TempFolder folder;
    const std::string missing = (folder.Path() / "no-such-folder").string();
    const std::string script = UnplayableScript(folder);
    struct Case {
        const char* Name;
        std::function<void(CommandLine&)> Set;
        int ExitCode;
        std::string Said; // once on stderr, in either case
    };
    const Case cases[] = {
        {"a frame limit", [](CommandLine& o) { o.Frames = 5; }, 0, "Wayfare stopping after 5 frames"},
        {"a script line that cannot be played", [&](CommandLine& o) { o.Script = script; }, 1,
         "The script stopped: " + script + ":1: cannot reach city 99999"},
        {"a state dump that cannot be written",
         [&](CommandLine& o) { o.DumpState = missing + "/state.json"; }, 1,
         "No state dump in " + missing + "/state.json: "},
        {"a UI dump that cannot be written", [&](CommandLine& o) { o.DumpUi = missing + "/ui.json"; }, 1,
         "No UI dump in " + missing + "/ui.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Played run = Play(folder, c.Set);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Said;
        EXPECT_EQ(CountIgnoringCase(run.Said, c.Said), 1) << run.Said;
        EXPECT_EQ(CountIgnoringCase(run.Said, "[E]"), c.ExitCode) << "a fault is the run's one error line\n"
                                                                  << run.Said;
    }
}

// A release build switches the log off, its echo on stderr with it: the fault is said there still.
TEST(GameHostTest, WithTheLogSwitchedOffAFaultIsStillSaidOnceOnStderr) {
    TempFolder folder;
    const std::string script = UnplayableScript(folder);
    Log::SetEnabled(false);
    const Played run = Play(folder, [&](CommandLine& o) { o.Script = script; });
    Log::SetEnabled(true);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(CountIgnoringCase(run.Said, "wayfare: the script stopped: " + script + ":1: "), 1) << run.Said;
    EXPECT_EQ(CountIgnoringCase(run.Said, "the script stopped"), 1) << run.Said;
}

} // namespace
} // namespace wf::test
