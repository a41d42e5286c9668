// Runs the game from the command line: prepares and locks the player's data folder, opens the log file,
// finds the content, chooses the backend (a window or headless), starts the game (GameStartup)
// and runs frames until quit or a limit, with scripted input, recording and the screenshot.
#pragma once

#include "app/CommandLine.h"

namespace wf {

// Returns the process exit code: 0 on a clean run, 1 when the game could not start.
int RunGame(const CommandLine& options);

} // namespace wf
