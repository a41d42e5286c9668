// The program's own stops before a game begins.
#include "app/GameHost.h"

#include "platform/store/DataFolderLock.h"
#include "support/TempFolder.h"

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

} // namespace
} // namespace wf::test
