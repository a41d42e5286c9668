#include "platform/store/SqliteKeyValueStore.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <type_traits>
#include <utility>

namespace wf {

namespace {

// The one table. Its text is compared with what an existing file holds, so a file made by anything
// else (or a future version of the game) is never written into.
constexpr const char* CreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr int SchemaVersion = 1;

// A flush that finds the file locked waits this long before giving up (and keeping its changes).
constexpr int BusyTimeoutMs = 250;

// The kind column: which alternative of StoreValue the row holds.
enum Kind : int { KindInt = 0, KindFloat = 1, KindText = 2 };
static_assert(std::is_same_v<std::variant_alternative_t<KindInt, StoreValue>, int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<KindFloat, StoreValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<KindText, StoreValue>, std::string>);

constexpr std::string_view Tag = "[KeyValueStore]: ";

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    WF_ASSERT(text.size() <= static_cast<std::size_t>(INT_MAX), "SQLite binds at most INT_MAX bytes");
    // data() of an empty view may be null, which SQLite would store as NULL instead of "".
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Runs a statement to completion; true when it finished without error.
bool StepToEnd(sqlite3_stmt* statement) {
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// The first column of the first row of a one-off query, or nothing when it fails or has no rows.
bool QueryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return false;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        result = ColumnText(raw, 0);
        return true;
    }
    result.clear();
    return rc == SQLITE_DONE;
}

// Only SQLite's own word that the file is not a database or is malformed makes it damage: a full disk,
// an I/O error or a file it cannot open say nothing about the player's save.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's message, with the system's when there is one ("disk I/O error: No space left on device").
std::string CauseOf(sqlite3* db) {
    if (!db) {
        return "out of memory";
    }
    std::string cause = sqlite3_errmsg(db);
    if (int error = sqlite3_system_errno(db); error != 0) {
        cause += ": " + std::generic_category().message(error);
    }
    return cause;
}

std::intmax_t SizeOrZero(const std::filesystem::path& path) {
    std::error_code ignored;
    std::uintmax_t size = std::filesystem::file_size(path, ignored);
    return ignored ? 0 : static_cast<std::intmax_t>(size);
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A rollback journal begins with its magic and, at byte 16, the number of pages the database had
// before the transaction: one of a database that had none holds nothing to bring back.
bool JournalHoldsPages(const std::filesystem::path& journal) {
    constexpr unsigned char Magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char header[20] = {};
    std::ifstream in(journal, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::memcmp(header, Magic, sizeof Magic) != 0) {
        return false;
    }
    const std::uint32_t pagesBefore = (std::uint32_t(header[16]) << 24) | (std::uint32_t(header[17]) << 16) |
                                      (std::uint32_t(header[18]) << 8) | std::uint32_t(header[19]);
    return pagesBefore > 0;
}

// One byte of a database file's header (0 when it cannot be read), for messages.
int HeaderByte(const std::filesystem::path& path, std::streamoff at) {
    std::ifstream in(path, std::ios::binary);
    char byte = 0;
    in.seekg(at);
    return in.get(byte) ? static_cast<unsigned char>(byte) : 0;
}

} // namespace

void SqliteKeyValueStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(const std::filesystem::path& folder) : _path(folder / FileName) {
    Open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // Every flush queued is committed first; one that fails counts among the changes dropped.
    WaitForWrites();
    _writer.reset();
    if (PendingCount() > 0) {
        Log::Warning(fmt::format("{}closing {} with {} unsaved changes; they are dropped", Tag, Quoted(_path),
                                 PendingCount()));
    }
    Close();
}

void SqliteKeyValueStore::Open() {
    std::string cause = CauseBeforeOpening();
    if (cause.empty()) {
        OpenOutcome outcome = TryOpen(cause);
        if (outcome == OpenOutcome::Opened) {
            StartWriter();
            return;
        }
        std::error_code ignored;
        if (outcome == OpenOutcome::Damaged && std::filesystem::exists(_path, ignored)) {
            if (!MoveAside(cause)) {
                return;
            }
            if (TryOpen(cause) == OpenOutcome::Opened) {
                StartWriter();
                return;
            }
            cause = "it was damaged and is moved aside, but a new one cannot be made in its place: " + cause;
        }
    }
    Refuse(cause);
}

std::string SqliteKeyValueStore::CauseBeforeOpening() const {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    std::error_code ignored;
    const std::size_t length = std::filesystem::absolute(_path, ignored).string().size();
    if (vfs && length >= static_cast<std::size_t>(vfs->mxPathname)) {
        return fmt::format("its path is {} bytes long, and SQLite opens paths of at most {}; give a shorter "
                           "data folder",
                           length, vfs->mxPathname - 1);
    }
    // SQLite takes an empty database beside a log for a new one and deletes the log; but a log may
    // hold every save since the last checkpoint. Our own saves leave no write-ahead log beside an
    // empty file (the switch to it writes the first page first), and a kill in the very first start
    // leaves at most the journal of a database that had no pages, which counts as nothing.
    if (SizeOrZero(_path) == 0) {
        const std::filesystem::path wal = _path.string() + "-wal";
        const std::filesystem::path journal = _path.string() + "-journal";
        std::optional<std::filesystem::path> log;
        if (SizeOrZero(wal) > 0) {
            log = wal;
        } else if (JournalHoldsPages(journal)) {
            log = journal;
        }
        if (log) {
            return fmt::format("the file is empty, but {} beside it holds {} bytes of it; a new game would "
                               "throw them away",
                               Quoted(*log), SizeOrZero(*log));
        }
    }
    return {};
}

void SqliteKeyValueStore::StartWriter() {
    // A build of SQLite without locks must not be used from a second thread: it commits inline.
    _writer = std::make_unique<StoreWriter>(
        [this](const StoreChanges& changes, std::string& error) { return Commit(changes, error); },
        StoreWriter::ThreadsAvailable && sqlite3_threadsafe() != 0);
}

void SqliteKeyValueStore::Refuse(const std::string& cause) {
    Close();
    _openError =
        fmt::format("cannot use the save {} ({}); all the progress is in that file, which is left as "
                    "it is, and nothing can be saved until it can be used",
                    Quoted(_path), cause);
    Log::Error(std::string(Tag) + _openError);
    // Said once here: a flush of this store has nothing new to add.
    _lastFlushFailure = _openError;
}

SqliteKeyValueStore::OpenOutcome SqliteKeyValueStore::TryOpen(std::string& reason) {
    Close();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _db.reset(raw); // a failed open still hands back a handle that must be closed
    auto fail = [&](bool damage, std::string why) {
        reason = std::move(why);
        Close();
        return damage ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    };
    // A failure SQLite reports: damage only when it says so.
    auto failed = [&](int code, const std::string& context) {
        return fail(IsDamage(code), context + CauseOf(raw));
    };
    if (rc != SQLITE_OK) {
        return failed(rc, "");
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        // A write-protected file is the player's to fix; it is not broken, so it stays where it is.
        return fail(false, "the file is write-protected");
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    // Closing would fold a -wal into the main file; a file about to be moved aside must stay as it was.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string text;
    if (!QueryText(raw, "PRAGMA integrity_check", text)) {
        return failed(sqlite3_errcode(raw), "");
    }
    if (text != "ok") {
        return fail(true, "integrity check: " + text);
    }
    // Only now has SQLite read the header: a file format newer than it writes opens read-only, and
    // every save would fail. Like a newer game's save, it is left for the software that wrote it.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return fail(false, fmt::format("it is in a newer SQLite file format (write version {}) that this "
                                       "game can read but not write; update the game to play on",
                                       HeaderByte(_path, 18)));
    }
    // Nothing is written before the file is known to be ours: a file moved aside stays as it was.
    std::string version;
    std::string objects;
    if (!QueryText(raw, "PRAGMA user_version", version) ||
        !QueryText(raw, "SELECT count(*) FROM sqlite_schema", objects)) {
        return failed(sqlite3_errcode(raw), "");
    }
    bool fresh = version == "0" && objects == "0";
    if (!fresh) {
        if (std::strtol(version.c_str(), nullptr, 10) > SchemaVersion) {
            // Not ours to read or to move aside: the newer game that wrote it will read it again.
            return fail(false, fmt::format("it was written by a newer version of Wayfare (store format {}; "
                                           "this one knows up to {}); update the game to play on",
                                           version, SchemaVersion));
        }
        if (version != std::to_string(SchemaVersion)) {
            return fail(true, "unexpected schema version " + version);
        }
        if (!QueryText(raw, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", text) ||
            text != CreateTable) {
            return fail(true, "unexpected schema");
        }
    }
    if (!QueryText(raw, "PRAGMA journal_mode=WAL", text) || text != "wal") {
        return failed(sqlite3_errcode(raw), "cannot switch to the WAL journal: ");
    }
    if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return failed(sqlite3_errcode(raw), "");
    }
    if (fresh) {
        std::string create =
            fmt::format("BEGIN IMMEDIATE; {}; PRAGMA user_version={}; COMMIT", CreateTable, SchemaVersion);
        if (sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string why = CauseOf(raw);
            int code = sqlite3_errcode(raw);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(IsDamage(code), "cannot create the table: " + why);
        }
    }

    auto prepare = [&](Statement& statement, const char* sql) {
        sqlite3_stmt* prepared = nullptr;
        bool ok =
            sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr) == SQLITE_OK;
        statement.reset(prepared);
        return ok;
    };
    if (!prepare(_begin, "BEGIN IMMEDIATE") || !prepare(_commit, "COMMIT") ||
        !prepare(_rollback, "ROLLBACK") ||
        !prepare(_upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)") ||
        !prepare(_delete, "DELETE FROM prefs WHERE key = ?1") || !prepare(_deleteAll, "DELETE FROM prefs")) {
        return failed(sqlite3_errcode(raw), "");
    }
    if (!LoadValues(reason)) {
        return fail(IsDamage(sqlite3_errcode(raw)), reason);
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    _device = _inode = _walInode = _shmInode = 0;
    struct stat opened {};
    if (::stat(_path.c_str(), &opened) == 0) {
        _device = std::uint64_t(opened.st_dev);
        _inode = std::uint64_t(opened.st_ino);
    }
    if (::stat((_path.string() + "-wal").c_str(), &opened) == 0) {
        _walInode = std::uint64_t(opened.st_ino);
    }
    if (::stat((_path.string() + "-shm").c_str(), &opened) == 0) {
        _shmInode = std::uint64_t(opened.st_ino);
    }
    return OpenOutcome::Opened;
}

