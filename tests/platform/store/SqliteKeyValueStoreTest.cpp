// The SQLite store's own promises: what reaches the disk and when, failed saves that lose nothing,
// broken files moved aside instead of deleted, and keys that are never read as SQL.
#include "platform/store/SqliteKeyValueStore.h"

#include "StoreTestSupport.h"
#include "platform/core/Log.h"

#include <functional>
#include <memory>

namespace wf {
namespace {

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    std::filesystem::path DbPath() const { return _folder.Path() / SqliteKeyValueStore::FileName; }
    std::unique_ptr<SqliteKeyValueStore> Open() {
        return std::make_unique<SqliteKeyValueStore>(_folder.Path());
    }

    test::TempFolder _folder;
    LogCapture _log;
};

TEST_F(SqliteKeyValueStoreTest, OnlyFlushedChangesSurviveAReopen) {
    auto store = Open();
    store->SetInt("saved", 1);
    store->SetString("replaced", "old");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(0u, store->PendingCount());

    store->SetInt("unsaved", 2);
    store->SetString("replaced", "new");
    store->DeleteKey("saved");
    EXPECT_EQ(3u, store->PendingCount());
    store.reset();
    EXPECT_TRUE(_log.Contains("with 3 unsaved changes; they are dropped"));

    store = Open();
    EXPECT_EQ(1, store->GetInt("saved", 0));
    EXPECT_EQ("old", store->GetString("replaced", ""));
    EXPECT_FALSE(store->HasKey("unsaved"));

    store->DeleteAll();
    store.reset();
    store = Open();
    EXPECT_TRUE(store->HasKey("saved")) << "an unflushed DeleteAll must not reach the disk";
}

TEST_F(SqliteKeyValueStoreTest, WritingTheSameValueAgainLeavesNothingPending) {
    auto store = Open();
    store->SetInt("level", 4);
    ASSERT_TRUE(store->Flush());
    store->SetInt("level", 4);
    EXPECT_EQ(0u, store->PendingCount());
    store->SetFloat("level", 4.0f); // same number, other kind: a real change
    EXPECT_EQ(1u, store->PendingCount());
}

TEST_F(SqliteKeyValueStoreTest, AFailedFlushKeepsEveryChangeForTheNextOne) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 1);
    ASSERT_TRUE(store->Flush());
    store->DeleteAll();
    store->SetInt("a", 2);
    store->SetString("c", "new");

    {
        // Another connection holds the write lock longer than the store waits for it.
        test::RawDb other(DbPath());
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(_log.Contains("they are kept for the next flush"));
        EXPECT_EQ(3u, store->PendingCount());
        EXPECT_EQ(2, store->GetInt("a", 0));
        // Nothing of the failed flush reached the file.
        EXPECT_EQ(1, other.QueryInt("SELECT value FROM prefs WHERE key = 'a'"));
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }

    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(0u, store->PendingCount());
    store.reset();
    store = Open();
    EXPECT_EQ(2, store->GetInt("a", 0));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ("new", store->GetString("c", ""));
}

TEST_F(SqliteKeyValueStoreTest, HostileKeysAndValuesAreStoredAsPlainData) {
    const std::vector<std::string> keys = {"",
                                           "'",
                                           "\"",
                                           "it's",
                                           "a;b",
                                           "'; DROP TABLE prefs; --",
                                           "\" OR 1=1 --",
                                           "key') ON CONFLICT DO NOTHING; --",
                                           "%_*?",
                                           "ключ",
                                           "鍵🔑",
                                           "line\nbreak\ttab",
                                           std::string("nul\0inside", 10),
                                           std::string("nul\0other", 9)};
    auto store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store->SetString(keys[i], keys[(i + 1) % keys.size()] + "'); DELETE FROM prefs; --");
    }
    ASSERT_TRUE(store->Flush());
    store.reset();

    store = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[(i + 1) % keys.size()] + "'); DELETE FROM prefs; --", store->GetString(keys[i], "?"))
            << "key #" << i;
    }
    store.reset();
    test::RawDb raw(DbPath());
    EXPECT_EQ(static_cast<long long>(keys.size()), raw.QueryInt("SELECT count(*) FROM prefs"));
}

TEST_F(SqliteKeyValueStoreTest, RowsItDidNotWriteAreIgnoredAndKept) {
    Open().reset();
    {
        test::RawDb raw(DbPath());
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('good', 0, 5), ('odd kind', 9, 1), "
                             "('too big', 0, 9999999999), ('text as int', 0, 'x')"));
    }
    auto store = Open();
    EXPECT_EQ(5, store->GetInt("good", 0));
    EXPECT_FALSE(store->HasKey("odd kind"));
    EXPECT_FALSE(store->HasKey("too big"));
    EXPECT_TRUE(_log.Contains("ignored 3 rows it could not read"));
    EXPECT_EQ(0, _log.Count(LogLevel::Error));
    store.reset();
    test::RawDb raw(DbPath());
    EXPECT_EQ(4, raw.QueryInt("SELECT count(*) FROM prefs"));
}

