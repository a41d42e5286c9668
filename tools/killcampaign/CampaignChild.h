// The played side of the kill campaign: one run of the game, headless, on a data folder, with a
// script (pointer lines, and lines by object through the game's script world), reporting what it
// earns and owns through a pipe until it is killed.
//
// The report is text, one line per write (each far below the pipe's atomic size, so a kill never
// cuts a line):
//   S <frame>                          a frame of start-up, before the continent record is loaded
//   I <seconds> <pay>                  a trip's pay, as it is added (before any save can hold it)
//   F <frame> <seconds> <money> <owned> <price> <keys>  the end of a frame of play: the record's
//                                      money, the hash of what the player owns (OwnedHash), what
//                                      that costs in money at the game's prices, the keys owned
//                                      (those still flying to the top panel too)
//   M <what> <id> <price>              in the middle of a frame, before it is saved: an area or a
//                                      country opened (<what> area or country; the price in money
//                                      or keys, 0 when free), or the continent reset (reset 0 <the start
//                                      money>)
//   E                                  the last frame is played; the child waits to be killed
// Seconds are the game's unscaled time since start, the clock the autosave counts.
#pragma once

#include <filesystem>
#include <string>

namespace wf::killcampaign {

struct ChildPlay {
    std::filesystem::path DataFolder;
    std::filesystem::path Content;
    std::filesystem::path Script;
    long long Frames = 0; // frames of play before the child waits for its kill
};

// Plays and reports on fd; never returns (killed, or _exit with a non-zero code when the game does
// not start or the script does not load or cannot be played).
[[noreturn]] void PlayAndReport(const ChildPlay& play, int fd);

// The next start after a kill: starts the game on the folder, plays the frames and stops it as a
// player's quit does. Never returns: exits 0 when the game started and stopped cleanly.
[[noreturn]] void StartAndStop(const ChildPlay& play);

} // namespace wf::killcampaign