bool SqliteKeyValueStore::LoadValues(std::string& reason) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(_db.get(), "SELECT key, kind, value FROM prefs", -1, &raw, nullptr) != SQLITE_OK) {
        reason = CauseOf(_db.get());
        return false;
    }
    Statement select(raw);
    MemoryKeyValueStore loaded;
    std::map<std::string, std::string, std::less<>> unreadable;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::string key = ColumnText(raw, 0);
        int type = sqlite3_column_type(raw, 2);
        switch (sqlite3_column_int(raw, 1)) {
        case KindInt: {
            sqlite3_int64 value = sqlite3_column_int64(raw, 2);
            if (type == SQLITE_INTEGER && value >= INT32_MIN && value <= INT32_MAX) {
                loaded.Put(key, static_cast<int32_t>(value));
                continue;
            }
            break;
        }
        case KindFloat:
            // SQLite keeps NaN as NULL.
            if (type == SQLITE_FLOAT || type == SQLITE_NULL) {
                loaded.Put(key, type == SQLITE_NULL ? std::nanf("")
                                                    : static_cast<float>(sqlite3_column_double(raw, 2)));
                continue;
            }
            break;
        case KindText:
            if (type == SQLITE_TEXT) {
                loaded.Put(key, ColumnText(raw, 2));
                continue;
            }
            break;
        }
        // Not written by us: leave the row in the file, untouched, and let the player start from the
        // rest; its bytes are kept for a copy.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 2));
        unreadable[key] = bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(raw, 2)))
                                : std::string();
    }
    if (rc != SQLITE_DONE) {
        reason = CauseOf(_db.get());
        return false;
    }
    if (!unreadable.empty()) {
        Log::Warning(
            fmt::format("{}{} ignored {} rows it could not read", Tag, Quoted(_path), unreadable.size()));
    }
    _values = std::move(loaded);
    _unreadable = std::move(unreadable);
    return true;
}

