// The rolling backups: which ones the rotation keeps, a copy taken while the store is open holds
// what was flushed, a restore puts the copy in the store's place and keeps the file it replaces, and
// a kill in the middle of a backup leaves the store and every finished backup whole.
#include "platform/store/StoreBackups.h"

#include "StoreTestSupport.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wf {
namespace {

namespace fs = std::filesystem;

// 2027-01-04 12:00 UTC, and times before it.
constexpr std::time_t Noon = 1799064000;
constexpr std::time_t Hour = 3600;
constexpr std::time_t Day = 24 * Hour;

// Kept is given only times, newest first, and the current time, and answers with one flag for each
// time at the same index. A backup stays if either rule wants it. In the case of the older days,
// Noon - 5 * Hour goes because it is sixth in line and today has a newer one. Noon - Day stays as
// the newest of its day, and Noon - Day - Hour goes.
TEST(StoreBackupsTest, TheRotationKeepsTheLastFiveAndTheNewestOfEachOfTheLastSevenDays) {
    struct Case {
        const char* Name;
        std::vector<std::time_t> Taken; // newest first
        std::vector<bool> Kept;
    };
    // The week is today and the six days before it, so Noon - 6 * Day stays and Noon - 7 * Day
    // goes. A time in the future can still hold one of the last five places: with Noon + 2 * Day
    // at the front, Noon - 3 is the fifth and Noon - 4 drops out.
    const Case cases[] = {
        {"none", {}, {}},
        {"fewer than five, all today", {Noon, Noon - Hour, Noon - 2 * Hour}, {true, true, true}},
        {"an hourly run of eight today keeps the last five",
         {Noon, Noon - 1 * Hour, Noon - 2 * Hour, Noon - 3 * Hour, Noon - 4 * Hour, Noon - 5 * Hour,
          Noon - 6 * Hour, Noon - 7 * Hour},
         {true, true, true, true, true, false, false, false}},
        {"the newest of each older day within the week",
         {Noon, Noon - Hour, Noon - 2 * Hour, Noon - 3 * Hour, Noon - 4 * Hour, Noon - 5 * Hour, Noon - Day,
          Noon - Day - Hour, Noon - 3 * Day},
         {true, true, true, true, true, false, true, false, true}},
        {"the seventh day back is the last kept, the eighth goes",
         {Noon, Noon - Hour, Noon - 2 * Hour, Noon - 3 * Hour, Noon - 4 * Hour, Noon - 6 * Day,
          Noon - 7 * Day},
         {true, true, true, true, true, true, false}},
        {"a player back after a month keeps the last five, however old",
         {Noon - 30 * Day, Noon - 31 * Day, Noon - 32 * Day, Noon - 33 * Day, Noon - 34 * Day,
          Noon - 35 * Day},
         {true, true, true, true, true, false}},
        {"days count in UTC: 00:30 is today's, 23:30 is the newest of the day before",
         {Noon, Noon - 1, Noon - 2, Noon - 3, Noon - 4, Noon - 12 * Hour + 1800, Noon - 12 * Hour - 1800,
          Noon - 12 * Hour - 5400},
         {true, true, true, true, true, false, true, false}},
        {"a clock set back: a backup from the future is no day of the week",
         {Noon + 2 * Day, Noon, Noon - 1, Noon - 2, Noon - 3, Noon - 4},
         {true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(StoreBackups::Kept(c.Taken, Noon), c.Kept);
    }
}

TEST(StoreBackupsTest, ABackupOfTheOpenStoreHoldsWhatWasFlushedAndTheRotationPrunesTheRest) {
    test::TempFolder folder;
    SqliteKeyValueStore store(folder.Path());
    store.SetString("CD[0]", "{\"Level\":3}");
    ASSERT_TRUE(store.Flush());
    // The write has to be finished before the first copy, or the copies could lack Level 3.
    ASSERT_TRUE(store.WaitForWrites());
    store.SetString("CD[0]", "{\"Level\":4}"); // not flushed: not the player's yet

    StoreBackups backups(folder.Path(), false);
    std::string error;
    // The backups are made oldest first, 05:00 to 12:00 of one UTC day, with the time passed in so
    // that the result does not hang on the clock. All eight share a day, so only the last five
    // places count: 05:00, 06:00 and 07:00 are pruned and Noon - 4 * Hour is the oldest left.
    for (int hour = 7; hour >= 0; --hour) {
        ASSERT_TRUE(backups.Take(Noon - hour * Hour, error)) << error;
    }
    // A half-made copy of a killed run is neither listed nor left for long.
    test::WriteFile(backups.Folder() / "prefs-20270104T130000Z.sqlite.partial", "half");
    // The partial file is stamped 13:00, later than any finished backup. If it were listed, there
    // would be six entries and it would be at the front.
    const std::vector<BackupFile> kept = backups.List();
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(kept.front().Taken, Noon);
    EXPECT_EQ(kept.front().Path.filename(), "prefs-20270104T120000Z.sqlite");
    EXPECT_EQ(kept.back().Taken, Noon - 4 * Hour);
    std::string why;
    EXPECT_TRUE(StoreBackups::IsGood(kept.front().Path, why)) << why;
    // Level 4 was set before the copies were made but never flushed, so finding Level 3 shows that
    // the copy takes the written state and not the pending one.
    EXPECT_EQ(StoreBackups::ReadText(kept.front().Path, "CD[0]"), "{\"Level\":3}");
    // SQLite can keep committed pages in a -wal file beside the database. A backup must be
    // complete as a single file, so none may be left next to it.
    EXPECT_FALSE(fs::exists(kept.front().Path.string() + "-wal"));
}

TEST(StoreBackupsTest, TheNewestGoodBackupIsRestoredAndTheFileItReplacesIsKept) {
    test::TempFolder folder;
    StoreBackups backups(folder.Path(), false);
    std::string error;
    {
        SqliteKeyValueStore store(folder.Path());
        store.SetInt("Keys", 1);
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(store.WaitForWrites());
        ASSERT_TRUE(backups.Take(Noon - Hour, error)) << error;
        store.SetInt("Keys", 2);
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(store.WaitForWrites());
        ASSERT_TRUE(backups.Take(Noon - 2, error)) << error;
        // The value 3 is flushed but no backup holds it, so reading 2 after the restore proves
        // that the copy replaced the file. The store closes at the end of this scope, before
        // Restore touches its file.
        store.SetInt("Keys", 3);
        ASSERT_TRUE(store.Flush());
    }
    // The newest copy is damaged on the disk since: the one before it is the newest good one.
    const fs::path damaged = backups.Folder() / "prefs-20270104T120000Z.sqlite";
    // Both backups above were taken earlier, at 11:00:00 and 11:59:58, so this name sorts as the
    // newest. The bytes lack the SQLite header, which makes the file unusable as a database.
    test::WriteFile(damaged, std::string(4096, 'x'));
    std::vector<std::string> skipped;
    const std::optional<BackupFile> newest = backups.NewestGood(skipped);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Taken, Noon - 2);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find(damaged.filename().string()), std::string::npos);

    fs::path movedTo;
    ASSERT_TRUE(backups.Restore(*newest, error, &movedTo)) << error;
    SqliteKeyValueStore restored(folder.Path());
    EXPECT_EQ(restored.OpenError(), "");
    EXPECT_EQ(restored.GetInt("Keys", 0), 2);
    // The replaced file must still exist and be a sound database, not just a leftover name.
    ASSERT_TRUE(fs::exists(movedTo));
    std::string why;
    EXPECT_TRUE(StoreBackups::IsGood(movedTo, why)) << why;
}

// Takes backups without end, saving the next round's number before each; never returns.
[[noreturn]] void BackUpForever(const fs::path& folder) {
    SqliteKeyValueStore store(folder);
    StoreBackups backups(folder, false);
    std::string error;
    // Counting goes on from the saved number, so a new child never lowers Round, and Noon + round
    // gives each backup a time of its own.
    for (int32_t round = store.GetInt("Round", 0) + 1;; ++round) {
        store.SetInt("Round", round);
        store.Flush();
        store.WaitForWrites();
        if (!backups.Take(Noon + round, error)) {
            // _exit skips the exit handlers and stream buffers copied from the test process. The
            // parent sees a normal exit instead of a signal and fails the test.
            _exit(3);
        }
    }
}

TEST(StoreBackupsTest, AKillDuringABackupLeavesTheStoreAndEveryFinishedBackupWhole) {
    test::TempFolder folder;
    // The seed is traced so that the delays of a failing run can be repeated, though the point the
    // child has reached by then still varies.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int32_t lastRound = 0;
    for (int kill = 0; kill < 8; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // This call never returns, so the child cannot run on into the parent's checks.
            BackUpForever(folder.Path());
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once this returns the child is gone and its file locks with it, so the parent can open
        // the store.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        SqliteKeyValueStore store(folder.Path());
        ASSERT_EQ(store.OpenError(), "");
        EXPECT_TRUE(store.MovedAsideTo().empty());
        const int32_t round = store.GetInt("Round", 0);
        // Equal is allowed: a kill may come before the child has saved a new number, and Round
        // reads 0 if nothing was ever saved.
        EXPECT_GE(round, lastRound);
        lastRound = round;
        for (const BackupFile& backup : StoreBackups(folder.Path(), false).List()) {
            std::string why;
            EXPECT_TRUE(StoreBackups::IsGood(backup.Path, why)) << backup.Path << ": " << why;
        }
    }
}

} // namespace
} // namespace wf
