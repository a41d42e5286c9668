// The SQLite store's own promises: what reaches the disk and when, failed saves that lose nothing,
// broken files moved aside instead of deleted, saves that cannot be used now left as they are, and
// keys that are never read as SQL.
#include "platform/store/SqliteKeyValueStore.h"

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "support/FaultyVfs.h"
#include "support/SaveSnapshot.h"

#include <functional>
#include <memory>

namespace wf {
namespace {

// The members are destroyed after the test body's locals, so a store still open when the body ends
// logs its closing into a live _log and closes while its folder is still there.
class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    // Where a store opened on the test's folder keeps its file. Tests use it to read or change
    // that file directly, around the store.
    std::filesystem::path DbPath() const { return _folder.Path() / SqliteKeyValueStore::FileName; }
    // Returns a pointer so a test can close the store with reset() and open another in the same
    // variable. Reset before assigning: in store = Open() the new store is built before the old
    // one is destroyed, so both would have the file open at once.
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
    // Checked without waiting for the write: changes stop counting as pending as soon as a flush
    // has taken them over.
    EXPECT_EQ(0u, store->PendingCount());

    store->SetInt("unsaved", 2);
    store->SetString("replaced", "new");
    store->DeleteKey("saved");
    // One new key, one overwritten and one deleted make three: a deletion counts as a change like
    // a write does.
    EXPECT_EQ(3u, store->PendingCount());
    // Closing does not flush for the caller. The destructor reports the count it drops, which the
    // next line finds in the log.
    store.reset();
    EXPECT_TRUE(_log.Contains("with 3 unsaved changes; they are dropped"));

    store = Open();
    EXPECT_EQ(1, store->GetInt("saved", 0));
    EXPECT_EQ("old", store->GetString("replaced", ""));
    EXPECT_FALSE(store->HasKey("unsaved"));

    // The store is closed with the deletion still pending, so the reopened one must show the row
    // from the first flush.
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
    // The new value is compared with the one already held, in kind as well as number, so a game
    // that sets the same values again and again gives the next flush nothing to do.
    EXPECT_EQ(0u, store->PendingCount());
    store->SetFloat("level", 4.0f); // same number, other kind: a real change
    EXPECT_EQ(1u, store->PendingCount());
}

TEST_F(SqliteKeyValueStoreTest, AFailedFlushKeepsEveryChangeForTheNextOne) {
    auto store = Open();
    store->SetInt("a", 1);
    store->SetInt("b", 1);
    ASSERT_TRUE(store->Flush());
    ASSERT_TRUE(store->WaitForWrites()) << "written before another connection takes the lock";
    // After this and the two writes below, the changes against the file are a (1 becomes 2), b
    // (deleted) and c (new). These are the three counted after the failed flush.
    store->DeleteAll();
    store->SetInt("a", 2);
    store->SetString("c", "new");

    {
        // Another connection holds the write lock longer than the store waits for it.
        test::RawDb other(DbPath());
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for a first write and
        // leave the store free to save.
        ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
        // The result is not checked here: the lock is met while writing, so the failure is
        // asserted on WaitForWrites.
        store->Flush();
        EXPECT_FALSE(store->WaitForWrites());
        EXPECT_TRUE(_log.Contains("they are kept for the next flush"));
        // The failed write hands its changes back, so the count returns to three, and reads still
        // give the newest value from memory.
        EXPECT_EQ(3u, store->PendingCount());
        EXPECT_EQ(2, store->GetInt("a", 0));
        // Nothing of the failed flush reached the file.
        EXPECT_EQ(1, other.QueryInt("SELECT value FROM prefs WHERE key = 'a'"));
        // Frees the write lock, without which the next flush would fail like the one before.
        ASSERT_TRUE(other.Exec("ROLLBACK"));
    }
    // Written after the failed flush: newer than what it held, so this is what the next one saves.
    store->SetString("c", "newer");

    // This flush carries both what came back from the failed one (a and the deletion of b) and the
    // later value of c. Were the returned changes put over newer ones, c would read "new" after
    // the reopening.
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->WaitForWrites());
    EXPECT_EQ(0u, store->PendingCount());
    {
        test::RawDb other(DbPath());
        EXPECT_EQ(2, other.QueryInt("SELECT value FROM prefs WHERE key = 'a'")) << "written once waited for";
    }
    // The reopening shows that the deletion of b, queued before the failure, also reached the
    // file.
    store.reset();
    store = Open();
    EXPECT_EQ(2, store->GetInt("a", 0));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ("newer", store->GetString("c", ""));
}