bool SqliteKeyValueStore::MoveAside(const std::string& reason) {
    std::string stem = _path.stem().string() + ".corrupt-" + UtcStamp();
    std::filesystem::path target = _path.parent_path() / (stem + _path.extension().string());
    std::error_code error;
    for (int n = 2; std::filesystem::exists(target, error); ++n) {
        target = _path.parent_path() / fmt::format("{}-{}{}", stem, n, _path.extension().string());
    }
    // The sidecars first: a stale -wal left beside a new empty file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm", ""}) {
        std::filesystem::path from = _path.string() + suffix;
        if (!std::filesystem::exists(from, error)) {
            continue;
        }
        std::filesystem::rename(from, target.string() + suffix, error);
        if (error) {
            Refuse(fmt::format("it is damaged ({}) and could not be moved to {}: {}", reason,
                               Quoted(target.string() + suffix), error.message()));
            return false;
        }
    }
    _movedAsideTo = target;
    Log::Error(fmt::format("{}{} could not be used ({}); moved it to {} and started an empty store", Tag,
                           Quoted(_path), reason, Quoted(target)));
    return true;
}

void SqliteKeyValueStore::Close() {
    _begin.reset();
    _commit.reset();
    _rollback.reset();
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _db.reset();
}

void SqliteKeyValueStore::Store(std::string_view key, StoreValue value) {
    const StoreValue* current = _values.Find(key);
    if (current && *current == value) {
        return; // already saved or already pending
    }
    _values.Put(key, std::move(value));
    MarkDirty(key);
}

