// Kills a process in the middle of its saves, again and again, and checks that what is on disk is
// always one whole save: never a mix of two, never less than what the killed process had been told
// was saved.
#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace wf {
namespace {

constexpr int Keys = 20;
constexpr int Kills = 200;
constexpr const char* RoundKey = "round";

std::string Key(int i) {
    return "key " + std::to_string(i);
}

// Every value names its round, so a key left over from another round stands out. One key is long
// enough that a save spans several database pages.
void WriteRound(KeyValueStore& store, int round) {
    for (int i = 0; i < Keys; ++i) {
        switch (i % 3) {
        case 0:
            store.SetInt(Key(i), round * 100 + i);
            break;
        case 1:
            store.SetFloat(Key(i), static_cast<float>(round) + static_cast<float>(i) / 64.0f);
            break;
        default:
            store.SetString(Key(i), "round " + std::to_string(round) + std::string(i == 2 ? 20000 : 10, '.'));
            break;
        }
    }
    store.SetInt(RoundKey, round);
}

// Empty when every key holds the value of the given round (or, for round 0, no key exists).
std::string CheckRound(const KeyValueStore& store, int round) {
    MemoryKeyValueStore expected;
    if (round > 0) {
        WriteRound(expected, round);
    }
    for (int i = 0; i < Keys; ++i) {
        const StoreValue* want = expected.Find(Key(i));
        bool same = false;
        if (!want) {
            same = !store.HasKey(Key(i));
        } else if (std::holds_alternative<int32_t>(*want)) {
            same = store.GetInt(Key(i), -1) == std::get<int32_t>(*want);
        } else if (std::holds_alternative<float>(*want)) {
            same = store.GetFloat(Key(i), -1.0f) == std::get<float>(*want);
        } else {
            same = store.GetString(Key(i), "?") == std::get<std::string>(*want);
        }
        if (!same) {
            return Key(i) + " does not hold its round " + std::to_string(round) + " value";
        }
    }
    return {};
}

// Rounds flushed before the child waits for them to be written: the kill may find several queued.
constexpr int RoundsPerWait = 2;

// The killed process: continues from the saved round, flushing one round after another and telling
// the parent each round it knows is written.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int reportFd) {
    SqliteKeyValueStore store(folder);
    for (int round = store.GetInt(RoundKey, 0) + RoundsPerWait;; round += RoundsPerWait) {
        for (int queued = round - RoundsPerWait + 1; queued <= round; ++queued) {
            WriteRound(store, queued);
            if (!store.Flush()) {
                _exit(3);
            }
        }
        if (!store.WaitForWrites()) {
            _exit(3);
        }
        if (write(reportFd, &round, sizeof round) != sizeof round) {
            _exit(4);
        }
    }
}

// The last round the child reported before it died, or fallback when it reported none.
int LastReported(int fd, int fallback) {
    int last = fallback;
    int round = 0;
    while (read(fd, &round, sizeof round) == sizeof round) {
        last = round;
    }
    return last;
}

struct Child {
    pid_t Pid;
    int ReportFd;
};

Child StartSaving(const std::filesystem::path& folder) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        close(pipeFds[0]);
        SaveForever(folder, pipeFds[1]);
    }
    close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

int KillAndWait(const Child& child) {
    ::kill(child.Pid, SIGKILL);
    int status = 0;
    waitpid(child.Pid, &status, 0);
    return status;
}

TEST(SqliteKeyValueStoreCrashTest, AKillAtAnyMomentLeavesOneWholeSave) {
    test::TempFolder folder;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    // Kills come anywhere from before the child's first save to a few saves later, whatever speed
    // this build runs at: time one child's start and first save, then scale to that.
    // The quickest of a few tries, so a slow first file creation does not stretch every wait.
    long firstSaveNs = 100'000'000L;
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto start = std::chrono::steady_clock::now();
        Child child = StartSaving(folder.Path());
        int round = 0;
        ASSERT_EQ(static_cast<ssize_t>(sizeof round), read(child.ReportFd, &round, sizeof round));
        auto elapsed = std::chrono::steady_clock::now() - start;
        firstSaveNs = std::min<long>(firstSaveNs,
                                     std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
        KillAndWait(child);
        close(child.ReportFd);
    }
    // Up to eight first-save times: a loaded machine starts children slower than it did while we
    // measured, and most kills must still land among the saves rather than before the first. When
    // the load grows while we kill (other tests start beside this one), the range widens a little
    // after each kill while no more than half of the kills so far came after a save.
    constexpr long MaxDelayNs = 200'000'000L;
    long maxDelayNs = std::clamp(8 * firstSaveNs, 2'000'000L, MaxDelayNs);

    int saved = SqliteKeyValueStore(folder.Path()).GetInt(RoundKey, 0); // the last round known saved
    int killsAfterASave = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        Child child = StartSaving(folder.Path());
        timespec delay{0, std::uniform_int_distribution<long>(0, maxDelayNs)(random)};
        nanosleep(&delay, nullptr);
        int status = KillAndWait(child);
        int reported = LastReported(child.ReportFd, saved);
        close(child.ReportFd);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << WEXITSTATUS(status);
        killsAfterASave += reported > saved ? 1 : 0;
        if (2 * killsAfterASave <= kill + 1) {
            maxDelayNs = std::min(maxDelayNs * 5 / 4, MaxDelayNs);
        }

        LogCapture log;
        SqliteKeyValueStore store(folder.Path());
        int round = store.GetInt(RoundKey, 0);
        // The rounds in flight may or may not have committed when the kill came; nothing else may show.
        ASSERT_TRUE(round >= reported && round <= reported + RoundsPerWait)
            << "kill " << kill << ": on disk round " << round << ", last saved " << reported;
        ASSERT_EQ("", CheckRound(store, round)) << "kill " << kill;
        ASSERT_EQ(0, log.Count(LogLevel::Error)) << "kill " << kill;
        saved = round;
    }
    for (const std::string& name : folder.Files()) {
        EXPECT_EQ(0u, name.rfind("prefs.sqlite", 0)) << "nothing may be moved aside: " << name;
    }
    // Most kills must land while saves are going on, or the test proved little.
    EXPECT_GT(killsAfterASave, Kills / 2) << "a child's first save took " << firstSaveNs << " ns";
}

} // namespace
} // namespace wf