TEST_F(SqliteKeyValueStoreTest, ClosingWaitsForTheLastFlushAndCountsItDroppedWhenItFails) {
    auto store = Open();
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    // There is no WaitForWrites before this on purpose: the destructor itself has to finish the
    // queued write.
    store.reset();
    EXPECT_FALSE(_log.Contains("unsaved")) << "a flushed change is written before the store closes";
    EXPECT_EQ(1, Open()->GetInt("a", 0));

    store = Open();
    store->SetInt("a", 2);
    store->SetInt("b", 2);
    test::RawDb other(DbPath());
    // Held until after the store is gone, so the write queued by the last flush cannot get
    // through.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    // True only means that the flush was accepted. The write fails later, while the store closes,
    // and nobody is left to retry it.
    ASSERT_TRUE(store->Flush());
    store.reset();
    // Both changes had left the pending count at the flush, yet they must be counted as lost once
    // their write fails.
    EXPECT_TRUE(_log.Contains("with 2 unsaved changes; they are dropped"));
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_EQ(1, Open()->GetInt("a", 0));
}

TEST_F(SqliteKeyValueStoreTest, HostileKeysAndValuesAreStoredAsPlainData) {
    // The last two keys are built with explicit lengths (3 + 1 + 6 = 10 and 3 + 1 + 5 = 9) because
    // a plain literal would end at the nul. Both start with "nul", so code that stops at the nul
    // byte would merge them into one key.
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
        // Each value starts with the next key in the list, the last one wrapping round to the
        // first, so the same awkward text is tried as a value too. Because the values differ, a
        // mix-up between two keys shows.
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
    // One row per key: no two keys were merged, none was dropped, and the table itself outlived
    // the SQL in them.
    EXPECT_EQ(static_cast<long long>(keys.size()), raw.QueryInt("SELECT count(*) FROM prefs"));
}

TEST_F(SqliteKeyValueStoreTest, ARowItCouldNotReadIsOfferedForACopyUntilItsKeyIsWritten) {
    // Opening and closing once creates the file with its prefs table, so the raw connection has
    // something to insert into.
    Open().reset();
    {
        test::RawDb raw(DbPath());
        // The columns are key, kind and value. Kind 2 goes with text and kind 0 with integers, so
        // these rows either hold a value that does not fit their kind or have a kind, 9, that the
        // store does not know. Only 'good' is readable.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('blob', 2, X'00FF7B'), ('odd kind', 9, 'text'), "
                             "('int as text', 2, 41), ('null int', 0, NULL), ('rewritten', 2, X'01'), "
                             "('deleted', 2, X'02'), ('good', 2, 'fine')"));
    }
    auto store = Open();
    // The length is explicit because the first byte is a nul; 7B in the inserted blob is the
    // character '{'.
    EXPECT_EQ(std::string("\0\xFF{", 3), store->CopyOf("blob"));
    EXPECT_EQ("text", store->CopyOf("odd kind"));
    EXPECT_EQ("41", store->CopyOf("int as text"));
    // A row holding NULL gives an empty copy, while a key with no row gives no copy at all.
    // Callers can tell the two apart.
    EXPECT_EQ("", store->CopyOf("null int"));
    EXPECT_EQ("fine", store->CopyOf("good"));
    EXPECT_EQ(std::nullopt, store->CopyOf("absent"));
    // A row that can be copied but not read does not count as a key.
    EXPECT_FALSE(store->HasKey("blob"));

    // Writing or deleting the key replaces the row; the others stay as they were.
    store->SetString("rewritten", "new");
    // HasKey is false for such a row, yet deleting it must still be recorded as a change, or the
    // row would be back after the reopening below.
    store->DeleteKey("deleted");
    EXPECT_EQ("new", store->CopyOf("rewritten"));
    EXPECT_EQ(std::nullopt, store->CopyOf("deleted"));
    ASSERT_TRUE(store->Flush());
    store.reset(); // written before the next opening reads the file
    store = Open();
    EXPECT_EQ(std::string("\0\xFF{", 3), store->CopyOf("blob"));
    EXPECT_EQ("new", store->GetString("rewritten", ""));
    EXPECT_EQ(std::nullopt, store->CopyOf("deleted"));

    // Clears the unreadable rows along with the readable ones, and does so in memory at once,
    // before any flush.
    store->DeleteAll();
    EXPECT_EQ(std::nullopt, store->CopyOf("blob"));
}

