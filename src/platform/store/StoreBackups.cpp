/*
 * Makes, prunes, checks and restores copies of the SQLite store. BackUpInBackground runs Take on
 * an async thread, and BackUpNow runs it on the caller's thread after collecting the background
 * one. Take copies to a partial name, renames, then lets List and Kept decide what goes. Restore
 * uses the same CopyDatabase in the other direction, normally fed by NewestGood. The file name is
 * the only record of when a copy was taken, so StampOf and TimeOfStamp must stay exact inverses.
 * _running has no lock: the methods that touch it must be called from one thread.
 */
#include "platform/store/StoreBackups.h"

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <algorithm>
#include <fcntl.h>
#include <fmt/format.h>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

namespace wf {

namespace {

constexpr std::string_view BackupTag = "[StoreBackups]: ";
constexpr std::string_view BackupPrefix = "prefs-";
constexpr std::string_view BackupSuffix = ".sqlite";
constexpr std::time_t Day = std::time_t(24) * 60 * 60;

std::string StampOf(std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Reads a stamp back to UTC seconds: "20270104T051200Z" gives 1799039520. Text left over after the
// Z is refused as well as text that does not parse.
std::optional<std::time_t> TimeOfStamp(const std::string& stamp) {
    std::tm utc{};
    const char* end = strptime(stamp.c_str(), "%Y%m%dT%H%M%SZ", &utc);
    if (!end || *end != '\0') {
        return std::nullopt;
    }
    // timegm takes the fields as UTC; mktime would shift them by the machine's time zone and move
    // copies across day borders.
    return timegm(&utc);
}

using Connection = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

Connection OpenDb(const std::filesystem::path& file, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when the open fails, and that handle must be closed
    // too, so it is owned before rc is looked at. The message belongs to the handle and is copied
    // out before the reset.
    Connection db(raw, sqlite3_close);
    if (rc != SQLITE_OK) {
        error = raw ? sqlite3_errmsg(raw) : "out of memory";
        db.reset();
    }
    return db;
}

// Copies the whole database from one file to another with the online backup API, and makes the
// copy durable before it returns.
bool CopyDatabase(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    Connection source = OpenDb(from, SQLITE_OPEN_READONLY, error);
    if (!source) {
        return false;
    }
    Connection target = OpenDb(to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!target) {
        return false;
    }
    sqlite3_exec(target.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup) {
        // A failed init leaves its error on the target connection, not on the source.
        error = sqlite3_errmsg(target.get());
        return false;
    }
    int rc;
    // One step copies every page under one read transaction: one consistent snapshot. A busy source
    // (the writer committing) is waited for briefly and tried again.
    for (int attempt = 0; (rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED;
         ++attempt) {
        // Forty sleeps of 25 ms make about one second of waiting. The 41st busy answer ends the
        // loop with rc still holding it, so the check below reports it as the error.
        if (attempt == 40) {
            break;
        }
        sqlite3_sleep(25);
    }
    // The backup has to be finished before the connections close, on failure too: sqlite3_close
    // refuses a connection with an unfinished backup.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errstr(rc);
        return false;
    }
    // The copy is a rollback-journal database of its own: no -wal to carry beside it.
    sqlite3_exec(target.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return true;
}

// A rename or a new link changes the folder, not the file, so syncing the file's contents does not
// make its name survive a power cut; the folder itself is synced for that.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

StoreBackups::StoreBackups(const std::filesystem::path& dataFolder, bool install)
    : _store(dataFolder / SqliteKeyValueStore::FileName), _folder(dataFolder / FolderName) {
    if (install) {
        _installed.emplace(*this);
    }
}

StoreBackups::~StoreBackups() {
    // The service goes first, so the game can no longer reach this object and start another copy
    // while the last one is waited for.
    _installed.reset();
    CollectBackground();
}

// Waits for the copy if it is still running and logs its failure. get() leaves the future invalid,
// so each outcome is reported once and a second call returns at once.
void StoreBackups::CollectBackground() {
    if (!_running.valid()) {
        return;
    }
    if (const std::string error = _running.get(); !error.empty()) {
        Log::Error(fmt::format("{}the backup of {} failed: {}", BackupTag, Quoted(_store), error));
    }
}

void StoreBackups::BackUpInBackground() {
    if (_running.valid()) {
        if (_running.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            return; // one under way is enough
        }
        CollectBackground();
    }
    const std::time_t now = std::time(nullptr);
    // The async policy matters: a deferred task would never report ready, and the check above
    // would then turn away every later request. The task uses this object, which the destructor
    // keeps alive by waiting.
    _running = std::async(std::launch::async, [this, now] {
        std::string error;
        Take(now, error);
        return error;
    });
}

bool StoreBackups::BackUpNow(std::string& error) {
    // Waits out a background copy first, so two runs of Take never write and prune the same folder
    // at once. That copy's failure goes to the log, not into error.
    CollectBackground();
    return Take(std::time(nullptr), error).has_value();
}

std::optional<std::filesystem::path> StoreBackups::Take(std::time_t now, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) {
        error = fmt::format("cannot make {}: {}", Quoted(_folder), ec.message());
        return std::nullopt;
    }
    std::filesystem::path file = _folder / fmt::format("{}{}{}", BackupPrefix, StampOf(now), BackupSuffix);
    const std::filesystem::path partial = file.string() + ".partial";
    // A partial file is our own half-made copy, never the player's only one.
    std::filesystem::remove(partial, ec);
    if (!CopyDatabase(_store, partial, error)) {
        std::filesystem::remove(partial, ec);
        return std::nullopt;
    }
    // Stamps have whole seconds, so a second copy within the same second gets the same name and
    // replaces the first.
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = fmt::format("cannot rename {}: {}", Quoted(partial), ec.message());
        return std::nullopt;
    }
    SyncFolder(_folder);
    // Older backups go only once the new one is whole.
    const std::vector<BackupFile> all = List();
    std::vector<std::time_t> times;
    for (const BackupFile& backup : all) {
        times.push_back(backup.Taken);
    }
    const std::vector<bool> kept = Kept(times, now);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!kept[i]) {
            // A failed removal does not fail the backup: the file is listed again, and tried
            // again, after the next one.
            std::filesystem::remove(all[i].Path, ec);
        }
    }
    return file;
}

