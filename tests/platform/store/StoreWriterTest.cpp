// The committer's promises, with a commit that records what it is given: flushes land in the order
// they were made, a failed one comes back with every flush queued behind it, and nothing is left
// behind at the end. Each case runs on the writer's thread and inline, as a build without threads does.
#include "platform/store/StoreWriter.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace wf {
namespace {

StoreChanges Changes(std::initializer_list<std::string> keys, bool deleteAll = false) {
    StoreChanges changes;
    changes.DeleteAll = deleteAll;
    for (const std::string& key : keys) {
        changes.Values.emplace(key, StoreValue(key + " value"));
    }
    return changes;
}

// A commit that writes down the first key of each flush it lands, fails while told to, and can be
// held at its start so flushes pile up behind it.
class RecordingCommit {
public:
    StoreWriter::Commit Get() {
        return [this](const StoreChanges& changes, std::string& error) {
            std::unique_lock lock(_mutex);
            ++_started;
            _changed.notify_all();
            _changed.wait(lock, [this] { return !_held; });
            if (_failing) {
                error = "disk full";
                return false;
            }
            _landed.push_back(changes.Values.empty() ? "" : changes.Values.begin()->first);
            return true;
        };
    }
    void Hold() {
        std::lock_guard lock(_mutex);
        _held = true;
    }
    // Waits until the held commit has begun, so what is queued next lies behind it.
    void WaitUntilStarted(int count) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _started >= count; });
    }
    void Release(bool failing) {
        {
            std::lock_guard lock(_mutex);
            _held = false;
            _failing = failing;
        }
        _changed.notify_all();
    }
    void Fail(bool failing) {
        std::lock_guard lock(_mutex);
        _failing = failing;
    }
    std::vector<std::string> Landed() {
        std::lock_guard lock(_mutex);
        return _landed;
    }
    int Started() {
        std::lock_guard lock(_mutex);
        return _started;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _held = false;
    bool _failing = false;
    int _started = 0;
    std::vector<std::string> _landed;
};

class StoreWriterTest : public ::testing::TestWithParam<bool> {
protected:
    bool Background() const { return GetParam(); }
    RecordingCommit _commit;
};

TEST_P(StoreWriterTest, FlushesLandInTheOrderTheyWereMade) {
    StoreWriter writer(_commit.Get(), Background());
    for (const char* key : {"c", "a", "b"}) {
        writer.Queue(Changes({key}));
    }
    writer.Wait();
    EXPECT_EQ((std::vector<std::string>{"c", "a", "b"}), _commit.Landed());
    const StoreWriter::Returned returned = writer.TakeReturned();
    EXPECT_EQ(3, returned.Committed);
    EXPECT_TRUE(returned.Error.empty());
    EXPECT_TRUE(returned.Keys.empty());
}

TEST_P(StoreWriterTest, AFailedFlushComesBackAndNothingAfterItLandsUntilItIsTaken) {
    StoreWriter writer(_commit.Get(), Background());
    writer.Queue(Changes({"before"}));
    writer.Wait();
    _commit.Fail(true);
    writer.Queue(Changes({"failed", "other"}, true));
    writer.Wait();
    _commit.Fail(false);
    writer.Queue(Changes({"after"}));
    writer.Wait();
    EXPECT_EQ((std::vector<std::string>{"before"}), _commit.Landed())
        << "a flush made after a failed one must not land before it";

    const StoreWriter::Returned returned = writer.TakeReturned();
    EXPECT_EQ("disk full", returned.Error);
    EXPECT_EQ(1, returned.Committed);
    EXPECT_TRUE(returned.DeleteAll);
    EXPECT_EQ((std::set<std::string, std::less<>>{"failed", "other", "after"}), returned.Keys);

    writer.Queue(Changes({"again"}));
    writer.Wait();
    EXPECT_EQ((std::vector<std::string>{"before", "again"}), _commit.Landed());
    EXPECT_TRUE(writer.TakeReturned().Error.empty());
}

TEST_P(StoreWriterTest, TheEndCommitsEveryQueuedFlush) {
    {
        StoreWriter writer(_commit.Get(), Background());
        for (const char* key : {"a", "b", "c"}) {
            writer.Queue(Changes({key}));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), _commit.Landed());
}

INSTANTIATE_TEST_SUITE_P(Writers, StoreWriterTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& caseInfo) {
                             return caseInfo.param ? "OnItsThread" : "Inline";
                         });

// A flush made while the one before it is still being committed, and fails.
TEST(StoreWriterBackgroundTest, AFlushQueuedBehindOneThatFailsComesBackWithItUntried) {
    RecordingCommit commit;
    StoreWriter writer(commit.Get());
    commit.Hold();
    writer.Queue(Changes({"failing"}));
    commit.WaitUntilStarted(1);
    writer.Queue(Changes({"queued"}));
    EXPECT_TRUE(writer.TakeReturned().Error.empty()) << "nothing has failed yet";
    commit.Release(true);
    writer.Wait();
    const StoreWriter::Returned returned = writer.TakeReturned();
    EXPECT_EQ("disk full", returned.Error);
    EXPECT_EQ((std::set<std::string, std::less<>>{"failing", "queued"}), returned.Keys);
    EXPECT_EQ(1, commit.Started()) << "the flush behind the failure was tried anyway";
    EXPECT_TRUE(commit.Landed().empty());
}

} // namespace
} // namespace wf
