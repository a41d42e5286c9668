// A save the game must not play on: start-up stops with the reason and the file, and writes nothing
// into the save.
#include "GameRun.h"
#include "platform/store/DataFolder.h"
#include "support/SaveSnapshot.h"

#include <fstream>
#include <functional>
#include <sqlite3.h>

namespace wf::test {
namespace {

// One damaged or too new save. Make runs in an empty data folder before the game starts, and Cause
// needs to be only a part of the error, so wording around it may change.
struct RefusedSave {
    std::string Name;
    std::function<void(const fs::path& dataDir)> Make;
    std::string Cause; // in the start-up's error
};

// Leaves a small save under the given version. The store object is gone on return, so a case can
// then edit the file directly.
void SaveWrittenBy(const fs::path& dataDir, const std::string& version) {
    SqliteKeyValueStore store(dataDir);
    store.SetString(MData::VersionKey, version);
    store.SetString(MData::ContinentKey(0), R"({"ContinentId":0,"Money":123456})");
    ASSERT_TRUE(store.Flush());
}

// The 99999999999999999999 case is a number too large for a signed 64-bit integer, so it exercises
// the reading of the version rather than the comparison.
const std::vector<RefusedSave> RefusedSaves = {
    {"ANewerGame", [](const fs::path& dir) { SaveWrittenBy(dir, "999.0.0"); },
     "was written by Wayfare 999.0.0, newer than this Wayfare"},
    {"AVersionBeyondWhatReads", [](const fs::path& dir) { SaveWrittenBy(dir, "99999999999999999999.0.0"); },
     "names the Wayfare that wrote it as \"99999999999999999999.0.0\", which this Wayfare"},
    {"AVersionThatIsNoVersion", [](const fs::path& dir) { SaveWrittenBy(dir, "garbage"); },
     "as \"garbage\", which this Wayfare"},
    {"ANewerStoreFormat",
     [](const fs::path& dir) {
         // The game's own version is stored, so the version text gives no reason to refuse and
         // only the raised user_version is under test.
         SaveWrittenBy(dir, MData::AppVersion());
         sqlite3* db = nullptr;
         ASSERT_EQ(SQLITE_OK, sqlite3_open((dir / SqliteKeyValueStore::FileName).c_str(), &db));
         EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr));
         sqlite3_close(db);
     },
     "written by a newer version of Wayfare"},
    {"ANewerSqliteFileFormat",
     [](const fs::path& dir) {
         SaveWrittenBy(dir, MData::AppVersion());
         // Opening for both reading and writing keeps the file's other bytes; output mode alone
         // would empty it.
         std::fstream file(dir / SqliteKeyValueStore::FileName,
                           std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(18); // the file format's write version: above 2, SQLite opens the file read-only
         file.put('\x04');
     },
     "a newer SQLite file format (write version 4)"},
    {"AnEmptyFileBesideItsLog",
     [](const fs::path& dir) {
         // No save is made first here: the store file is created with zero bytes, and the 1000
         // written beside it are the count that Cause expects.
         std::ofstream(dir / SqliteKeyValueStore::FileName, std::ios::trunc).flush();
         std::ofstream(dir / (std::string(SqliteKeyValueStore::FileName) + "-wal")) << std::string(1000, 'w');
     },
     "beside it holds 1000 bytes"},
};

class SaveRefusalTest : public E2eTest, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(SaveRefusalTest, StopsStartUpAndLeavesTheSaveAsItIs) {
    GetParam().Make(dataDir);
    // Taken after Make, so the prepared damage belongs to the expected state.
    const SaveSnapshot before(dataDir);
    {
        // The inner scope ends the run before the second snapshot, so anything written while
        // stopping would show as a difference too.
        GameRun run(dataDir);
        EXPECT_FALSE(run.Game.Ok());
        const std::string& error = run.Game.Error();
        EXPECT_NE(error.find(GetParam().Cause), std::string::npos) << error;
        EXPECT_NE(error.find(Quoted(dataDir / SqliteKeyValueStore::FileName)), std::string::npos) << error;
    }
    EXPECT_EQ("", before.Differences(SaveSnapshot(dataDir)));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveRefusalTest, ::testing::ValuesIn(RefusedSaves),
                         [](const ::testing::TestParamInfo<RefusedSave>& caseInfo) {
                             // GoogleTest builds the test's name from this, so each Name must be
                             // unique and hold only letters, digits and underscores.
                             return caseInfo.param.Name;
                         });

} // namespace
} // namespace wf::test
