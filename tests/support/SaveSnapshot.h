// What a test keeps to prove that a save was left as it was: the bytes of every file in its folder
// but SQLite's shared-memory index (-shm), which SQLite remakes whenever it reads a database.
#pragma once

#include "support/TempFolder.h"

#include <filesystem>
#include <map>
#include <string>

namespace wf::test {

class SaveSnapshot {
public:
    explicit SaveSnapshot(const std::filesystem::path& folder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && !name.ends_with("-shm")) {
                _files[name] = ReadFile(entry.path());
            }
        }
    }

    // Empty when the later snapshot holds the same files with the same bytes, and no new one with
    // any; else what differs.
    std::string Differences(const SaveSnapshot& later) const {
        std::string differences;
        for (const auto& [name, bytes] : _files) {
            auto found = later._files.find(name);
            if (found == later._files.end()) {
                differences += name + " is gone; ";
            } else if (found->second != bytes) {
                differences += name + " changed; ";
            }
        }
        for (const auto& entry : later._files) {
            // An empty one is the log SQLite makes beside a database it opens: it holds nothing.
            if (!_files.contains(entry.first) && !entry.second.empty()) {
                differences += entry.first + " is new; ";
            }
        }
        return differences;
    }

private:
    std::map<std::string, std::string> _files;
};

} // namespace wf::test
