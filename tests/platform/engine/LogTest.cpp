/*
 * Writes three log lines while both a real file and a LogCapture are listening, then compares what
 * each received. The file must show the context in brackets after the text, while the capture
 * keeps it as a field of its own, empty when none was given.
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
    // The process id in the name keeps test processes running at the same time out of each other's
    // file.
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
    Log::CloseFile();
    Log::SetStderr(true);
    Log::SetEnabled(wasEnabled);

    // Read back only after CloseFile, so no line is still on its way to the file.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::filesystem::remove(path);
    EXPECT_EQ(lines, (std::vector<std::string>{"[W] a road has no ends (Road 7)", "[E] plain",
                                               "[I] about an object (City 3)"}));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].Context, "Road 7");
    EXPECT_EQ(log.Lines()[1].Context, "");
    EXPECT_EQ(log.Lines()[2].Context, "City 3");
}

} // namespace
} // namespace wf