TEST_F(SqliteKeyValueStoreTest, AMissingFolderKeepsValuesInMemoryAndSaysSo) {
    SqliteKeyValueStore store(_folder.Path() / "missing");
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(_log.Contains("settings will not be saved this session"));
    store.SetInt("a", 1);
    EXPECT_EQ(1, store.GetInt("a", 0));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(1u, store.PendingCount());
    EXPECT_FALSE(std::filesystem::exists(_folder.Path() / "missing"));
}

// A file the store cannot use, made in the data folder before the store opens it.
struct BrokenFile {
    std::string Name;
    std::function<void(const std::filesystem::path& db)> Make;
    std::vector<std::string> MovedSuffixes; // sidecar files expected to move with it
};

class SqliteBrokenFileTest : public SqliteKeyValueStoreTest,
                             public ::testing::WithParamInterface<BrokenFile> {};

void MakeValidStoreWithData(const std::filesystem::path& db) {
    SqliteKeyValueStore store(db.parent_path());
    for (int i = 0; i < 200; ++i) {
        store.SetString("key" + std::to_string(i), std::string(500, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store.Flush());
}

const std::vector<BrokenFile> kBrokenFiles = {
    {"GarbageBytes",
     [](const std::filesystem::path& db) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) {
             bytes.push_back(static_cast<char>((i * 7919 + 13) & 0xff));
         }
         test::WriteFile(db, bytes);
     },
     {}},
    {"GarbageWithSidecars",
     [](const std::filesystem::path& db) {
         test::WriteFile(db, "not a database at all");
         test::WriteFile(db.string() + "-wal", "stale wal");
         test::WriteFile(db.string() + "-shm", "stale shm");
     },
     {"-wal", "-shm"}},
    {"TruncatedDatabase",
     [](const std::filesystem::path& db) {
         MakeValidStoreWithData(db);
         std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
     },
     {}},
    {"ForeignSchema",
     [](const std::filesystem::path& db) {
         test::RawDb raw(db);
         ASSERT_TRUE(
             raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)"));
     },
     {}},
    {"NewerSchemaVersion",
     [](const std::filesystem::path& db) {
         MakeValidStoreWithData(db);
         test::RawDb raw(db);
         ASSERT_TRUE(raw.Exec("PRAGMA user_version = 2"));
     },
     {}},
};

TEST_P(SqliteBrokenFileTest, IsMovedAsideUntouchedAndReplacedByAnEmptyStore) {
    GetParam().Make(DbPath());
    const std::string original = test::ReadFile(DbPath());
    ASSERT_FALSE(original.empty());
    _log.Clear();

    auto store = Open();
    ASSERT_TRUE(store->IsOpen());
    EXPECT_FALSE(store->HasKey("key0"));

    std::vector<std::string> moved;
    for (const std::string& name : _folder.Files()) {
        if (name.rfind("prefs.corrupt-", 0) == 0 && name.size() >= 7 &&
            name.compare(name.size() - 7, 7, ".sqlite") == 0) {
            moved.push_back(name);
        }
    }
    ASSERT_EQ(1u, moved.size()) << ::testing::PrintToString(_folder.Files());
    const std::filesystem::path movedPath = _folder.Path() / moved[0];
    EXPECT_TRUE(original == test::ReadFile(movedPath)) << "the player's file must be kept byte for byte";
    for (const std::string& suffix : GetParam().MovedSuffixes) {
        EXPECT_TRUE(std::filesystem::exists(movedPath.string() + suffix)) << suffix;
    }

    ASSERT_EQ(1, _log.Count(LogLevel::Error));
    EXPECT_TRUE(_log.Contains("\"" + DbPath().string() + "\""));
    EXPECT_TRUE(_log.Contains("moved it to \"" + movedPath.string() + "\""));

    // The new store is a real one: it saves and reopens without complaint.
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Flush());
    store.reset();
    _log.Clear();
    store = Open();
    EXPECT_EQ(1, store->GetInt("fresh", 0));
    EXPECT_EQ(0, _log.Count(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteBrokenFileTest, ::testing::ValuesIn(kBrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& caseInfo) {
                             return caseInfo.param.Name;
                         });

TEST_F(SqliteKeyValueStoreTest, ASecondBrokenFileGetsItsOwnName) {
    test::WriteFile(DbPath(), "broken once");
    Open().reset();
    test::WriteFile(DbPath(), "broken twice");
    Open().reset();
    std::vector<std::string> contents;
    for (const std::string& name : _folder.Files()) {
        if (name.rfind("prefs.corrupt-", 0) == 0) {
            contents.push_back(test::ReadFile(_folder.Path() / name));
        }
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ((std::vector<std::string>{"broken once", "broken twice"}), contents);
}

} // namespace
} // namespace wf
