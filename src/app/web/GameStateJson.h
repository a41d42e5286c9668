// The running game's state as JSON for the page's read-only query (window.wayfareState): the
// player's money, experience, level and keys, the play time, each city's grade and roads, and what
// the map camera shows.
//
// Reads the data manager of the running game and changes nothing. Before the continent's record is
// loaded it says so (MapReady false) with nothing else.
#pragma once

#include <string>

namespace wf {

std::string GameStateJson();

} // namespace wf
