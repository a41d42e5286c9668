// The game's command line: what to run on (window or headless), for how long, where the player's
// data and the content live, and the playtest aids (screenshots, scripted and recorded input).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wf {

struct CommandLine {
    bool Headless = false;
    long long Frames = -1;    // -1: run until quit
    double Seconds = -1.0;    // -1: no limit
    std::string DataDir;      // empty: the player's data folder
    std::string ContentDir;   // empty: $WAYFARE_CONTENT, else the installed one (app/ContentFolder.h)
    std::string Screenshot;   // write the last frame here as PNG
    std::string LogFile;      // empty: <state folder>/wayfare.log (the data folder's with --data-dir)
    std::string Script;       // scripted pointer input to play
    std::string Record;       // write this session's pointer input as a script
    bool FrameStats = false;  // print the mean and worst CPU time of a frame at exit
    bool SteadyClock = false; // game time moves 1/60 s a frame in the window too
    std::string DumpState;    // write the game's state here as JSON at exit (and on SIGTERM)
    std::string DumpUi;       // write the shown UI and map tap targets here as JSON at exit
    std::optional<std::uint64_t> Seed;  // the random choices' seed; none: from the clock (logged)
    int TimeScale = 1;                  // headless: draw one frame in this many (the game runs every one)
    bool Autoplay = false;              // the autoplayer plays, through pointer input
    std::string AutoplayCsv;            // its time series; empty: autoplay.csv beside the log
    double AutoplayQuitAfterReset = -1; // quit this many game seconds after its first reset (-1: never)
    double AutoplaySessionPlay = 0;     // --autoplay-sessions PLAY:AWAY in minutes; 0: one long session
    double AutoplaySessionAway = 0;
    std::string ExportSave;     // write the save code to this file and quit (no window)
    std::string ImportSave;     // import the save code in this file and quit (no window)
    bool RestoreBackup = false; // restore the newest good backup of the store and quit
    // The window's size in screen points: a phone held upright unless asked. Headless runs take the
    // same screen (one pixel a point), so a script plays the screen the window would show.
    int WindowWidth = 540;
    int WindowHeight = 960;
    bool Fullscreen = false; // the window starts fullscreen (F11 toggles it)
};

// The outcome of parsing: the options, or the exit code and the text to print.
struct ParsedCommandLine {
    std::optional<CommandLine> Options;
    int ExitCode = 0;
    std::string
        Message; // usage for --help or the version for --version (stdout), or the one-line error (stderr)
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace wf
