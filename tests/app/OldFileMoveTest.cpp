// The log and the art cache an older game kept in the data folder move once to their own folders;
// a log is never lost, a cache may be dropped where a newer one is kept.
#include "app/OldFileMove.h"

#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace wf::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(OldFileMoveTest, MovesOnceAndKeepsEveryLogLine) {
    struct Case {
        std::string Name;
        std::optional<std::string> Old; // none: no old file
        std::optional<std::string> New;
        OldFileMove::WhenBoth Both;
        std::string Expected; // the new file afterwards
        std::string Said;     // part of the log line, empty when nothing is done
    };
    using W = OldFileMove::WhenBoth;
    const std::vector<Case> cases = {
        {"a log moves into a new folder", "[I] old\n", std::nullopt, W::AppendOld, "[I] old\n", "Moved"},
        {"a log meeting a log is added to its end", "[I] old\n", "[I] new\n", W::AppendOld,
         "[I] new\n[I] old\n", "Added"},
        {"a cache meeting a cache is dropped", "old art", "new art", W::DropOld, "new art", "Dropped"},
        {"a cache moves", "old art", std::nullopt, W::DropOld, "old art", "Moved"},
        {"nothing to move", std::nullopt, "new art", W::DropOld, "new art", ""},
    };
    for (const Case& c : cases) {
        TempFolder root;
        const fs::path from = root.Path() / "data/file";
        const fs::path to = root.Path() / "state/wayfare/file";
        if (c.Old) {
            Write(from, *c.Old);
        }
        if (c.New) {
            Write(to, *c.New);
        }
        const std::string said = OldFileMove::Run(from, to, c.Both);
        EXPECT_EQ(ReadFile(to), c.Expected) << c.Name;
        EXPECT_FALSE(fs::exists(from)) << c.Name << ": the old place is left empty";
        EXPECT_EQ(said.empty(), c.Said.empty()) << c.Name << ": " << said;
        EXPECT_NE(said.find(c.Said), std::string::npos) << c.Name << ": " << said;
        // A second launch finds nothing left to do.
        EXPECT_EQ(OldFileMove::Run(from, to, c.Both), "") << c.Name;
        EXPECT_EQ(ReadFile(to), c.Expected) << c.Name;
    }
}

TEST(OldFileMoveTest, AFileAlreadyInItsPlaceIsLeftAlone) {
    TempFolder root;
    const fs::path file = root.Path() / "wayfare.log";
    Write(file, "[I] kept\n");
    EXPECT_EQ(OldFileMove::Run(file, file, OldFileMove::WhenBoth::AppendOld), "");
    EXPECT_EQ(ReadFile(file), "[I] kept\n");
}

TEST(OldFileMoveTest, AMoveThatFailsLeavesTheOldFileWhereItIs) {
    TempFolder root;
    const fs::path from = root.Path() / "data/wayfare.log";
    Write(from, "[I] old\n");
    Write(root.Path() / "blocked", "a file where the folder should be");
    const std::string said =
        OldFileMove::Run(from, root.Path() / "blocked/wayfare/wayfare.log", OldFileMove::WhenBoth::AppendOld);
    EXPECT_NE(said.find("stays where it is"), std::string::npos) << said;
    EXPECT_EQ(ReadFile(from), "[I] old\n");
}

} // namespace
} // namespace wf::test