TEST_F(SqliteKeyValueStoreTest, RowsItDidNotWriteAreIgnoredAndKept) {
    Open().reset();
    {
        test::RawDb raw(DbPath());
        // 9999999999 is above 2147483647, the largest value a 32-bit integer holds, so it must be
        // ignored rather than cut down to some other number.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('good', 0, 5), ('odd kind', 9, 1), "
                             "('too big', 0, 9999999999), ('text as int', 0, 'x')"));
    }
    auto store = Open();
    EXPECT_EQ(5, store->GetInt("good", 0));
    EXPECT_FALSE(store->HasKey("odd kind"));
    EXPECT_FALSE(store->HasKey("too big"));
    // The three are the unknown kind, the number out of range and the text stored as an integer.
    // They are reported below error level, since the rest of the save is usable.
    EXPECT_TRUE(_log.Contains("ignored 3 rows it could not read"));
    EXPECT_EQ(0, _log.Count(LogLevel::Error));
    store.reset();
    test::RawDb raw(DbPath());
    // All four inserted rows are still in the file: opening and closing leaves the ignored ones
    // where they are.
    EXPECT_EQ(4, raw.QueryInt("SELECT count(*) FROM prefs"));
}

TEST_F(SqliteKeyValueStoreTest, AStoreThatCannotOpenSaysOnceWhatIsAtStakeAndKeepsValuesInMemory) {
    // Nothing creates this folder, so the store's file cannot be opened; the last check makes sure
    // the store did not create it either.
    const std::filesystem::path folder = _folder.Path() / "missing";
    SqliteKeyValueStore store(folder);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_NE(store.OpenError().find(Quoted(folder / SqliteKeyValueStore::FileName)), std::string::npos)
        << store.OpenError();
    EXPECT_NE(store.OpenError().find("all the progress"), std::string::npos) << store.OpenError();
    // A store that is not open still takes and returns values, so a game can go on running. The
    // change stays pending through every refused flush.
    store.SetInt("a", 1);
    EXPECT_EQ(1, store.GetInt("a", 0));
    for (int autosave = 0; autosave < 3; ++autosave) {
        EXPECT_FALSE(store.Flush());
    }
    EXPECT_EQ(1u, store.PendingCount());
    EXPECT_EQ(1, _log.Count(LogLevel::Error)) << "said once at opening, not again at every flush";
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The file at the store's path is checked before every commit: one deleted, or another put in its
// place, is never written (a stranger's file stays as it is); the whole progress goes to a fresh
// file beside it, which a reopening reads back whole.
TEST_F(SqliteKeyValueStoreTest, AStoreFileDeletedOrReplacedWhilePlayingIsLeftAndTheProgressSavedBesideIt) {
    // One way for the file to vanish from under an open store: change does it, and cause is the
    // text the log must then give.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& db)> change;
        const char* cause;
    };
    const Case cases[] = {
        {"deleted", [](const std::filesystem::path& db) { std::filesystem::remove(db); },
         "the file was deleted while the game ran"},
        {"replaced",
         [](const std::filesystem::path& db) {
             // A store's file name is fixed, so the stranger's file has to be made in a folder of
             // its own and then moved into place.
             const std::filesystem::path elsewhere = db.parent_path() / "elsewhere";
             std::filesystem::create_directories(elsewhere);
             {
                 // The inner braces close this store before the rename, so its flush is written
                 // and no connection has the file open when it moves.
                 SqliteKeyValueStore stranger(elsewhere);
                 stranger.SetString("owner", "a stranger");
                 ASSERT_TRUE(stranger.Flush());
             }
             // Renaming over the path puts a different file there, while the open store's
             // connection still belongs to the old one. The name alone does not show the change.
             std::filesystem::rename(elsewhere / SqliteKeyValueStore::FileName, db);
         },
         "another file was put in its place while the game ran"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's folder serves both cases, so the second starts by clearing what the first
        // left. The log carries over, but the two causes differ and cannot be mistaken for each
        // other.
        std::filesystem::remove_all(_folder.Path());
        std::filesystem::create_directories(_folder.Path());
        auto store = Open();
        store->SetInt("level", 3);
        store->SetString("record", "before");
        ASSERT_TRUE(store->Flush());
        ASSERT_TRUE(store->WaitForWrites());

        c.change(DbPath());
        // False after the deletion and true after the replacement. The store must neither bring a
        // file back at the old path nor remove the one it finds there.
        const bool strangerThere = std::filesystem::exists(DbPath());
        // Noticed at the next flush, even one with nothing new to save: the progress is all at stake.
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(_log.Contains(c.cause));
        store->SetString("record", "after");
        // Read after the refused flush, which is what moves the store to its new file.
        const std::filesystem::path fresh = store->FilePath();
        EXPECT_NE(fresh, DbPath());
        EXPECT_EQ(fresh.parent_path(), _folder.Path());
        EXPECT_EQ(fresh.filename().string().rfind("prefs.kept-", 0), 0u) << fresh;
        EXPECT_TRUE(_log.Contains("the progress is saved to " + Quoted(fresh)));
        // "level" has not changed since the first save, but the new file starts without it, so
        // this flush must write everything and not just the changed "record".
        EXPECT_TRUE(store->Flush());
        EXPECT_TRUE(store->WaitForWrites());
        store.reset();

        // Same as before the flushes: all later saves went to the new file.
        EXPECT_EQ(std::filesystem::exists(DbPath()), strangerThere);
        {
            // Whatever is at the path opens as itself: a stranger's file with nothing of ours read
            // into it, or, where the file was deleted, a new store (no log of ours left beside it).
            SqliteKeyValueStore theirs(_folder.Path());
            ASSERT_TRUE(theirs.IsOpen()) << theirs.OpenError();
            EXPECT_EQ(theirs.GetString("owner", ""), strangerThere ? "a stranger" : "");
            EXPECT_FALSE(theirs.HasKey("level"));
        }
        // The fresh file holds everything, what was saved before the change included.
        const std::filesystem::path check = _folder.Path() / "check";
        std::filesystem::create_directories(check);
        // Copied under the name a store looks for, into a folder of its own. Only the main file is
        // taken, which relies on the closed store having left nothing behind in a log beside it.
        std::filesystem::copy_file(fresh, check / SqliteKeyValueStore::FileName);
        const SqliteKeyValueStore kept(check);
        EXPECT_EQ(kept.GetInt("level", 0), 3);
        EXPECT_EQ(kept.GetString("record", ""), "after");
    }
}

TEST_F(SqliteKeyValueStoreTest, AFlushOnAFullDiskSaysSoOnceAndSavesOnceThereIsRoom) {
    // Declared before the store so that it is in place when the store opens and outlives it.
    test::FaultyVfs vfs;
    auto store = Open();
    ASSERT_TRUE(store->IsOpen());
    store->SetInt("money", 10);
    EXPECT_EQ(store->SaveFailure(), "");
    // Armed only after the opening, which would itself fail on a full disk.
    vfs.Arm(test::FaultyVfs::Fault::DiskFull);
    for (int autosave = 0; autosave < 3; ++autosave) {
        // The values are 11, 12 and 13, all for one key, so the pending count stays at 1 and the
        // final reading must be 13.
        store->SetInt("money", 11 + autosave);
        store->Flush();
        EXPECT_FALSE(store->WaitForWrites());
        EXPECT_EQ(1u, store->PendingCount());
    }
    // Three saves failed but one error was logged: a repeat of the same failure is not reported
    // again.
    EXPECT_EQ(1, _log.Count(LogLevel::Error));
    EXPECT_TRUE(_log.Contains("database or disk is full"));
    // What the game shows and says at quit while saves fail.
    EXPECT_NE(store->SaveFailure().find("database or disk is full"), std::string::npos)
        << store->SaveFailure();
    EXPECT_EQ(store->UnsavedKeys(), std::vector<std::string>{"money"});
    vfs.Arm(test::FaultyVfs::Fault::None);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->WaitForWrites());
    // Recovery is logged as well, and it clears both the failure text and the list of unsaved
    // keys.
    EXPECT_TRUE(_log.Contains("again"));
    EXPECT_EQ(store->SaveFailure(), "");
    EXPECT_TRUE(store->UnsavedKeys().empty());
    store.reset();
    EXPECT_EQ(13, Open()->GetInt("money", 0));
}