void SqliteKeyValueStore::MarkDirty(std::string_view key) {
    // The next flush writes over the row or deletes it, whatever it held.
    if (auto row = _unreadable.find(key); row != _unreadable.end()) {
        _unreadable.erase(row);
    }
    if (_dirty.find(key) == _dirty.end()) {
        _dirty.emplace(key);
    }
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) {
    Store(key, value);
}

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t def) const {
    return _values.GetInt(key, def);
}

void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

float SqliteKeyValueStore::GetFloat(std::string_view key, float def) const {
    return _values.GetFloat(key, def);
}

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

std::string SqliteKeyValueStore::GetString(std::string_view key, std::string_view def) const {
    return _values.GetString(key, def);
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return _values.HasKey(key);
}

std::optional<std::string> SqliteKeyValueStore::CopyOf(std::string_view key) const {
    if (auto row = _unreadable.find(key); row != _unreadable.end()) {
        return row->second;
    }
    return _values.CopyOf(key);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    _values.DeleteKey(key);
    MarkDirty(key);
}

void SqliteKeyValueStore::DeleteAll() {
    _values.DeleteAll();
    _unreadable.clear();
    _dirty.clear();
    _deleteAllPending = true;
}

std::string SqliteKeyValueStore::Where() const {
    return Quoted(_path);
}

