/*
 * Gathers where the content might be, then settles on one folder. Find works from the gathered
 * struct and the disk alone, so it can be given other inputs than this process's own. Failure is
 * an empty path with the reason in why, which success leaves untouched.
 */
#include "app/ContentFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace wf {

namespace fs = std::filesystem;

ContentSearch ContentSearch::OfThisProcess(const std::string& flag) {
    ContentSearch search;
    search.Flag = flag;
    // An unset variable gives null, which a string cannot be assigned from.
    if (const char* value = std::getenv("WAYFARE_CONTENT")) {
        search.Environment = value;
    }
    std::error_code ec;
    // With the error code, a failed read yields an empty path and does not throw.
    search.Program = fs::read_symlink("/proc/self/exe", ec);
    return search;
}

fs::path ContentFolder::Find(const ContentSearch& search, std::string& why) {
    // A folder the player named is used as named: a wrong one is an error, not a reason to look on.
    for (const auto& [named, by] :
         {std::pair{search.Flag, "--content"}, std::pair{search.Environment, "WAYFARE_CONTENT"}}) {
        if (!named.empty()) {
            if (fs::is_directory(named)) {
                return named;
            }
            why = "the content folder " + named + " (from " + by + ") does not exist";
            return {};
        }
    }
    std::error_code ec;
    const fs::path programFolder = search.Program.parent_path();
    // /usr/bin/wayfare leads to /usr/share/wayfare/content. An empty program path would make this
    // relative to the current folder, hence the test below.
    const fs::path installed = programFolder.parent_path() / "share" / "wayfare" / "content";
    if (!search.Program.empty() && fs::is_directory(installed / "config", ec)) {
        return installed;
    }
    const fs::path marker = programFolder / BuildTreeMarker;
    if (!search.Program.empty() && fs::is_regular_file(marker, ec)) {
        std::ifstream in(marker);
        std::string line;
        std::getline(in, line);
        if (!line.empty() && fs::is_directory(line, ec)) {
            return line;
        }
        why =
            "the build tree's content folder " + line + " (named by " + marker.string() + ") does not exist";
        return {};
    }
    why = "no content folder: none at " + installed.string() +
          " beside the program; give one with --content "
          "or WAYFARE_CONTENT";
    return {};
}

} // namespace wf
