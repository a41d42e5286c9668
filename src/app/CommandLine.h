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
    long long Frames = -1;              // -1: run until quit
    double Seconds = -1.0;              // -1: no limit
    std::string DataDir;                // empty: the player's data folder
    std::string ContentDir;             // empty: the content folder next to the program
    std::string Screenshot;             // write the last frame here as PNG
    std::string LogFile;                // empty: <data folder>/wayfare.log
    std::string Script;                 // scripted pointer input to play
    std::string Record;                 // write this session's pointer input as a script
    bool FrameStats = false;            // print the mean and worst CPU time of a frame at exit
    bool SteadyClock = false;           // game time moves 1/60 s a frame in the window too
    std::string DumpState;              // write the game's state here as JSON at exit (and on SIGTERM)
    std::optional<std::uint64_t> Seed;  // the random choices' seed; none: from the clock (logged)
    int TimeScale = 1;                  // headless: draw one frame in this many (the game runs every one)
    bool Autoplay = false;              // the autoplayer plays, through pointer input
    std::string AutoplayCsv;            // its time series; empty: autoplay.csv beside the log
    double AutoplayQuitAfterReset = -1; // quit this many game seconds after its first reset (-1: never)
    std::string ExportSave;             // write the save code to this file and quit (no window)
    std::string ImportSave;             // import the save code in this file and quit (no window)
    bool RestoreBackup = false;         // restore the newest good backup of the store and quit
    int WindowWidth = 540; // the window's size in screen points: a phone held upright unless asked
    int WindowHeight = 960;
};

// The outcome of parsing: the options, or the exit code and the text to print.
struct ParsedCommandLine {
    std::optional<CommandLine> Options;
    int ExitCode = 0;
    std::string Message; // usage for --help (stdout), or the one-line error (stderr)
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

} // namespace wf
