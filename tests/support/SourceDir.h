// Where the source tree is, for tests that read the shipped content or the test fixtures.
//
// ctest names it in WAYFARE_SOURCE_DIR. Run by hand from a build folder, the test looks upwards
// for the shipped map. Never from __FILE__: a compiler cache that rewrites paths relative to a base
// folder makes that a path relative to wherever the object was first built.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace wf::test {

inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("WAYFARE_SOURCE_DIR")) {
        return dir;
    }
    for (auto dir = std::filesystem::current_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "content/map/continent_0.json")) {
            return dir;
        }
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return ".";
}

} // namespace wf::test
