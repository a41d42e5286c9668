// The game's state as one JSON document, for tests and tools that check a run: the play time, the
// money, experience, level, keys and stat levels, every city's grade, connections (by city id) and
// cars on the road, every area's and country's state, and the tutorial's progress. Arrays are in
// id order and numbers exact, so two runs that played the same game give the same text.
//
// Read from the player's data and the map while the game runs; Write puts it in a file atomically
// (a temporary file beside it, then a rename), so a reader never sees half a dump.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace wf {

class StateDump {
public:
    // The state now; false with why when no continent is loaded.
    static bool Capture(nlohmann::ordered_json& out, std::string& why);
    // Captures the state and writes it to path; false with why (and the file as it was) on failure.
    static bool Write(const std::filesystem::path& path, std::string& why);
};

} // namespace wf
