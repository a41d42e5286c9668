#include "platform/services/EventLogFile.h"

#include "platform/core/Log.h"
#include "platform/services/EventLogWriter.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace wf::test {
namespace {

namespace fs = std::filesystem;

class EventLogFileTest : public ::testing::Test {
protected:
    TempFolder scratch;
    // Refers to the path held by scratch, so it must be declared after it.
    const fs::path& folder = scratch.Path();
};

TEST_F(EventLogFileTest, RotatesWhenTheNextLineWouldPassTheLimit) {
    // Lines of 4 bytes with their newline; the limit is 12.
    struct Case {
        const char* what;
        int lines;
        const char* current;
        const char* rotated; // null: no rotation yet
    };
    // Three lines fill the 12 bytes exactly and stay. The fourth would make 16, so it rotates
    // first, and the seventh rotates again, leaving lines four to six as the copy.
    for (const Case& c : {Case{"exactly at the limit", 3, "aaa\nbbb\nccc\n", nullptr},
                          Case{"one line over", 4, "ddd\n", "aaa\nbbb\nccc\n"},
                          Case{"a second rotation replaces the first copy", 7, "ggg\n", "ddd\neee\nfff\n"}}) {
        // The cases share one file name, so leftovers from the previous case would count towards
        // the limit.
        fs::remove_all(folder);
        fs::create_directories(folder);
        EventLogFile file(folder, "events.jsonl", 12);
        for (int i = 0; i < c.lines; ++i) {
            ASSERT_TRUE(file.Append(std::string(3, char('a' + i)))) << c.what;
        }
        EXPECT_EQ(ReadFile(file.Path()), c.current) << c.what;
        EXPECT_EQ(fs::exists(file.RotatedPath()), c.rotated != nullptr) << c.what;
        if (c.rotated) {
            EXPECT_EQ(ReadFile(file.RotatedPath()), c.rotated) << c.what;
        }
    }
    EXPECT_EQ(EventLogFile(folder, "events.jsonl", 12).RotatedPath(), folder / "events.1.jsonl");
}

TEST_F(EventLogFileTest, AppendsAfterWhatAnEarlierRunWroteAndCountsItTowardsTheLimit) {
    {
        // Eight characters and a newline make 9 bytes. The second object's two bytes would make
        // 11, over the limit of 10, so it must have counted the existing file.
        EventLogFile first(folder, "events.jsonl", 10);
        ASSERT_TRUE(first.Append("12345678"));
    }
    EventLogFile second(folder, "events.jsonl", 10);
    ASSERT_TRUE(second.Append("x"));
    EXPECT_EQ(ReadFile(second.Path()), "x\n");
    EXPECT_EQ(ReadFile(second.RotatedPath()), "12345678\n");
}

TEST_F(EventLogFileTest, ALineLongerThanTheLimitGetsAFileOfItsOwn) {
    EventLogFile file(folder, "events.jsonl", 4);
    ASSERT_TRUE(file.Append("a"));
    // The line takes 14 bytes against a limit of 4. It is written whole after the rotation,
    // neither cut nor refused.
    ASSERT_TRUE(file.Append("much too long"));
    EXPECT_EQ(ReadFile(file.Path()), "much too long\n");
    EXPECT_EQ(ReadFile(file.RotatedPath()), "a\n");
}

TEST_F(EventLogFileTest, OnlyAPlainFileNameInTheFolderIsTaken) {
    for (const char* name : {"", "../escape.jsonl", "sub/events.jsonl", "/etc/passwd", ".", ".."}) {
        EXPECT_THROW(EventLogFile(folder, name, 100), std::invalid_argument) << name;
    }
    EXPECT_THROW(EventLogFile(folder, "events.jsonl", 0), std::invalid_argument);
}

TEST_F(EventLogFileTest, AFailedWriteIsReportedOnceAndWritingResumesWhenTheFolderIsBack) {
    const fs::path gone = folder / "not-yet";
    EventLogFile file(gone, "events.jsonl", 100);
    EXPECT_FALSE(file.Append("lost"));
    EXPECT_FALSE(file.Append("lost too"));
    const std::vector<std::string> reports = file.TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("could not open " + (gone / "events.jsonl").string()), std::string::npos);
    fs::create_directories(gone);
    EXPECT_TRUE(file.Append("kept"));
    EXPECT_EQ(ReadFile(file.Path()), "kept\n");
    EXPECT_TRUE(file.TakeReports().empty());
}

// A stalled disk holds the writer's thread, never the caller: here the file is a pipe nobody reads
// yet, whose opening blocks as a frozen file system's writes do. Lines queued meanwhile are written
// in order once it answers; the writer's end waits a bounded time and says what was not written.
TEST_F(EventLogFileTest, TheWriterQueuesWhileTheDiskStallsAndItsEndDoesNotWaitForIt) {
    LogCapture log;
    const fs::path pipe = folder / "events.jsonl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto writer = std::make_unique<EventLogWriter>(folder, "events.jsonl", 1000);
    for (const char* line : {"one", "two", "three"}) {
        writer->Append(line); // returns though nothing can be written
    }
    EXPECT_FALSE(writer->Drain(std::chrono::milliseconds(50)));
    EXPECT_EQ(writer->Pending(), 3u);
    writer.reset(); // waits its drain time, then leaves the lines to its thread
    EXPECT_TRUE(log.Contains("3 analytics lines were not yet written to " + pipe.string()));

    // The disk answers: the thread writes them, then ends and closes the file.
    std::ifstream reader(pipe);
    std::string all((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "one\ntwo\nthree\n");
}

TEST_F(EventLogFileTest, TheWriterWritesInOrderAndReportsFailuresWhereItIsCalled) {
    LogCapture log;
    const fs::path gone = folder / "not-yet";
    {
        EventLogWriter writer(gone, "events.jsonl", 10000);
        writer.Append("lost");
        ASSERT_TRUE(writer.Drain(EventLogWriter::DrainTime));
        EXPECT_TRUE(log.Contains("[EventLogFile]: could not open " + (gone / "events.jsonl").string()));
        fs::create_directories(gone);
        for (int i = 0; i < 100; ++i) {
            writer.Append(std::to_string(i));
        }
    } // its end writes what is queued
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += std::to_string(i) + "\n";
    }
    EXPECT_EQ(ReadFile(gone / "events.jsonl"), expected);
}

} // namespace
} // namespace wf::test