std::vector<BackupFile> StoreBackups::List() const {
    std::vector<BackupFile> backups;
    std::error_code ec;
    // With ec, a folder that does not exist yet gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first because it keeps the subtractions below from wrapping:
        // prefix and suffix take 13 characters, so a name needs at least 14. The prefix also
        // leaves out the "replaced-" files Restore puts here, so pruning never removes them.
        if (name.size() <= BackupPrefix.size() + BackupSuffix.size() || name.rfind(BackupPrefix, 0) != 0 ||
            name.compare(name.size() - BackupSuffix.size(), BackupSuffix.size(), BackupSuffix) != 0) {
            continue;
        }
        const std::string stamp =
            name.substr(BackupPrefix.size(), name.size() - BackupPrefix.size() - BackupSuffix.size());
        if (const std::optional<std::time_t> taken = TimeOfStamp(stamp)) {
            backups.push_back({entry.path(), *taken});
        }
    }
    std::sort(backups.begin(), backups.end(),
              [](const BackupFile& a, const BackupFile& b) { return a.Taken > b.Taken; });
    return backups;
}

// The order of the input carries the rule: the first time met for a day is that day's newest. Each
// time marks its day, even one kept as a latest. With six copies today and one yesterday, the
// first five stay, the sixth goes and yesterday's stays.
std::vector<bool> StoreBackups::Kept(const std::vector<std::time_t>& takenNewestFirst, std::time_t now) {
    std::vector<bool> kept(takenNewestFirst.size(), false);
    const std::time_t today = now / Day;
    std::set<std::time_t> daysSeen;
    for (std::size_t i = 0; i < takenNewestFirst.size(); ++i) {
        const std::time_t day = takenNewestFirst[i] / Day;
        const bool newestOfItsDay = daysSeen.insert(day).second;
        // For 2027-01-04 today is day 20822, so days 20816 to 20822 pass, seven in all. A copy
        // dated after today, as when the clock was set back, stays only while it is among the
        // KeepLatest newest.
        kept[i] = i < std::size_t(KeepLatest) || (newestOfItsDay && day > today - KeepDays && day <= today);
    }
    return kept;
}

