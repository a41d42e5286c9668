// Runs the game from the command line: prepares and locks the player's data folder, opens the log file,
// finds the content, chooses the backend (a window or headless), starts the game (GameStartup)
// and runs frames until quit or a driver ends the run: the list of run drivers the command line asks
// for (app/run: the frame limit, scripted input, recording, the autoplayer, the screenshot, the frame
// stats, the dumps at exit) acts around each frame.
#pragma once

#include "app/CommandLine.h"

namespace wf {

// Returns the process exit code: 0 on a clean run, 1 when the game could not start.
int RunGame(const CommandLine& options);

} // namespace wf
