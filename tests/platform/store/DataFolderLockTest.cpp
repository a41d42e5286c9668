// One game at a time on a data folder: a second lock is refused with the holder named, removing the
// lock file releases nothing, and a game that dies, however it dies, leaves no lock behind.
#include "platform/store/DataFolderLock.h"

#include "platform/store/DataFolder.h"
#include "support/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace wf {
namespace {

TEST(DataFolderLockTest, ASecondLockOnTheFolderIsRefusedUntilTheFirstIsReleased) {
    test::TempFolder folder;
    // Held by pointer so that the lock can be released in the middle of the test.
    auto first = std::make_unique<DataFolderLock>(folder.Path());
    ASSERT_TRUE(first->Ok()) << first->Error();
    {
        // The refusal must also hold within one process. An fcntl record lock would not give that,
        // since such locks do not conflict inside the process that owns them.
        const DataFolderLock second(folder.Path());
        EXPECT_FALSE(second.Ok());
        EXPECT_NE(second.Error().find("the data folder " + Quoted(folder.Path()) + " is in use"),
                  std::string::npos)
            << second.Error();
        EXPECT_NE(second.Error().find("(pid " + std::to_string(::getpid()) + ")"), std::string::npos)
            << second.Error();
    }
    first.reset();
    const DataFolderLock again(folder.Path());
    EXPECT_TRUE(again.Ok()) << again.Error();
}

TEST(DataFolderLockTest, AKilledHolderLeavesNoLockBehind) {
    test::TempFolder folder;
    // The child sends one byte once it has tried to take the lock, so the parent does not try
    // before the child has its answer.
    int ready[2];
    ASSERT_EQ(0, ::pipe(ready));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child ends only by _exit or the signal. A normal return would run the copied
    // TempFolder's destructor and the rest of the test runner a second time.
    if (child == 0) {
        const DataFolderLock held(folder.Path());
        const char ok = held.Ok() ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) {
            ::_exit(2);
        }
        ::pause(); // until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    char ok = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // fails instead of waiting for ever.
    ASSERT_EQ(1, ::read(ready[0], &ok, 1));
    ::close(ready[0]);
    ASSERT_EQ('y', ok);
    {
        const DataFolderLock whileAlive(folder.Path());
        EXPECT_FALSE(whileAlive.Ok());
        // The holder named must be the child, not the process that asks.
        EXPECT_NE(whileAlive.Error().find("(pid " + std::to_string(child) + ")"), std::string::npos)
            << whileAlive.Error();
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Kill only sends the signal. Waiting makes sure the child is gone, and its lock with it,
    // before the folder is locked again.
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    // The file outlives its holder, so its mere presence must not count as a lock.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / DataFolderLock::LockFileName));
    const DataFolderLock afterDeath(folder.Path());
    EXPECT_TRUE(afterDeath.Ok()) << afterDeath.Error();
}

TEST(DataFolderLockTest, AFolderThatIsNotThereSaysWhy) {
    test::TempFolder folder;
    // The folder is not created for the caller: the constructor returns, and Ok and Error carry
    // the failure.
    const DataFolderLock lock(folder.Path() / "missing");
    EXPECT_FALSE(lock.Ok());
    EXPECT_NE(lock.Error().find("cannot open the data folder"), std::string::npos) << lock.Error();
    EXPECT_NE(lock.Error().find("No such file or directory"), std::string::npos) << lock.Error();
}

// The lock is the folder's own: no file removed or put in the folder releases it.
TEST(DataFolderLockTest, RemovingOrReplacingTheLockFileLetsNoSecondGameIn) {
    test::TempFolder folder;
    const std::filesystem::path lockFile = folder.Path() / DataFolderLock::LockFileName;
    const DataFolderLock first(folder.Path());
    ASSERT_TRUE(first.Ok()) << first.Error();
    for (const char* change : {"removed", "replaced"}) {
        std::filesystem::remove(lockFile);
        if (std::string(change) == "replaced") {
            // The temporary stream is closed at the end of this statement, so the text is in the
            // file before the second lock is tried.
            std::ofstream(lockFile) << "1\n";
        }
        const DataFolderLock second(folder.Path());
        EXPECT_FALSE(second.Ok()) << "the lock file " << change;
        EXPECT_NE(second.Error().find("is in use by another Wayfare"), std::string::npos) << second.Error();
    }
}

} // namespace
} // namespace wf
