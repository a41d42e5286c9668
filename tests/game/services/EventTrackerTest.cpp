/*
 * Checks how tracked events pass the consent gate on their way to the analytics file and the log.
 * Events wait in a queue until consent is granted, then follow a consent line in the order they
 * were tracked; a refusal empties the queue. Tests that read the file first call WaitForWrites,
 * since writing may still be under way when Track returns. File tests work in a scratch folder and
 * read the lines back as JSON.
 */
#include "game/services/EventTracker.h"

#include "platform/core/Log.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace wf::test {
namespace {

namespace fs = std::filesystem;

class EventTrackerTest : public ::testing::Test {
protected:
    // Every line of the analytics file, parsed.
    std::vector<nlohmann::json> Lines(const char* name = EventTracker::FileName) const {
        std::vector<nlohmann::json> out;
        // A missing file simply gives no lines, whereas a line that is cut short or malformed
        // makes the parse throw and fails the test.
        std::ifstream in(folder / name);
        for (std::string line; std::getline(in, line);) {
            out.push_back(nlohmann::json::parse(line));
        }
        return out;
    }
    static std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            out.push_back(l.at("name").get<std::string>());
        }
        return out;
    }

    // Must stay declared before the folder reference, which is bound to its path: members are
    // initialised in declaration order.
    TempFolder scratch;
    const fs::path& folder = scratch.Path();
};

TEST_F(EventTrackerTest, NothingIsWrittenBeforeConsentAndTheQueueFollowsTheConsentLineInOrder) {
    EventTracker tracker(folder, {});
    tracker.Track("area_unlocked", EventTracker::Parameters{{"area_number", 2}, {"player_level", 3}});
    tracker.Track("game_reset");
    EXPECT_FALSE(fs::exists(folder / EventTracker::FileName));
    EXPECT_EQ(tracker.QueuedCount(), 2u);

    tracker.SetConsent(ConsentState::Granted);
    tracker.Track("area_unlocked", EventTracker::Parameters{{"area_number", 3}, {"player_level", 1}});
    ASSERT_TRUE(tracker.WaitForWrites());
    const auto lines = Lines();
    EXPECT_EQ(Names(lines),
              (std::vector<std::string>{"consent", "area_unlocked", "game_reset", "area_unlocked"}));
    // Stops here on a wrong count, because the name comparison above lets the test run on and the
    // indexing below would go out of bounds.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].at("parameters").dump(), R"({"area_number":2,"player_level":3})"); // keys in order
    EXPECT_TRUE(lines[2].at("parameters").empty());
    EXPECT_EQ(lines[3].at("parameters").at("area_number"), 3);
    // The time of an event is when it was tracked, in UTC: queued events keep theirs.
    for (const auto& l : lines) {
        const std::string time = l.at("time").get<std::string>();
        EXPECT_EQ(time.size(), 24u) << time;
        EXPECT_EQ(time.back(), 'Z') << time;
        // Compares the stamps as text, which needs them all to have the same layout. The consent
        // line is included: it stands first in the file, yet its time may not be earlier than that
        // of the queued event after it.
        EXPECT_LE(lines[1].at("time").get<std::string>(), time);
    }
    EXPECT_EQ(tracker.QueuedCount(), 0u);
}

TEST_F(EventTrackerTest, ARefusalDropsTheQueueAndWritesNothingAfterIt) {
    EventTracker tracker(folder, {});
    tracker.Track("area_unlocked", EventTracker::Parameters{{"area_number", 2}});
    tracker.SetConsent(ConsentState::Refused);
    tracker.Track("game_reset");
    // Covers both events: the one queued before the refusal is dropped and the one tracked after
    // it is not queued.
    EXPECT_EQ(tracker.QueuedCount(), 0u);
    // Not even a consent line is written for a refusal.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(EventTrackerTest, TheFileIsRotatedAtItsLimitWithoutLosingALine) {
    EventTracker::Settings settings;
    settings.LogEnabled = false;
    // Small enough that the twelve events below cannot share one file, so at least one rotation
    // takes place.
    settings.MaxFileBytes = 400;
    EventTracker tracker(folder, settings);
    tracker.SetConsent(ConsentState::Granted);
    for (int i = 0; i < 12; ++i) {
        tracker.Track("area_unlocked", EventTracker::Parameters{{"area_number", i}});
    }
    ASSERT_TRUE(tracker.WaitForWrites());
    const auto rotated = Lines("analytics.1.jsonl");
    const auto current = Lines();
    // Both files need a line before front() and back() may be called on them.
    ASSERT_FALSE(rotated.empty());
    ASSERT_FALSE(current.empty());
    EXPECT_LE(fs::file_size(folder / EventTracker::FileName), 400u);
    EXPECT_LE(fs::file_size(folder / "analytics.1.jsonl"), 400u);
    // The newest lines: the current file continues the rotated one, up to the last event.
    const int firstCurrent = current.front().at("parameters").at("area_number");
    // If the current file starts with event 7, for example, the rotated one must end with event 6,
    // so no event is lost or repeated at the switch.
    EXPECT_EQ(rotated.back().at("parameters").at("area_number"), firstCurrent - 1);
    EXPECT_EQ(current.back().at("parameters").at("area_number"), 11);
}

TEST_F(EventTrackerTest, LoggingFollowsTheSwitchAndNeverComesBeforeConsent) {
    for (bool logEnabled : {true, false}) {
        // A new capture for each pass, so the lines logged with the switch on are not found again
        // in the pass with it off.
        LogCapture log;
        EventTracker::Settings settings;
        settings.LogEnabled = logEnabled;
        EventTracker tracker({}, settings); // no data folder: the log only
        tracker.Track("area_unlocked", EventTracker::Parameters{{"area_number", 2}, {"player_level", 1}});
        EXPECT_FALSE(log.Contains("area_unlocked"));
        tracker.SetConsent(ConsentState::Granted);
        // The expected value is the switch itself: the text must be there when it is on and absent
        // when it is off. The queued event is logged by the time SetConsent returns, so no wait is
        // needed.
        EXPECT_EQ(log.Contains("[EventTracker]: area_unlocked"), logEnabled);
        EXPECT_EQ(log.Contains("\t area_number = 2"), logEnabled);
        EXPECT_EQ(log.Contains("\t player_level = 1"), logEnabled);
        EXPECT_EQ(tracker.File(), nullptr);
    }
}

// The rate-us answer: the event's name says who opened the prompt, its one parameter is the
// answer's text with the connection flag.
TEST_F(EventTrackerTest, ARateUsAnswerIsNamedByWhoOpenedThePromptAndCarriesTheConnection) {
    EventTracker tracker(folder, {});
    tracker.SetConsent(ConsentState::Granted);
    // The second argument is the connection flag, stored as 1 or 0, and the third picks the name:
    // false gives rateus_result_self, true gives rateus_result_managed. The two flags differ in
    // both calls, so swapping them would show.
    tracker.TrackRateUsResult("4 stars", true, false);
    tracker.TrackRateUsResult("closed 2 time", false, true);
    ASSERT_TRUE(tracker.WaitForWrites());
    const auto lines = Lines();
    ASSERT_EQ(Names(lines),
              (std::vector<std::string>{"consent", "rateus_result_self", "rateus_result_managed"}));
    EXPECT_EQ(lines[1].at("parameters").dump(), R"({"4 stars":1})");
    EXPECT_EQ(lines[2].at("parameters").dump(), R"({"closed 2 time":0})");
}

} // namespace
} // namespace wf::test