bool SqliteKeyValueStore::Flush() {
    bool ok = TakeReturned();
    if (PendingCount() == 0 && _db && _writer && !StrangerCause().empty()) {
        // Nothing to commit, but a file deleted or replaced since would take all the progress with
        // it: the check the writer makes before a commit is made here too. The writer may have
        // found it first and moved to a fresh file already.
        _writer->Wait();
        ok = TakeReturned() && ok;
        if (const std::string cause = StrangerCause(); !cause.empty()) {
            SaveBesideTheStranger(cause);
            ok = false;
        }
    }
    if (PendingCount() == 0) {
        return ok;
    }
    if (!_writer) {
        ReportFlushFailure(_openError);
        return false;
    }
    StoreChanges changes;
    changes.DeleteAll = _deleteAllPending;
    for (const std::string& key : _dirty) {
        const StoreValue* value = _values.Find(key);
        changes.Values.emplace(key, value ? std::optional<StoreValue>(*value) : std::nullopt);
    }
    _dirty.clear();
    _deleteAllPending = false;
    // Its own failure is told by the next Flush or WaitForWrites, inline as on the writer's thread.
    _writer->Queue(std::move(changes));
    return ok;
}

std::string SqliteKeyValueStore::SaveFailure() {
    TakeReturned();
    return _lastFlushFailure;
}

std::vector<std::string> SqliteKeyValueStore::UnsavedKeys() const {
    std::vector<std::string> keys;
    if (_deleteAllPending) {
        keys.emplace_back("(every key removed)");
    }
    keys.insert(keys.end(), _dirty.begin(), _dirty.end());
    return keys;
}

bool SqliteKeyValueStore::WaitForWrites() {
    if (_writer) {
        _writer->Wait();
    }
    return TakeReturned();
}

bool SqliteKeyValueStore::TakeReturned() {
    if (!_writer) {
        return true;
    }
    StoreWriter::Returned returned = _writer->TakeReturned();
    if (_stranger.exchange(false)) {
        // Everything goes to the fresh file, the keys that came back with the rest.
        SaveBesideTheStranger(returned.Error);
        return false;
    }
    if (returned.Error.empty()) {
        if (returned.Committed > 0 && !_lastFlushFailure.empty()) {
            Log::Info(fmt::format("{}saved the changes to {} again", Tag, Quoted(_path)));
            _lastFlushFailure.clear();
        }
        return true;
    }
    // Whatever was written since is newer and already in the working copy: the keys are only marked
    // pending again, and the next flush saves the values they hold then.
    _deleteAllPending = _deleteAllPending || returned.DeleteAll;
    for (const std::string& key : returned.Keys) {
        MarkDirty(key);
    }
    ReportFlushFailure(returned.Error);
    return false;
}

void SqliteKeyValueStore::ReportFlushFailure(const std::string& error) {
    // A full disk fails every autosave the same way: one line says so, not one every 30 seconds.
    if (error == _lastFlushFailure) {
        return;
    }
    _lastFlushFailure = error;
    Log::Error(fmt::format("{}couldn't save {} changes to {} ({}); they are kept for the next flush", Tag,
                           PendingCount(), Quoted(_path), error));
}

std::string SqliteKeyValueStore::StrangerCause() const {
    struct stat now {};
    if (::stat(_path.c_str(), &now) != 0) {
        return errno == ENOENT ? "the file was deleted while the game ran" : std::string();
    }
    if (std::uint64_t(now.st_dev) != _device || std::uint64_t(now.st_ino) != _inode) {
        return "another file was put in its place while the game ran";
    }
    return {};
}

