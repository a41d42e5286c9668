// The rolling backups of the desktop's SQLite store, in <data folder>/backups.
//
// A backup is a whole copy of the store file made with SQLite's online backup API, which reads one
// consistent snapshot through its own connection while the game's writer goes on committing (a raw
// copy of a live WAL database can catch half a commit). It is written under a ".partial" name and
// renamed when whole, so a kill mid-copy leaves at most a partial file, which nothing reads and the
// next backup removes. Names carry the UTC time: "prefs-20270104T051200Z.sqlite".
//
// Kept: the newest KeepLatest, and the newest of each UTC day among the last KeepDays days; the rest
// are removed after each new backup. At a damaged start the newest good one (it opens, passes its
// integrity check and holds our table) can be restored: copied (with the backup API again) into
// the store's place, the file there moved aside first. Owns a background copy while one runs.
#pragma once

#include "platform/store/StoreBackup.h"

#include <ctime>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace wf {

struct BackupFile {
    std::filesystem::path Path;
    std::time_t Taken = 0; // UTC seconds, from the name
};

class StoreBackups final : public IStoreBackup {
public:
    static constexpr const char* FolderName = "backups";
    static constexpr int KeepLatest = 5;
    static constexpr int KeepDays = 7;

    // Backups of the store file FileName in the data folder; installed as the store backup service
    // while it lives when install is set.
    explicit StoreBackups(const std::filesystem::path& dataFolder, bool install = true);
    // Waits for a copy under way.
    ~StoreBackups() override;
    StoreBackups(const StoreBackups&) = delete;
    StoreBackups& operator=(const StoreBackups&) = delete;

    void BackUpInBackground() override;
    bool BackUpNow(std::string& error) override;

    // Copies the store as of now, under the time given, then removes the backups no longer kept.
    // The path made, or nothing and why.
    std::optional<std::filesystem::path> Take(std::time_t now, std::string& error);
    // Every backup, newest first (partial files and other names are not backups).
    std::vector<BackupFile> List() const;
    // The newest backup that is good, or nothing; skipped ones are named in skipped.
    std::optional<BackupFile> NewestGood(std::vector<std::string>& skipped) const;
    // Copies the backup into the store's place; the store must be closed. The file there (with its
    // -wal and -shm) is moved to movedTo first (in the backups folder) so nothing is lost. False and
    // why when the copy could not be made: the store's file is then as it was.
    bool Restore(const BackupFile& backup, std::string& error,
                 std::filesystem::path* movedTo = nullptr) const;

    // Which backups to keep, for times taken given newest first: the newest KeepLatest and the newest
    // of each of the last KeepDays UTC days before now (today included).
    static std::vector<bool> Kept(const std::vector<std::time_t>& takenNewestFirst, std::time_t now);
    // True when the file is a store SQLite can read whole: why not in why.
    static bool IsGood(const std::filesystem::path& file, std::string& why);
    // The text under the key in a store file, read only; nothing when absent or unreadable.
    static std::optional<std::string> ReadText(const std::filesystem::path& file, const std::string& key);
    // "2027-01-04 05:12 UTC".
    static std::string Describe(std::time_t taken);

    const std::filesystem::path& Folder() const { return _folder; }

private:
    void CollectBackground();

    std::filesystem::path _store;
    std::filesystem::path _folder;
    std::future<std::string> _running; // the error of the copy under way, empty on success
    std::optional<StoreBackupService::Scope> _installed;
};

} // namespace wf
