/*
 * Turns the argument list into either a filled set of options or an exit code with a text to
 * print. CLI11 fills one options object and runs the validators as it goes, so a malformed value
 * ends the parse. Window size and session lengths are kept as text during the parse and read again
 * into number pairs once it has succeeded. Rules that span several options come last, since they
 * need the finished values. The options are handed over on the final path alone, so their presence
 * tells the caller that the run may start.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace wf {

namespace {

// A count or a duration: digits (and, for durations, a decimal point and an exponent), nothing
// negative, nothing beyond the type. Read by hand rather than with stod, which also takes "nan",
// "inf" and hexadecimal: a limit of nan seconds is never reached.
CLI::Validator NonNegative(bool whole) {
    // CLI11 takes an empty return as acceptance and other text as the error to show. The value
    // comes by reference and could be rewritten; it is left as typed, and CLI11 converts it to the
    // option's type afterwards.
    return CLI::Validator(
        [whole](std::string& value) -> std::string {
            const char* first = value.data();
            const char* last = first + value.size();
            // Tested before from_chars, which would itself accept -5, nan and inf. The cast is
            // needed because isdigit is undefined for a negative char. A count such as .5 gets
            // past this test and is refused by the integer read.
            bool ok =
                !value.empty() && (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.');
            if (ok && whole) {
                long long count = 0;
                const auto [end, ec] = std::from_chars(first, last, count);
                // The whole text must be used up: 12abc stops at the a and 5.0 at the dot, so both
                // are refused. A count above 9223372036854775807 comes back as out of range.
                ok = ec == std::errc() && end == last;
            } else if (ok) {
                double seconds = 0.0;
                const auto [end, ec] = std::from_chars(first, last, seconds);
                // 1.5 passes, and so does 1e3 as 1000 seconds. 0x10 stops at the x and 1e999 is
                // out of range, so both are refused.
                ok = ec == std::errc() && end == last && std::isfinite(seconds);
            }
            if (!ok) {
                return std::string("expects ") + (whole ? "a whole number" : "a number of seconds") +
                       " of 0 or more, not '" + value + "'";
            }
            return {};
        },
        whole ? "COUNT" : "SECONDS");
}

// "WIDTHxHEIGHT" in screen points, each from 200 to 8192; nothing when the text is not one. Read
// with from_chars: sscanf's %d on more digits than an int holds is undefined.
std::optional<std::pair<int, int>> ReadWindowSize(const std::string& value) {
    const char* last = value.data() + value.size();
    int width = 0;
    int height = 0;
    const auto [x, widthFault] = std::from_chars(value.data(), last, width);
    // For 1920x1080 the first read stops at the letter, and the height is read from the character
    // after it. The end is tested before *x is looked at, since a text like 1920 has nothing
    // there. An empty text already fails as a number.
    if (widthFault != std::errc() || x == last || (*x != 'x' && *x != 'X')) {
        return std::nullopt;
    }
    const auto [end, heightFault] = std::from_chars(x + 1, last, height);
    // from_chars accepts a minus sign, so -300x960 parses and is then stopped by the lower bound.
    // 200 and 8192 themselves pass.
    if (heightFault != std::errc() || end != last || width < 200 || height < 200 || width > 8192 ||
        height > 8192) {
        return std::nullopt;
    }
    return std::make_pair(width, height);
}

// "PLAY:AWAY" in minutes, each a positive number; nothing when the text is not one.
std::optional<std::pair<double, double>> ReadSessions(const std::string& value) {
    // 7:30 splits into 7 and 30. A second colon stays in the second part, so 7:30:5 leaves 30:5,
    // which fails the test that the number fills its part.
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    double minutes[2] = {0.0, 0.0};
    const std::string parts[2] = {value.substr(0, colon), value.substr(colon + 1)};
    for (int i = 0; i < 2; ++i) {
        const char* first = parts[i].data();
        const char* last = first + parts[i].size();
        const auto [end, ec] = std::from_chars(first, last, minutes[i]);
        // A part must start with a digit, which keeps out nan and inf and also .5, while 0.5
        // passes. The emptiness test stands before the look at the first character; from_chars on
        // an empty part merely reports a fault.
        if (parts[i].empty() || !std::isdigit(static_cast<unsigned char>(parts[i][0])) || ec != std::errc() ||
            end != last || !std::isfinite(minutes[i]) || minutes[i] <= 0.0) {
            return std::nullopt;
        }
    }
    return std::make_pair(minutes[0], minutes[1]);
}

// Runs the same reader that later yields the numbers and drops the pair, so a text accepted here
// cannot fail when it is read again.
CLI::Validator Sessions() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            return ReadSessions(value)
                       ? std::string()
                       : "expects PLAY:AWAY in minutes, both above 0 (e.g. 7:30), not '" + value + "'";
        },
        "PLAY:AWAY");
}

CLI::Validator WindowSize() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            return ReadWindowSize(value)
                       ? std::string()
                       : "expects WIDTHxHEIGHT from 200 to 8192 points, not '" + value + "'";
        },
        "WIDTHxHEIGHT");
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // CLI11 leaves a member alone when its option is not given, so the defaults set here survive
    // the parse and mark what was left out.
    CommandLine o;
    CLI::App app{"Wayfare: drag roads between cities, earn from the cars that drive them.", "wayfare"};
    app.add_flag("--headless", o.Headless, "Run without a window (tests, benchmarks, scripted playtests)");
    app.add_option("--frames", o.Frames, "Quit after this many frames")->check(NonNegative(true));
    app.add_option("--seconds", o.Seconds, "Quit after this many seconds")->check(NonNegative(false));
    app.add_option("--data-dir", o.DataDir, "Folder of the player's saved data");
    app.add_option("--content", o.ContentDir, "Folder of the game's content (map, config records)");
    app.add_option("--screenshot", o.Screenshot, "Write the last frame as a PNG file");
    app.add_option("--log-file", o.LogFile, "Write the log to this file");
    app.add_option("--script", o.Script, "Play scripted pointer input from this file");
    app.add_option("--record", o.Record, "Write this session's pointer input as a script");
    app.add_flag("--frame-stats", o.FrameStats,
                 "Print the mean and worst CPU time of the game thread per frame at exit");
    app.add_option("--dump-state", o.DumpState,
                   "Write the game's state (money, level, keys, cities, areas, countries) as JSON at exit");
    app.add_option("--dump-ui", o.DumpUi,
                   "Write every shown UI element and every tappable map object on the screen (name, rect in "
                   "window points from the top left, interactive, text) as JSON at exit");
    app.add_option("--seed", o.Seed,
                   "Seed every random choice of the game, so a scripted run repeats exactly")
        ->check(NonNegative(true));
    app.add_option("--time-scale", o.TimeScale,
                   "Headless: draw only one frame in K; every frame still runs its game step, so the game "
                   "plays as at 1, faster")
        ->check(CLI::Range(1, 1000000));
    app.add_flag("--autoplay", o.Autoplay,
                 "Let the autoplayer play: it reads the screen and plays through pointer input");
    app.add_option("--autoplay-csv", o.AutoplayCsv,
                   "Write the autoplay's time series here (default: autoplay.csv beside the log)");
    app.add_option("--autoplay-quit-after-reset", o.AutoplayQuitAfterReset,
                   "Quit this many game seconds after the autoplay's first continent reset")
        ->check(NonNegative(false));
    // Filled by the parse and turned into two numbers after it. It stays empty when the option is
    // not given, which the test for --autoplay further down relies on.
    std::string sessions;
    app.add_option("--autoplay-sessions", sessions,
                   "The autoplayer plays PLAY game minutes, leaves (the game paused, the clock moved AWAY "
                   "minutes on), comes back and plays on, e.g. 7:30")
        ->check(Sessions());
    std::string window;
    app.add_option("--window", window,
                   "Window size in screen points, e.g. 1920x1080 (default 540x960); headless runs take the "
                   "same screen")
        ->check(WindowSize());
    app.add_flag("--fullscreen", o.Fullscreen, "Start the window fullscreen (F11 toggles it)");
    app.add_flag(
        "--steady-clock", o.SteadyClock,
        "Move game time 1/60 s a frame in the window too, so a script replays the same game moments");

    app.set_version_flag("--version", std::string("wayfare ") + WAYFARE_VERSION,
                         "Print the version and quit");
    auto* exporting = app.add_option("--export-save", o.ExportSave,
                                     "Write the save as a save code to this file, then quit (no window)");
    auto* importing = app.add_option("--import-save", o.ImportSave,
                                     "Import the save code in this file (a backup of the save it replaces is "
                                     "kept first), then quit (no window)");
    auto* restoring = app.add_flag("--restore-backup", o.RestoreBackup,
                                   "Restore the newest good backup of the save (the save it replaces is kept "
                                   "in backups/), then quit (no window)");
    // excludes returns the option it was called on, so this chain bars export from both import and
    // restore; the next line adds the remaining pair. Giving two of them makes the parse throw.
    exporting->excludes(importing)->excludes(restoring);
    importing->excludes(restoring);

    // CLI11 wants argv-style input, program name first, last argument first in its vector form.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    ParsedCommandLine out;
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help and version requests are thrown too, as types derived from ParseError. They must be
        // caught ahead of it, or --help would end as an error with exit code 2.
        out.ExitCode = 0;
        out.Message = app.help();
        return out;
    } catch (const CLI::CallForVersion&) {
        out.ExitCode = 0;
        out.Message = app.version();
        return out;
    } catch (const CLI::ParseError& e) {
        out.ExitCode = 2;
        out.Message = std::string("wayfare: ") + e.what() + " (try --help)";
        return out;
    }
    // 1 is the default and draws every frame, so it is accepted with a window; the refusal begins
    // at 2.
    if (o.TimeScale > 1 && !o.Headless) {
        out.ExitCode = 2;
        out.Message =
            "wayfare: --time-scale needs --headless: a window shows every frame it runs (try --help)";
        return out;
    }
    // Without --window the text is empty, the reader returns nothing and 540x960 stands.
    if (const auto size = ReadWindowSize(window)) {
        std::tie(o.WindowWidth, o.WindowHeight) = *size;
    }
    if (const auto session = ReadSessions(sessions)) {
        std::tie(o.AutoplaySessionPlay, o.AutoplaySessionAway) = *session;
    }
    // Not given means an empty text for two of these and -1 for the delay. Comparing with >= 0.0
    // lets a delay of 0 count as given.
    if ((!o.AutoplayCsv.empty() || o.AutoplayQuitAfterReset >= 0.0 || !sessions.empty()) && !o.Autoplay) {
        out.ExitCode = 2;
        out.Message = "wayfare: --autoplay-csv, --autoplay-quit-after-reset and --autoplay-sessions need "
                      "--autoplay (try --help)";
        return out;
    }
    if (o.Autoplay && !o.Script.empty()) {
        out.ExitCode = 2;
        out.Message = "wayfare: --autoplay and --script both drive the pointer; give one (try --help)";
        return out;
    }
    // ExitCode is still 0 and Message still empty here.
    out.Options = o;
    return out;
}

} // namespace wf
