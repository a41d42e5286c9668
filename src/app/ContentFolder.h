// Where the game's content (the map, the config records) is read from.
//
// In order: the --content flag, the WAYFARE_CONTENT environment variable, the installed copy beside
// the program (<program>/../share/wayfare/content, the layout `cmake --install` and the Debian
// package make), and last the build tree's marker: a file the build writes next to the program it
// links, naming the source tree's content. An installed program has no marker beside it and no path
// of the source tree compiled in, so it can never read the build or the source tree; a program run
// from the build tree has no share/ folder beside it, so a developer's run reads the source content
// they edit. Owns nothing; it only resolves paths.
#pragma once

#include <filesystem>
#include <string>

namespace wf {

struct ContentSearch {
    std::string Flag;              // --content; empty when not given
    std::string Environment;       // $WAYFARE_CONTENT; empty when unset
    std::filesystem::path Program; // the running program's file (/proc/self/exe)

    // The flag's value with the process's environment and program.
    static ContentSearch OfThisProcess(const std::string& flag);
};

class ContentFolder {
public:
    // The build writes this file beside the program, holding the content folder's absolute path.
    static constexpr const char* BuildTreeMarker = "wayfare-build-tree-content";

    // The folder to read, or an empty path with why set (the places tried).
    static std::filesystem::path Find(const ContentSearch& search, std::string& why);
};

} // namespace wf
