/*
 * Checks how the data, state and cache folders are picked and how the data folder is made ready.
 * The environment is passed in as plain values, so no case has to change the variables of the test
 * process. Choose and ChooseAll only turn those values into paths, and tables of invented folders
 * are enough for them. Prepare takes the same inputs but works on the disk, so its tests run
 * inside a temporary folder.
 */
#include "platform/store/DataFolder.h"

#include "StoreTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace wf {
namespace {

struct ChooseCase {
    std::string Name;
    std::string ExplicitDir;
    // Null stands for a variable that is not set, which is what getenv returns for one.
    const char* XdgDataHome;
    const char* Home;
    std::string Expected;
};

// The order is the explicit folder, then XDG, then home. An explicit folder is taken as it stands,
// while the others get the game's own subfolder: /xdg becomes /xdg/wayfare. A relative XDG path is
// passed over, so rel/xdg with home /home/p ends at /home/p/.local/share/wayfare.
TEST(DataFolderTest, ChoosesTheFirstFolderTheEnvironmentNames) {
    const std::vector<ChooseCase> cases = {
        {"explicit wins", "/tmp/mine", "/xdg", "/home/p", "/tmp/mine"},
        {"explicit may be relative", "saves", "/xdg", "/home/p", "saves"},
        {"xdg", "", "/xdg", "/home/p", "/xdg/wayfare"},
        {"empty xdg means unset", "", "", "/home/p", "/home/p/.local/share/wayfare"},
        {"relative xdg is ignored", "", "rel/xdg", "/home/p", "/home/p/.local/share/wayfare"},
        {"home", "", nullptr, "/home/p", "/home/p/.local/share/wayfare"},
        {"nothing", "", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::path(c.Expected),
                  DataFolder::Choose(c.ExplicitDir, DataFolderEnvironment{c.XdgDataHome, c.Home}))
            << c.Name;
    }
}

// The log's and the cache's folders follow the XDG rules, except under an explicit data folder, which
// then holds all three: a test's run writes nowhere else.
TEST(DataFolderTest, TheLogAndTheCacheGoToTheStateAndCacheFoldersUnlessADataFolderIsGiven) {
    struct Case {
        std::string Name;
        std::string ExplicitDir;
        // The values stand in the order data home, home, state home, cache home.
        DataFolderEnvironment Environment;
        UserFolders Expected;
    };
    const std::vector<Case> cases = {
        {"xdg", "", {"/d", "/home/p", "/s", "/c"}, {"/d/wayfare", "/s/wayfare", "/c/wayfare"}},
        {"fallbacks below home",
         "",
         {nullptr, "/home/p", nullptr, ""},
         {"/home/p/.local/share/wayfare", "/home/p/.local/state/wayfare", "/home/p/.cache/wayfare"}},
        {"relative xdg is ignored",
         "",
         {"/d", "/home/p", "rel", "rel"},
         {"/d/wayfare", "/home/p/.local/state/wayfare", "/home/p/.cache/wayfare"}},
        {"a data folder holds all three",
         "/tmp/run",
         {"/d", "/home/p", "/s", "/c"},
         {"/tmp/run", "/tmp/run", "/tmp/run"}},
        {"nothing", "", {}, {"", "", ""}},
    };
    // Each folder falls back by itself: with /d for data and a relative path for the other two,
    // data stays at /d/wayfare while state and cache move below home.
    for (const Case& c : cases) {
        const UserFolders chosen = DataFolder::ChooseAll(c.ExplicitDir, c.Environment);
        EXPECT_EQ(chosen.Data, c.Expected.Data) << c.Name;
        EXPECT_EQ(chosen.State, c.Expected.State) << c.Name;
        EXPECT_EQ(chosen.Cache, c.Expected.Cache) << c.Name;
    }
}

TEST(DataFolderTest, CreatesTheFolderWithItsParents) {
    test::TempFolder temp;
    // Kept in a named string because the environment holds only a pointer to its characters, which
    // must stay valid through the call to Prepare.
    std::string xdg = (temp.Path() / "a" / "b").string();
    DataFolderResult result = DataFolder::Prepare("", DataFolderEnvironment{xdg.c_str(), nullptr});
    ASSERT_TRUE(result.Ok()) << result.Error;
    EXPECT_EQ(temp.Path() / "a" / "b" / "wayfare", result.Path);
    EXPECT_TRUE(std::filesystem::is_directory(result.Path));
    // An existing folder is fine too.
    EXPECT_TRUE(DataFolder::Prepare(result.Path.string(), {}).Ok());
}

TEST(DataFolderTest, ExplainsWhyAFolderCannotBeUsed) {
    test::TempFolder temp;
    test::WriteFile(temp.Path() / "file", "x");
    struct ErrorCase {
        std::string Name;
        std::string ExplicitDir;
        DataFolderEnvironment Environment;
        std::string Message;
    };
    // Both folder cases fail because a plain file is in the way, not because of permissions, so
    // they fail for root as well.
    const std::vector<ErrorCase> cases = {
        {"no environment", "", {nullptr, nullptr}, "give one with --data-dir"},
        {"a file in the way", (temp.Path() / "file").string(), {}, "cannot create the data folder"},
        {"below a file", (temp.Path() / "file" / "sub").string(), {}, "cannot create the data folder"},
    };
    for (const auto& c : cases) {
        DataFolderResult result = DataFolder::Prepare(c.ExplicitDir, c.Environment);
        EXPECT_FALSE(result.Ok()) << c.Name;
        EXPECT_NE(std::string::npos, result.Error.find(c.Message)) << c.Name << ": " << result.Error;
        // The message must also repeat the folder as it was given, not just the general reason.
        EXPECT_NE(std::string::npos, result.Error.find(c.ExplicitDir)) << c.Name << ": " << result.Error;
    }
}

} // namespace
} // namespace wf
