/*
 * Exercises a line log that is limited in bytes and keeps one rotated copy beside the current
 * file. Append adds a newline to each line and rotates first when the line would take the file
 * past the limit. The tests work in a temporary folder and read both files back from disk, also
 * after a restart and after failed writes.
 */
#include "platform/services/EventLogFile.h"

#include "platform/core/Log.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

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
    LogCapture log;
    const fs::path gone = folder / "not-yet";
    // A missing folder is no error at construction, and Append does not create it: it returns
    // false until the folder exists.
    EventLogFile file(gone, "events.jsonl", 100);
    EXPECT_FALSE(file.Append("lost"));
    EXPECT_FALSE(file.Append("lost too"));
    int warnings = 0;
    for (const LogLine& l : log.Lines()) {
        // The condition adds 1 for each matching warning, and two failed appends in a row must
        // give just one.
        warnings += l.Level == LogLevel::Warning && l.Text.find("[EventLogFile]") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    fs::create_directories(gone);
    EXPECT_TRUE(file.Append("kept"));
    EXPECT_EQ(ReadFile(file.Path()), "kept\n");
}

} // namespace
} // namespace wf::test
