// Writes a dump (the state, the UI) as JSON atomically: to a temporary file beside it, then a
// rename, so a reader never sees half a dump and a failed write leaves the file as it was.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace wf {

struct DumpFile {
    // False with why (and nothing left behind) when the file cannot be written or renamed.
    static bool Write(const std::filesystem::path& path, const nlohmann::ordered_json& document,
                      std::string& why);
};

} // namespace wf