void SqliteKeyValueStore::SaveBesideTheStranger(const std::string& cause) {
    _writer->Wait(); // nothing of the old connection is in use any more
    const std::filesystem::path left = _path;
    const std::string stem = left.stem().string() + ".kept-" + UtcStamp();
    std::filesystem::path fresh = left.parent_path() / (stem + left.extension().string());
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(fresh, ignored); ++n) {
        fresh = left.parent_path() / fmt::format("{}-{}{}", stem, n, left.extension().string());
    }
    // The working copy is the player's progress: opening the fresh file must not replace it.
    MemoryKeyValueStore progress = _values;
    sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close();
    // SQLite leaves the log of a file that moved where it was: beside a stranger's file (or in place
    // of a deleted one) it would be read as theirs. Ours are told by their inodes and kept aside.
    const std::string leftStem = left.stem().string() + ".left-" + UtcStamp() + left.extension().string();
    for (const auto& [suffix, inode] : {std::pair<const char*, std::uint64_t>{"-wal", _walInode},
                                        std::pair<const char*, std::uint64_t>{"-shm", _shmInode}}) {
        struct stat side {};
        const std::string from = left.string() + suffix;
        if (inode != 0 && ::stat(from.c_str(), &side) == 0 && std::uint64_t(side.st_ino) == inode) {
            std::filesystem::rename(from, left.parent_path() / (leftStem + suffix), ignored);
        }
    }
    _path = fresh;
    std::string reason;
    const bool opened = TryOpen(reason) == OpenOutcome::Opened;
    _values = std::move(progress);
    _unreadable.clear();
    if (!opened) {
        Close();
        _lastFlushFailure =
            fmt::format("{} is no longer this game's save ({}), and a fresh file {} cannot be "
                        "made ({}); the progress is kept in memory only",
                        Quoted(left), cause, Quoted(fresh), reason);
        Log::Error(std::string(Tag) + _lastFlushFailure);
        return;
    }
    _deleteAllPending = false;
    _values.ForEach([&](std::string_view key, const StoreValue&) { _dirty.emplace(key); });
    Log::Error(fmt::format("{}the save {} is no longer the file this game opened ({}); it is left as it is, "
                           "and the progress is saved to {} from now on",
                           Tag, Quoted(left), cause, Quoted(fresh)));
}

bool SqliteKeyValueStore::Commit(const StoreChanges& changes, std::string& error) {
    if (!_db) {
        error = "the store is not open";
        return false;
    }
    // Checked on every commit: a file deleted or replaced since would swallow (or overwrite) saves.
    if (std::string stranger = StrangerCause(); !stranger.empty()) {
        error = std::move(stranger);
        _stranger = true;
        return false;
    }
    if (WriteChanges(changes, error)) {
        return true;
    }
    if (!sqlite3_get_autocommit(_db.get())) {
        StepToEnd(_rollback.get());
    }
    return false;
}

bool SqliteKeyValueStore::WriteChanges(const StoreChanges& changes, std::string& error) {
    sqlite3* db = _db.get();
    auto step = [&](sqlite3_stmt* statement) {
        bool ok = StepToEnd(statement);
        sqlite3_clear_bindings(statement);
        if (!ok) {
            error = CauseOf(db);
        }
        return ok;
    };
    if (!step(_begin.get()) || (changes.DeleteAll && !step(_deleteAll.get()))) {
        return false;
    }
    for (const auto& [key, stored] : changes.Values) {
        if (!stored) {
            BindText(_delete.get(), 1, key);
            if (!step(_delete.get())) {
                return false;
            }
            continue;
        }
        const StoreValue* value = &*stored;
        sqlite3_stmt* upsert = _upsert.get();
        BindText(upsert, 1, key);
        sqlite3_bind_int(upsert, 2, static_cast<int>(value->index()));
        if (const int32_t* number = std::get_if<int32_t>(value)) {
            sqlite3_bind_int(upsert, 3, *number);
        } else if (const float* real = std::get_if<float>(value)) {
            if (std::isnan(*real)) {
                sqlite3_bind_null(upsert, 3);
            } else {
                sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
            }
        } else {
            BindText(upsert, 3, std::get<std::string>(*value));
        }
        if (!step(upsert)) {
            return false;
        }
    }
    return step(_commit.get());
}

} // namespace wf