bool StoreBackups::IsGood(const std::filesystem::path& file, std::string& why) {
    Connection db = OpenDb(file, SQLITE_OPEN_READONLY, why);
    if (!db) {
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT (SELECT integrity_check FROM pragma_integrity_check), "
                      "(SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs')";
    if (sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db.get());
        return false;
    }
    // Declared after db, so it is finalized before the connection closes, as sqlite3_close
    // requires.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        why = sqlite3_errmsg(db.get());
        return false;
    }
    // The check gives the single row "ok" for a whole database and problem texts otherwise; the
    // subselect takes the first row, which is enough to tell them apart and to say why.
    const auto* check = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (!check || std::string_view(check) != "ok") {
        why = std::string("integrity check: ") + (check ? check : "no answer");
        return false;
    }
    if (sqlite3_column_int(raw, 1) != 1) {
        why = "it holds no store";
        return false;
    }
    return true;
}

// Stops at the first good copy, since each check reads a whole database. Bad copies are named but
// left on disk.
std::optional<BackupFile> StoreBackups::NewestGood(std::vector<std::string>& skipped) const {
    for (const BackupFile& backup : List()) {
        std::string why;
        if (IsGood(backup.Path, why)) {
            return backup;
        }
        skipped.push_back(fmt::format("{} ({})", Quoted(backup.Path), why));
    }
    return std::nullopt;
}

std::optional<std::string> StoreBackups::ReadText(const std::filesystem::path& file, const std::string& key) {
    std::string error;
    Connection db = OpenDb(file, SQLITE_OPEN_READONLY, error);
    if (!db) {
        return std::nullopt;
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT value FROM prefs WHERE key = ?1 AND kind = 2", -1, &raw,
                           nullptr) != SQLITE_OK) {
        return std::nullopt;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    sqlite3_bind_text(raw, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_ROW || sqlite3_column_type(raw, 0) != SQLITE_TEXT) {
        return std::nullopt;
    }
    // The length comes from SQLite, so text with a zero byte inside is returned whole.
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                       std::size_t(sqlite3_column_bytes(raw, 0)));
}

std::string StoreBackups::Describe(std::time_t taken) {
    std::tm utc{};
    gmtime_r(&taken, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

bool StoreBackups::Restore(const BackupFile& backup, std::string& error,
                           std::filesystem::path* movedTo) const {
    // Built beside the store, so the last rename stays in one folder and can swap the files in one
    // step.
    const std::filesystem::path restoring = _store.string() + ".restoring";
    std::error_code ec;
    std::filesystem::remove(restoring, ec); // our own half-made copy from a run killed mid-restore
    if (!CopyDatabase(backup.Path, restoring, error)) {
        std::filesystem::remove(restoring, ec);
        return false;
    }
    // The file in the store's place stays the player's: linked into the backups folder (its -wal and
    // -shm moved beside it, where SQLite cannot replay them into the restored file), then the
    // restored copy takes its place in one rename.
    const std::filesystem::path aside =
        _folder / fmt::format("replaced-{}{}", StampOf(std::time(nullptr)), BackupSuffix);
    std::filesystem::create_directories(_folder, ec);
    if (std::filesystem::exists(_store, ec)) {
        // A link gives the old file a second name while the store keeps its own, so there is no
        // moment without a store file. Where links are not supported a plain copy is made, and its
        // result replaces the link's in ec.
        std::filesystem::create_hard_link(_store, aside, ec);
        if (ec) {
            std::filesystem::copy_file(_store, aside, ec);
        }
        if (ec) {
            error = fmt::format("cannot keep {} as {}: {}", Quoted(_store), Quoted(aside), ec.message());
            std::filesystem::remove(restoring, ec);
            return false;
        }
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path sidecar = _store.string() + suffix;
        if (std::filesystem::exists(sidecar, ec)) {
            // The suffix is added to the new name, so the old database and its -wal still match
            // and SQLite can open them together.
            std::filesystem::rename(sidecar, aside.string() + suffix, ec);
        }
    }
    // The old file's second name should reach the disk before the rename below takes away its
    // first.
    SyncFolder(_folder);
    std::filesystem::rename(restoring, _store, ec);
    if (ec) {
        error = fmt::format("cannot put the restored copy in place of {}: {}", Quoted(_store), ec.message());
        return false;
    }
    // The rename changed the data folder, not the backups folder, so that one is synced here.
    SyncFolder(_store.parent_path());
    if (movedTo) {
        *movedTo = aside;
    }
    return true;
}

} // namespace wf
