// Finds and creates the player's data folder, where the preference store and other saved files live.
//
// The folder is the one given on the command line (--data-dir) when there is one, else
// $XDG_DATA_HOME/wayfare, else $HOME/.local/share/wayfare. Owns nothing; it only resolves paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wf {

// Where the data folder is, or why there is none.
struct DataFolderResult {
    std::filesystem::path Path; // the folder, existing and writable, when Error is empty
    std::string Error;          // a message for the player naming the folder and the cause

    bool Ok() const { return Error.empty(); }
};

// The environment values the choice depends on; null or empty when unset.
struct DataFolderEnvironment {
    const char* XdgDataHome = nullptr;
    const char* Home = nullptr;

    // Reads both from the process environment.
    static DataFolderEnvironment FromProcess();
};

class DataFolder {
public:
    // Picks the folder without touching the disk; an empty path when the environment names none.
    // A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
    static std::filesystem::path Choose(std::string_view explicitDir,
                                        const DataFolderEnvironment& environment);

    // Picks the folder and creates it (with its parents) when missing; the result says why not when
    // it cannot be used.
    static DataFolderResult Prepare(std::string_view explicitDir, const DataFolderEnvironment& environment);
    // Prepare with the process environment.
    static DataFolderResult Prepare(std::string_view explicitDir);
};

// A path as messages about the data folder and its files show it: in double quotes.
std::string Quoted(const std::filesystem::path& path);

} // namespace wf
