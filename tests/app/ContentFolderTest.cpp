// Where the program reads its content from: the flag, the environment, the installed copy beside
// the program, the build tree's marker, in that order; a named folder that is missing is an error.
#include "app/ContentFolder.h"

#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

namespace fs = std::filesystem;

TEST(ContentFolderTest, TakesTheFirstPlaceThatNamesOne) {
    TempFolder root;
    const fs::path r = root.Path();
    // An installed tree, a build tree with its marker naming the source content, and a stray folder.
    const fs::path installed = r / "usr/share/wayfare/content";
    fs::create_directories(installed / "config");
    fs::create_directories(r / "src/content");
    fs::create_directories(r / "mine");
    fs::create_directories(r / "build/src/app");
    std::ofstream(r / "build/src/app" / ContentFolder::BuildTreeMarker)
        << (r / "src/content").string() << "\n";
    fs::create_directories(r / "stale/app");
    std::ofstream(r / "stale/app" / ContentFolder::BuildTreeMarker) << (r / "gone").string() << "\n";
    // An installed program whose build tree also left a marker beside it reads the installed copy.
    fs::create_directories(r / "usr/bin");
    std::ofstream(r / "usr/bin" / ContentFolder::BuildTreeMarker) << (r / "src/content").string() << "\n";

    struct Case {
        std::string Name;
        ContentSearch Search;
        fs::path Expected; // empty: an error containing Why
        std::string Why;
    };
    const fs::path program = r / "usr/bin/wayfare";
    const fs::path built = r / "build/src/app/wayfare";
    const std::vector<Case> cases = {
        {"the flag first", {(r / "mine").string(), installed.string(), program}, r / "mine", ""},
        {"then the environment", {"", (r / "mine").string(), program}, r / "mine", ""},
        {"then the installed copy", {"", "", program}, installed, ""},
        {"the build tree's marker", {"", "", built}, r / "src/content", ""},
        {"a missing flag folder is not looked past",
         {(r / "no").string(), "", program},
         {},
         "(from --content)"},
        {"nor a missing environment one", {"", (r / "no").string(), program}, {}, "(from WAYFARE_CONTENT)"},
        {"a marker naming a gone folder", {"", "", r / "stale/app/wayfare"}, {}, "named by"},
        {"a program with neither", {"", "", r / "elsewhere/wayfare"}, {}, "give one with --content"},
        {"no program path", {"", "", {}}, {}, "give one with --content"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(ContentFolder::Find(c.Search, why), c.Expected) << c.Name;
        if (c.Expected.empty()) {
            EXPECT_NE(why.find(c.Why), std::string::npos) << c.Name << ": " << why;
        }
    }
}

} // namespace
} // namespace wf::test
