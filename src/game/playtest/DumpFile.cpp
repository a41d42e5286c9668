/*
 * Writes the JSON to path plus .tmp and renames that onto path, removing it when either step
 * fails.
 */
#include "game/playtest/DumpFile.h"

#include <fstream>
#include <system_error>

namespace wf {

bool DumpFile::Write(const std::filesystem::path& path, const nlohmann::ordered_json& document,
                     std::string& why) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << document.dump(2) << '\n';
        // Closing flushes the buffer, so the check below also sees a late write error such as a
        // full disk.
        file.close();
        if (!file) {
            why = "cannot write " + temporary.string();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // Built before remove reuses ec.
        why = "cannot rename " + temporary.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace wf
