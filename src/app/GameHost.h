// Runs the game: opens the player's data folder and store, the log file, the backend (a window or
// headless), the engine and the renderer; loads the first scene and runs frames until quit.
#pragma once

#include "app/CommandLine.h"

namespace wf {

// Returns the process exit code: 0 on a clean run, 1 when the game could not start.
int RunGame(const CommandLine& options);

} // namespace wf
