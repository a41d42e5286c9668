// Finds and creates the player's data folder, where the preference store and other saved files live.
//
// The folder is the one given on the command line (--data-dir) when there is one, else
// $XDG_DATA_HOME/wayfare, else $HOME/.local/share/wayfare. Beside it the log lives in the state folder
// ($XDG_STATE_HOME/wayfare, else ~/.local/state/wayfare) and the painted art in the cache folder
// ($XDG_CACHE_HOME/wayfare, else ~/.cache/wayfare), unless a data folder is given: then all three are
// that one folder. Owns nothing; it only resolves paths.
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
    const char* XdgStateHome = nullptr;
    const char* XdgCacheHome = nullptr;

    // Reads them from the process environment.
    static DataFolderEnvironment FromProcess();
};

// The folders of one run: the saved game's, the log's and the art cache's.
struct UserFolders {
    std::filesystem::path Data;
    std::filesystem::path State;
    std::filesystem::path Cache;
};

class DataFolder {
public:
    // Picks the folder without touching the disk; an empty path when the environment names none.
    // A relative $XDG_DATA_HOME is ignored, as the XDG rules ask.
    static std::filesystem::path Choose(std::string_view explicitDir,
                                        const DataFolderEnvironment& environment);

    // Picks the three folders without touching the disk. A given data folder (--data-dir) holds all
    // three, whatever the XDG variables say: a run on a folder of its own (a test, the kill
    // campaign, a copy on a stick) then writes nowhere else and shares no log or cache with another
    // run. A folder the environment cannot name is empty.
    static UserFolders ChooseAll(std::string_view explicitDir, const DataFolderEnvironment& environment);

    // Picks the folder and creates it (with its parents) when missing; the result says why not when
    // it cannot be used.
    static DataFolderResult Prepare(std::string_view explicitDir, const DataFolderEnvironment& environment);
    // Prepare with the process environment.
    static DataFolderResult Prepare(std::string_view explicitDir);
};

// A path as messages about the data folder and its files show it: in double quotes.
std::string Quoted(const std::filesystem::path& path);

} // namespace wf
