// The device's preference store: a KeyValueStore kept in one SQLite file in the player's data folder.
//
// Owns the database connection, a working copy of every value and the writer that commits. Writes go
// to the working copy and are remembered as pending; Flush copies the pending changes out and hands
// them to the writer, which commits each flush in one transaction (WAL journal, synchronous=FULL) on
// its own thread (inline where there are none, or where SQLite was built without locks), in the
// order they were made: the frame never waits for the disk, and a crash or power cut at any moment
// leaves either the state of the previous flush or the new one. Reads keep seeing the working copy.
// A flush that fails comes back pending (older than anything written since) and goes again with the
// next one. Only the writer touches the connection once the store is open. Keys and values only ever
// reach SQLite as bound parameters.
// A row that is not ours to read (a blob, a kind it does not know, a value of another kind than
// its row says) is left in the file untouched and unseen by the reads, but CopyOf gives its bytes,
// so whoever owns the key can keep them before it writes the key over.
//
// On opening, a file that SQLite reports as not a database or malformed, that fails its integrity
// check or whose schema is not ours is damage: it is renamed aside (with its -wal and -shm files)
// under a UTC timestamp, reported as an error, and an empty store takes its place; the player's
// file is never deleted. Anything else that keeps the file from being used (a full disk, an I/O
// error, a file that cannot be opened or is write-protected, a path too long, a file written by a
// newer version of the game, an empty file beside a log that holds data) leaves every file as it
// is: the store does not open, says once why in OpenError, and keeps values in memory only; its
// owner stops the game rather than play progress that cannot be saved. A flush that fails the same
// way as the one before logs nothing new; every line is logged on the thread that uses the store.
// Before each commit the writer checks that the file at the path is still the one it opened (its
// device and inode; Flush checks too when it has nothing to commit): one deleted or replaced while the game
// runs is not written to (a stranger's file is never written over); the store says so and saves the whole
// working copy to a fresh file beside it, "<name>.kept-<UTC stamp>.sqlite", from then on. Its own -wal and
// -shm, which SQLite leaves behind when the file it opened has moved, are renamed to "<name>.left-<UTC
// stamp>.sqlite- wal" and "-shm", so they are never read as the sidecars of whatever file is at the path.
#pragma once

#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/StoreWriter.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace wf {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    // Name of the database file inside the data folder.
    static constexpr std::string_view FileName = "prefs.sqlite";

    // Opens (or creates) FileName in the folder, which must exist, and loads every value.
    explicit SqliteKeyValueStore(const std::filesystem::path& folder);
    // Waits for every flush to be committed, then closes the database; changes never flushed (or whose
    // flush failed) are not saved, and a warning says how many were dropped.
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    void SetInt(std::string_view key, int32_t value) override;
    int32_t GetInt(std::string_view key, int32_t def) const override;
    void SetFloat(std::string_view key, float value) override;
    float GetFloat(std::string_view key, float def) const override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view def) const override;
    bool HasKey(std::string_view key) const override;
    // Also gives the bytes of a row it could not read, until the key is written or deleted.
    std::optional<std::string> CopyOf(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Hands every pending change to the writer, to be committed in one transaction after the flushes
    // before it. False (and logged) when the store is not open, or when a flush before failed: its
    // changes were pending again and go with this one.
    bool Flush() override;
    // Waits until every flush so far is committed or has failed; false (and logged) when one failed,
    // its changes then pending again for the next Flush.
    bool WaitForWrites() override;

    // Full path of the database file.
    const std::filesystem::path& FilePath() const { return _path; }
    // False when no database could be opened: values then live in memory only.
    bool IsOpen() const { return _db != nullptr; }
    // Why the save cannot be used, naming the file, the cause and what is at stake; empty when open.
    std::string OpenError() const override { return _openError; }
    // The cause of the last failed flush until one lands again (the open error while it is closed).
    std::string SaveFailure() override;
    std::vector<std::string> UnsavedKeys() const override;
    std::string Where() const override;
    // Where a damaged file found at opening was moved; empty when none was.
    const std::filesystem::path& MovedAsideTo() const { return _movedAsideTo; }
    // Number of keys changed and not handed to a flush (a pending delete-all counts as one); the keys of
    // a failed flush count again once the store has heard of it, in Flush or WaitForWrites.
    std::size_t PendingCount() const { return _dirty.size() + (_deleteAllPending ? 1 : 0); }

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    // Damaged: moved aside for a new store. Unavailable: left as it is, and the store does not open.
    enum class OpenOutcome { Opened, Damaged, Unavailable };

    void Open();
    void StartWriter();
    // What keeps the file from being opened at all, found before SQLite touches it; empty when nothing.
    std::string CauseBeforeOpening() const;
    OpenOutcome TryOpen(std::string& reason);
    // Leaves the store closed for the run and says why, once.
    void Refuse(const std::string& cause);
    // False (and refused) when a file could not be moved.
    bool MoveAside(const std::string& reason);
    void ReportFlushFailure(const std::string& error);
    // On the writer: why the file at the path is no longer the one opened, or empty.
    std::string StrangerCause() const;
    // Leaves the file that is no longer ours and saves everything to a fresh file beside it.
    void SaveBesideTheStranger(const std::string& cause);
    // Takes back what the writer could not commit; false (and logged) when a flush failed.
    bool TakeReturned();
    bool LoadValues(std::string& reason);
    // On the writer: one transaction, rolled back when any of it fails.
    bool Commit(const StoreChanges& changes, std::string& error);
    bool WriteChanges(const StoreChanges& changes, std::string& error);
    void Close();
    void MarkDirty(std::string_view key);
    void Store(std::string_view key, StoreValue value);

    std::filesystem::path _path;
    std::filesystem::path _movedAsideTo;
    MemoryKeyValueStore _values;
    std::map<std::string, std::string, std::less<>> _unreadable; // the bytes of rows it could not read
    std::set<std::string, std::less<>> _dirty;
    bool _deleteAllPending = false;
    std::string _openError;
    std::string _lastFlushFailure; // the error of the failed flush before, empty after a success
    // The file opened, as the system knows it; set before the writer starts.
    std::uint64_t _device = 0;
    std::uint64_t _inode = 0;
    // The inodes of its -wal and -shm, so they can be told from a stranger's sidecars.
    std::uint64_t _walInode = 0;
    std::uint64_t _shmInode = 0;
    std::atomic<bool> _stranger{false}; // set by the writer when the file is no longer the one opened

    // Statements are declared after the connection so they are finalised before it closes.
    std::unique_ptr<sqlite3, DbCloser> _db;
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    // Last: it stops (committing what is queued) before the connection closes.
    std::unique_ptr<StoreWriter> _writer;
};

} // namespace wf
