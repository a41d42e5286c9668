/*
 * Pins down what ParseCommandLine hands back for a list of arguments. Options is set when the run
 * may go on; otherwise ExitCode and Message say how to stop, with 2 for a refused command line and
 * 0 when help or the version was asked for. Accepted lines are compared field by field, while
 * refused ones go through tables of cases whose message must name the argument at fault. The tests
 * share no state, so their order does not matter.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

// All flags go into one call and each value differs from the others, so a value that lands in the
// wrong field shows up. --time-scale is accepted here because --headless is given too; the table
// of bad flags holds the same value without it.
TEST(CommandLineTest, FlagsFillTheOptions) {
    ParsedCommandLine p = ParseCommandLine({"--headless",
                                            "--frames",
                                            "600",
                                            "--seconds",
                                            "2.5",
                                            "--data-dir",
                                            "d",
                                            "--content",
                                            "c",
                                            "--screenshot",
                                            "s.png",
                                            "--log-file",
                                            "l",
                                            "--script",
                                            "in.jsonl",
                                            "--record",
                                            "out.jsonl",
                                            "--frame-stats",
                                            "--steady-clock",
                                            "--window",
                                            "1920x1080",
                                            "--dump-state",
                                            "state.json",
                                            "--dump-ui",
                                            "ui.json",
                                            "--fullscreen",
                                            "--seed",
                                            "42",
                                            "--time-scale",
                                            "20"});
    // An ASSERT, not an EXPECT: the next line dereferences Options, so the test must end here if
    // it is empty.
    ASSERT_TRUE(p.Options);
    const CommandLine& o = *p.Options;
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 600);
    EXPECT_DOUBLE_EQ(o.Seconds, 2.5);
    EXPECT_EQ(o.DataDir, "d");
    EXPECT_EQ(o.ContentDir, "c");
    EXPECT_EQ(o.Screenshot, "s.png");
    EXPECT_EQ(o.LogFile, "l");
    EXPECT_EQ(o.Script, "in.jsonl");
    EXPECT_EQ(o.Record, "out.jsonl");
    EXPECT_TRUE(o.FrameStats);
    EXPECT_TRUE(o.SteadyClock);
    // The one value 1920x1080 fills two fields, the width from before the x and the height from
    // after it.
    EXPECT_EQ(o.WindowWidth, 1920);
    EXPECT_EQ(o.WindowHeight, 1080);
    EXPECT_EQ(o.DumpState, "state.json");
    EXPECT_EQ(o.DumpUi, "ui.json");
    EXPECT_TRUE(o.Fullscreen);
    EXPECT_EQ(o.Seed, 42u);
    EXPECT_EQ(o.TimeScale, 20);
}

TEST(CommandLineTest, WithoutASeedTheRunIsSeededLaterAndEveryFrameIsDrawn) {
    ParsedCommandLine p = ParseCommandLine({"--headless"});
    ASSERT_TRUE(p.Options);
    EXPECT_FALSE(p.Options->Seed);
    EXPECT_EQ(p.Options->TimeScale, 1);
}

TEST(CommandLineTest, BadFlagsExitWithTwoAndNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        // Text the message must contain: the flag at fault, or the stray argument itself.
        std::string named;
    };
    // Several values are numbers or start like one and must still fail: 1e3 is no plain count of
    // frames, 1920x1080x has a tail after a valid size, 1e999 is beyond the largest double (about
    // 1.8e308), and 99999999999999999999 is beyond 64 bits (about 1.8e19). 100x100 is well formed
    // and refused all the same.
    for (const Case& c :
         {Case{{"--no-such-flag"}, "--no-such-flag"}, Case{{"--frames", "abc"}, "--frames"},
          Case{{"--frames", "-1"}, "--frames"}, Case{{"--seconds", "soon"}, "--seconds"},
          Case{{"--frames"}, "--frames"}, Case{{"stray"}, "stray"}, Case{{"--window", "1920"}, "--window"},
          Case{{"--window", "100x100"}, "--window"}, Case{{"--window", "1920x1080x"}, "--window"},
          // Numbers a parser of doubles takes but no limit can be: never reached, or not a count.
          Case{{"--seconds", "nan"}, "--seconds"}, Case{{"--seconds", "inf"}, "--seconds"},
          Case{{"--seconds", "-inf"}, "--seconds"}, Case{{"--seconds", "-0.5"}, "--seconds"},
          Case{{"--seconds", "1e999"}, "--seconds"}, Case{{"--seconds", "0x10"}, "--seconds"},
          Case{{"--frames", "99999999999999999999"}, "--frames"}, Case{{"--frames", "1e3"}, "--frames"},
          Case{{"--window", "99999999999x400"}, "--window"}, Case{{"--window", "400x-400"}, "--window"},
          Case{{"--seed", "-3"}, "--seed"}, Case{{"--seed", "x"}, "--seed"},
          Case{{"--headless", "--time-scale", "0"}, "--time-scale"},
          Case{{"--headless", "--time-scale", "2.5"}, "--time-scale"},
          Case{{"--time-scale", "20"}, "--time-scale"}}) {
        ParsedCommandLine p = ParseCommandLine(c.args);
        EXPECT_FALSE(p.Options) << c.named;
        // Help and version leave Options empty as well, so the exit code is what tells a mistake
        // from a request.
        EXPECT_EQ(p.ExitCode, 2) << c.named;
        EXPECT_NE(p.Message.find(c.named), std::string::npos) << p.Message;
        // Not even a newline at the end is allowed.
        EXPECT_EQ(p.Message.find('\n'), std::string::npos) << "one line: " << p.Message;
    }
}

TEST(CommandLineTest, AutoplayFlagsFillTheOptions) {
    // The sessions value holds two numbers split at the colon: 7:30.5 gives 7 of play and 30.5
    // away, so fractions are accepted.
    ParsedCommandLine p =
        ParseCommandLine({"--headless", "--autoplay", "--autoplay-csv", "run.csv",
                          "--autoplay-quit-after-reset", "60", "--autoplay-sessions", "7:30.5"});
    ASSERT_TRUE(p.Options) << p.Message;
    EXPECT_TRUE(p.Options->Autoplay);
    EXPECT_EQ(p.Options->AutoplayCsv, "run.csv");
    EXPECT_DOUBLE_EQ(p.Options->AutoplayQuitAfterReset, 60.0);
    EXPECT_DOUBLE_EQ(p.Options->AutoplaySessionPlay, 7.0);
    EXPECT_DOUBLE_EQ(p.Options->AutoplaySessionAway, 30.5);
    ParsedCommandLine plain = ParseCommandLine({"--headless"});
    ASSERT_TRUE(plain.Options);
    EXPECT_FALSE(plain.Options->Autoplay);
    // Negative stands for a flag that was not given. It cannot be mistaken for a given value,
    // since the flag refuses -5 in the next test.
    EXPECT_LT(plain.Options->AutoplayQuitAfterReset, 0.0);
    // Zero play means no sessions were asked for; the flag itself refuses 0:30, so the two cannot
    // be confused.
    EXPECT_EQ(plain.Options->AutoplaySessionPlay, 0.0);
}

TEST(CommandLineTest, AutoplayFlagsThatCannotGoTogetherExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // The autoplay cases fail for two reasons: a flag lacks --autoplay or clashes with it, as with
    // 7:30 on its own, or --autoplay is there and the value is bad, as with 7 without a second
    // part. The save tool cases cover each pair of the three once, and the message must name the
    // later flag of the pair.
    for (const Case& c :
         {Case{{"--autoplay-csv", "run.csv"}, "--autoplay-csv"},
          Case{{"--autoplay-quit-after-reset", "60"}, "--autoplay-quit-after-reset"},
          Case{{"--autoplay", "--script", "in.jsonl"}, "--script"},
          Case{{"--autoplay", "--autoplay-quit-after-reset", "-5"}, "--autoplay-quit-after-reset"},
          Case{{"--autoplay-sessions", "7:30"}, "--autoplay-sessions"},
          Case{{"--autoplay", "--autoplay-sessions", "7"}, "--autoplay-sessions"},
          Case{{"--autoplay", "--autoplay-sessions", "0:30"}, "--autoplay-sessions"},
          Case{{"--autoplay", "--autoplay-sessions", "7:-30"}, "--autoplay-sessions"},
          Case{{"--autoplay", "--autoplay-sessions", "7:nan"}, "--autoplay-sessions"},
          Case{{"--autoplay", "--autoplay-sessions", "7:30:1"}, "--autoplay-sessions"},
          // One save tool a run.
          Case{{"--export-save", "a.txt", "--import-save", "b.txt"}, "--import-save"},
          Case{{"--import-save", "b.txt", "--restore-backup"}, "--restore-backup"},
          Case{{"--restore-backup", "--export-save", "a.txt"}, "--export-save"}}) {
        ParsedCommandLine p = ParseCommandLine(c.args);
        EXPECT_FALSE(p.Options) << c.named;
        EXPECT_EQ(p.ExitCode, 2) << c.named;
        EXPECT_NE(p.Message.find(c.named), std::string::npos) << p.Message;
    }
}

// Looks for two flag names rather than the full text, so the usage can be reworded without
// breaking the test.
TEST(CommandLineTest, HelpPrintsUsageAndExitsCleanly) {
    ParsedCommandLine p = ParseCommandLine({"--help"});
    EXPECT_FALSE(p.Options);
    EXPECT_EQ(p.ExitCode, 0);
    EXPECT_NE(p.Message.find("--headless"), std::string::npos);
    EXPECT_NE(p.Message.find("--screenshot"), std::string::npos);
}

TEST(CommandLineTest, VersionPrintsTheProjectVersionAndExitsCleanly) {
    // The inner lists spell out their type because a range-for cannot deduce one from nested
    // braces. The second list checks that a flag given before --version does not turn it into a
    // normal run.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--version"}, std::vector<std::string>{"--headless", "--version"}}) {
        ParsedCommandLine p = ParseCommandLine(args);
        EXPECT_FALSE(p.Options);
        EXPECT_EQ(p.ExitCode, 0);
        // Compares the whole message, so a trailing newline or extra text would fail.
        EXPECT_EQ(p.Message, std::string("wayfare ") + WAYFARE_VERSION);
    }
}

} // namespace
} // namespace wf::test
