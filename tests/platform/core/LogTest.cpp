/*
 * Checks what a log line looks like in the log file, in a capturing sink and on stderr, and how
 * markup tags are removed. The first two tests write through Log into a temporary file, close it,
 * read it back and delete it. Log's settings are shared by all its callers, so these tests put the
 * enabled flag back when they are done. The last test runs the tag removal alone over a table of
 * texts.
 */
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace wf {
namespace {

// A line's context is shown after its text, in the file as in every sink; a line without one
// shows no empty brackets.
TEST(LogTest, ContextFollowsTheTextInTheFileAndReachesSinks) {
    // The process id keeps test processes running at the same time out of each other's file.
    const auto path =
        std::filesystem::temp_directory_path() / ("wayfare_log_test_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    const bool wasEnabled = Log::Enabled();
    Log::SetEnabled(true);
    Log::SetStderr(false);
    ASSERT_TRUE(Log::OpenFile(path.string()));
    LogCapture log;
    Log::Warning("a road has no ends", "Road 7");
    Log::Error("plain");
    Log::Write(LogLevel::Info, "about an object", std::string("City") + " 3");
    // Closed before reading, so that all three lines are in the file when it is compared.
    Log::CloseFile();
    Log::SetStderr(true);
    Log::SetEnabled(wasEnabled);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::filesystem::remove(path);
    EXPECT_EQ(lines, (std::vector<std::string>{"[W] a road has no ends (Road 7)", "[E] plain",
                                               "[I] about an object (City 3)"}));
    // An assert rather than an expect, because the lines below index into the list.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].Context, "Road 7");
    EXPECT_EQ(log.Lines()[1].Context, "");
    EXPECT_EQ(log.Lines()[2].Context, "City 3");
}

// The console shows a line as a player reads it; the file keeps the tags for the developer's viewer.
TEST(LogTest, TheConsoleGetsNoMarkupAndTheFileKeepsIt) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("wayfare_log_markup_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    const bool wasEnabled = Log::Enabled();
    Log::SetEnabled(true);
    ASSERT_TRUE(Log::OpenFile(path.string()));
    ::testing::internal::CaptureStderr();
    // Text and context both carry tags, so the console check fails if only one of them is cleaned.
    Log::Info("<b>[AppLoader]:</b> loaded", "<i>Map</i>");
    // Taken before the file is closed, so the capture covers just this one line.
    const std::string console = ::testing::internal::GetCapturedStderr();
    Log::CloseFile();
    Log::SetEnabled(wasEnabled);
    std::ifstream in(path);
    std::string file;
    std::getline(in, file);
    std::filesystem::remove(path);
    // The captured text keeps its line end, while std::getline dropped the one from the file.
    EXPECT_EQ(console, "[I] [AppLoader]: loaded (Map)\n");
    EXPECT_EQ(file, "[I] <b>[AppLoader]:</b> loaded (<i>Map</i>)");
}

// A lone <, an unknown tag such as <br> and a tag that is never closed must all stay as they are.
TEST(LogTest, WithoutMarkupTakesOutOnlyTheTags) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<b>[MData]:</b> saved", "[MData]: saved"},
        {"<color=#ff0000>red</color> and <i>slanted</i>", "red and slanted"},
        {"money < price, 2<3, <br> and <b", "money < price, 2<3, <br> and <b"},
        {"<color=unclosed", "<color=unclosed"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Log::WithoutMarkup(text), shown) << text;
    }
}

} // namespace
} // namespace wf