// A file the store cannot use, made in the data folder before the store opens it.
struct BrokenFile {
    std::string Name;
    // Gets the full path of the database. The folder exists already, and the file must be closed
    // again on return, since the test then reads its bytes.
    std::function<void(const std::filesystem::path& db)> Make;
    std::vector<std::string> MovedSuffixes; // sidecar files expected to move with it
};

class SqliteBrokenFileTest : public SqliteKeyValueStoreTest,
                             public ::testing::WithParamInterface<BrokenFile> {};

// 200 values of 500 bytes make about 100,000 bytes, enough to fill many database pages. The flush
// needs no wait: the local store finishes its writes when it closes at the end of the function.
void MakeValidStoreWithData(const std::filesystem::path& db) {
    SqliteKeyValueStore store(db.parent_path());
    for (int i = 0; i < 200; ++i) {
        // The letter follows the key number, so key0 holds 500 times 'a', which the tests for
        // unusable saves read back.
        store.SetString("key" + std::to_string(i), std::string(500, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store.Flush());
}

const std::vector<BrokenFile> BrokenFiles = {
    {"GarbageBytes",
     [](const std::filesystem::path& db) {
         std::string bytes;
         for (int i = 0; i < 8192; ++i) {
             // A fixed formula instead of random bytes, so a failure repeats exactly. It starts
             // with 13 and 252, which is not how a SQLite file begins.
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
         // The header survives but half of the pages it counts are gone, so the damage is of
         // another sort than plain garbage.
         std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2);
     },
     {}},
    {"ForeignSchema",
     [](const std::filesystem::path& db) {
         // A sound database as far as SQLite can tell, but without the store's own table: being
         // readable is not enough to be taken as a save.
         test::RawDb raw(db);
         ASSERT_TRUE(
             raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)"));
     },
     {}},
};

TEST_P(SqliteBrokenFileTest, IsMovedAsideUntouchedAndReplacedByAnEmptyStore) {
    GetParam().Make(DbPath());
    // Taken before the store opens, as the reference for the byte comparison below.
    const std::string original = test::ReadFile(DbPath());
    ASSERT_FALSE(original.empty());
    // Some makers open a store of their own; what that logs must not count among the errors
    // asserted later.
    _log.Clear();

    auto store = Open();
    ASSERT_TRUE(store->IsOpen());
    // Matters for the truncated file, which was made with a key0: nothing may be carried over from
    // a damaged save.
    EXPECT_FALSE(store->HasKey("key0"));

    std::vector<std::string> moved;
    for (const std::string& name : _folder.Files()) {
        // The ending is checked too, because moved sidecars share the prefix but end in "-wal" or
        // "-shm". Without it the garbage with sidecars would count as three files.
        if (name.rfind("prefs.corrupt-", 0) == 0 && name.size() >= 7 &&
            name.compare(name.size() - 7, 7, ".sqlite") == 0) {
            moved.push_back(name);
        }
    }
    ASSERT_EQ(1u, moved.size()) << ::testing::PrintToString(_folder.Files());
    const std::filesystem::path movedPath = _folder.Path() / moved[0];
    // Compared inside EXPECT_TRUE so that a mismatch prints this message and not two binary files.
    EXPECT_TRUE(original == test::ReadFile(movedPath)) << "the player's file must be kept byte for byte";
    for (const std::string& suffix : GetParam().MovedSuffixes) {
        // A sidecar's name is the database's full name plus a suffix, so it must follow the
        // database's new name for SQLite to find the two together.
        EXPECT_TRUE(std::filesystem::exists(movedPath.string() + suffix)) << suffix;
    }

    ASSERT_EQ(1, _log.Count(LogLevel::Error));
    EXPECT_TRUE(_log.Contains("\"" + DbPath().string() + "\""));
    EXPECT_TRUE(_log.Contains("moved it to \"" + movedPath.string() + "\""));

    // The new store is a real one: it saves and reopens without complaint.
    store->SetInt("fresh", 1);
    ASSERT_TRUE(store->Flush());
    store.reset();
    // Drops the expected error about the move, so the last check sees only what the reopening
    // logs.
    _log.Clear();
    store = Open();
    EXPECT_EQ(1, store->GetInt("fresh", 0));
    EXPECT_EQ(0, _log.Count(LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteBrokenFileTest, ::testing::ValuesIn(BrokenFiles),
                         [](const ::testing::TestParamInfo<BrokenFile>& caseInfo) {
                             // GoogleTest makes this part of the test's name, so it has to be
                             // unique and contain no spaces or punctuation.
                             return caseInfo.param.Name;
                         });

// A healthy save that cannot be used now, or damage SQLite did not report: the store must not open,
// must say why, and must leave every file of the save as it was.
struct UnusableSave {
    std::string Name;
    // Makes the save below the test's folder; returns the folder to open.
    std::function<std::filesystem::path(const std::filesystem::path& testFolder)> Make;
    // Armed after Make has run, so the save itself is written without it. None means that the
    // cause lies in the files or their path.
    test::FaultyVfs::Fault Fault;
    std::string Cause; // in the message
};

class SqliteUnusableSaveTest : public SqliteKeyValueStoreTest,
                               public ::testing::WithParamInterface<UnusableSave> {};

// Returns the folder it was given, so it fits UnusableSave::Make and can stand in the table
// directly.
std::filesystem::path HealthySave(const std::filesystem::path& testFolder) {
    MakeValidStoreWithData(testFolder / SqliteKeyValueStore::FileName);
    return testFolder;
}

// A healthy save that the statement then changes behind the store's back.
std::function<std::filesystem::path(const std::filesystem::path&)> HealthySaveThen(std::string sql) {
    // The statement is captured by value because the returned function runs long after this call
    // has ended.
    return [sql](const std::filesystem::path& testFolder) {
        // The store is closed again when this returns. The raw connection needs that for the
        // journal mode case, as SQLite leaves write-ahead logging only when no other connection
        // has the file open.
        HealthySave(testFolder);
        test::RawDb raw(testFolder / SqliteKeyValueStore::FileName);
        // ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(raw.Exec(sql)) << raw.LastError();
        return testFolder;
    };
}

// A rollback journal of a transaction on a database of that many pages, with one page record.
std::string Journal(std::uint32_t pagesBefore) {
    std::string header = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7',
                          0,      0,      0,      1,      0,      0,      0,      0};
    // Appends the page count with its highest byte first, as the journal format wants it: 3
    // becomes 0, 0, 0, 3.
    for (int shift = 24; shift >= 0; shift -= 8) {
        header.push_back(static_cast<char>((pagesBefore >> shift) & 0xff));
    }
    header += std::string("\0\0\x02\0\0\0\x10\0", 8); // 512-byte sectors, 4096-byte pages
    // The header takes up a whole sector, so the page record starts at byte 512.
    header.resize(512, '\0');
    // One record is a page number (4 bytes), the page (4096) and a checksum (4). With the header
    // that makes 512 + 4104 = 4616 bytes, the size the error message is expected to name.
    return header + std::string(4 + 4096 + 4, 'p');
}

// An empty database with a log beside it.
std::filesystem::path EmptyBeside(const std::filesystem::path& testFolder, const char* suffix,
                                  const std::string& log) {
    const std::filesystem::path db = testFolder / SqliteKeyValueStore::FileName;
    test::WriteFile(db, "");
    // The suffix is added to the whole file name, extension included, which is where SQLite looks
    // for its logs.
    test::WriteFile(db.string() + suffix, log);
    return testFolder;
}

const std::vector<UnusableSave> UnusableSaves = {
    {"ReadError", HealthySave, test::FaultyVfs::Fault::ReadFails, "disk I/O error"},
    {"CannotOpen", HealthySave, test::FaultyVfs::Fault::OpenFails, "unable to open database file"},
    {"WriteProtected", HealthySave, test::FaultyVfs::Fault::OpensReadOnly, "write-protected"},
    {"SharedMemoryCannotGrow", HealthySave, test::FaultyVfs::Fault::ShmFails, "disk I/O error"},
    // One written before the store used a write-ahead log: the switch to it is the first write.
    {"DiskFullSwitchingToTheWal", HealthySaveThen("PRAGMA journal_mode=DELETE"),
     test::FaultyVfs::Fault::DiskFull, "database or disk is full"},
    {"PathTooLong",
     [](const std::filesystem::path& testFolder) {
         // The save is made under a short path and then moved, since no store could write it at
         // the final one.
         std::filesystem::create_directories(testFolder / "short");
         HealthySave(testFolder / "short");
         std::filesystem::path deep = testFolder;
         for (char c : {'a', 'b', 'c'}) {
             // Three names of 200 characters pass the path limit together, while each stays within
             // the 255 bytes file systems commonly allow for one name.
             deep /= std::string(200, c);
         }
         // Creates just the parents; the last folder comes into being through the rename.
         std::filesystem::create_directories(deep.parent_path());
         std::filesystem::rename(testFolder / "short", deep);
         return deep;
     },
     test::FaultyVfs::Fault::None, "SQLite opens paths of at most"},
    {"WrittenByANewerVersion", HealthySaveThen("PRAGMA user_version = 2"), test::FaultyVfs::Fault::None,
     "written by a newer version of Wayfare"},
    // A file format SQLite may read but not write (header byte 18, its write version, above 2): the
    // store would open and every save would fail.
    {"ANewerSqliteFileFormat",
     [](const std::filesystem::path& testFolder) {
         HealthySave(testFolder);
         // Opened for reading and writing so that the rest of the file stays; opening for output
         // alone would empty it.
         std::fstream file(testFolder / SqliteKeyValueStore::FileName,
                           std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(18);
         file.put('\x04');
         return testFolder;
     },
     test::FaultyVfs::Fault::None, "a newer SQLite file format (write version 4)"},
    {"EmptyFileBesideAWal",
     [](const std::filesystem::path& f) { return EmptyBeside(f, "-wal", std::string(4096, 'w')); },
     test::FaultyVfs::Fault::None, "-wal\" beside it holds 4096 bytes"},
    {"EmptyFileBesideAJournalOfItsPages",
     [](const std::filesystem::path& f) { return EmptyBeside(f, "-journal", Journal(3)); },
     test::FaultyVfs::Fault::None, "-journal\" beside it holds 4616 bytes"},
};

TEST_P(SqliteUnusableSaveTest, LeavesTheSaveAsItIsAndSaysWhyOnce) {
    // Stands unarmed while the save is made, and outlives the stores opened through it.
    test::FaultyVfs vfs;
    const std::filesystem::path folder = GetParam().Make(_folder.Path());
    const test::SaveSnapshot before(folder);
    _log.Clear();

    vfs.Arm(GetParam().Fault);
    auto store = std::make_unique<SqliteKeyValueStore>(folder);
    EXPECT_FALSE(store->IsOpen());
    const std::string& error = store->OpenError();
    EXPECT_NE(error.find(Quoted(folder / SqliteKeyValueStore::FileName)), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().Cause), std::string::npos) << error;
    EXPECT_NE(error.find("all the progress"), std::string::npos) << error;
    // Held in memory only. It uses a key of the save on purpose: if it reached the file, the
    // snapshot and the final reading of key0 would both show it.
    store->SetInt("key0", 1);
    EXPECT_FALSE(store->Flush());
    // Covers the opening and the refused flush together, so the flush must not repeat the
    // complaint.
    EXPECT_EQ(1, _log.Count(LogLevel::Error));
    store.reset();

    // Disarmed before the second snapshot, so that reading the files cannot run into the fault.
    vfs.Arm(test::FaultyVfs::Fault::None);
    EXPECT_EQ("", before.Differences(test::SaveSnapshot(folder)))
        << "nothing of the save may be moved, changed or deleted";
    // In the cases without a fault the cause is still there, so opening the save again would be
    // refused again.
    if (GetParam().Fault != test::FaultyVfs::Fault::None) {
        // The fault passed: the save opens with everything in it.
        store = std::make_unique<SqliteKeyValueStore>(folder);
        ASSERT_TRUE(store->IsOpen()) << store->OpenError();
        EXPECT_EQ(std::string(500, 'a'), store->GetString("key0", ""));
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, SqliteUnusableSaveTest, ::testing::ValuesIn(UnusableSaves),
                         [](const ::testing::TestParamInfo<UnusableSave>& caseInfo) {
                             return caseInfo.param.Name;
                         });

TEST_F(SqliteKeyValueStoreTest, AnEmptyFileWithNothingOfItBesideItIsANewStore) {
    struct Case {
        const char* Name;
        // Null writes no log at all, which is a different case from a log that exists but is
        // empty.
        const char* Suffix; // of a log beside it, null for none
        std::string Log;
    };
    const Case cases[] = {
        {"alone", nullptr, ""},
        {"beside an empty log", "-wal", ""},
        // What a kill in the very first start leaves: the journal of a database that had no pages.
        {"beside the journal of an empty database", "-journal", Journal(0)},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so no file or log of the case before lies beside the
        // empty database.
        test::TempFolder folder;
        const std::filesystem::path db = folder.Path() / SqliteKeyValueStore::FileName;
        test::WriteFile(db, "");
        if (c.Suffix) {
            test::WriteFile(db.string() + c.Suffix, c.Log);
        }
        _log.Clear();
        auto store = std::make_unique<SqliteKeyValueStore>(folder.Path());
        ASSERT_TRUE(store->IsOpen()) << c.Name << ": " << store->OpenError();
        store->SetInt("fresh", 1);
        EXPECT_TRUE(store->Flush()) << c.Name;
        EXPECT_EQ(0, _log.Count(LogLevel::Error)) << c.Name;
    }
}

TEST_F(SqliteKeyValueStoreTest, ASecondBrokenFileGetsItsOwnName) {
    test::WriteFile(DbPath(), "broken once");
    // Moves the broken file aside and leaves a new store at the path, closed again, so the next
    // write replaces a file that no store has open.
    Open().reset();
    test::WriteFile(DbPath(), "broken twice");
    Open().reset();
    std::vector<std::string> contents;
    for (const std::string& name : _folder.Files()) {
        if (name.rfind("prefs.corrupt-", 0) == 0) {
            contents.push_back(test::ReadFile(_folder.Path() / name));
        }
    }
    // The folder may list the two files in either order, so they are sorted before the comparison.
    std::sort(contents.begin(), contents.end());
    // Finding both texts shows that the second file moved aside did not overwrite the first.
    EXPECT_EQ((std::vector<std::string>{"broken once", "broken twice"}), contents);
}

} // namespace
} // namespace wf
