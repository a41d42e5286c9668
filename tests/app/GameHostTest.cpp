// The program's own stops before a game begins.
#include "app/GameHost.h"

#include "platform/store/DataFolderLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace wf::test {
namespace {

TEST(GameHostTest, ASecondGameOnAFolderInUseStopsBeforeItOpensAnythingThere) {
    TempFolder folder;
    // Held until the end of the test, so RunGame meets a folder that is still locked.
    const DataFolderLock playing(folder.Path()); // the first game, on this folder
    ASSERT_TRUE(playing.Ok()) << playing.Error();
    CommandLine second;
    second.Headless = true;
    // Limits the run to one frame should it get past the lock.
    second.Frames = 1;
    second.DataDir = folder.Path().string();

    ::testing::internal::CaptureStderr();
    const int exitCode = RunGame(second);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(exitCode, 0);
    // The lock's holder is this very process, so the message must give our own pid.
    EXPECT_NE(said.find("is in use by another Wayfare (pid " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << said;
    // Compares the whole listing: one extra file fails the test.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{DataFolderLock::LockFileName})
        << "neither the log nor the store may be opened";
}

} // namespace
} // namespace wf::test
