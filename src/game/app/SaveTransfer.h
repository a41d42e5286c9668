// The desktop's save tools, run on the data folder before (or instead of) a game: the save code to
// and from a file (--export-save, --import-save) and the restore of a backup (--restore-backup,
// and at a start that found the store damaged).
//
// Each takes the store as the game would (the caller holds the folder's lock) and the content for
// the map a code or backup must fit. Owns nothing beyond one call. Not in the browser build, which
// has no SQLite file and whose store keeps its own last generations.
#pragma once

#include "game/app/GameContent.h"
#include "game/data/ContinentSaveData.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreBackups.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wf {

class SqliteKeyValueStore;

struct SaveToolResult {
    int ExitCode = 0;    // 0 done, 1 could not (nothing changed), 2 refused code or no backup
    std::string Message; // one or more lines for the terminal
};

class SaveTransfer {
public:
    // A new record of the content's map, as the game makes one.
    static std::unique_ptr<ContinentSaveData> FreshRecord(const GameContent& content);
    // "taken 2027-01-04 05:12 UTC: Level 3, money 1.20k, 1 of 3 countries open".
    static std::string DescribeBackup(const BackupFile& backup, int continentId);

    static SaveToolResult ExportToFile(const std::filesystem::path& dataFolder, const GameContent& content,
                                       const std::filesystem::path& file);
    // Checks the code in the file, keeps a backup of the save it replaces, then writes it in one commit.
    static SaveToolResult ImportFromFile(const std::filesystem::path& dataFolder, const GameContent& content,
                                         const std::filesystem::path& file);
    // Restores the newest good backup in place of the store (the current file kept in backups/).
    static SaveToolResult RestoreNewestBackup(const std::filesystem::path& dataFolder,
                                              const GameContent& content);

    // At a start whose store was found damaged and moved aside: with restore set, the newest good
    // backup replaces the new empty store (closed and opened again); either way the log and stderr
    // say what there is to restore and how. The store may be replaced.
    static void AtDamagedStart(std::unique_ptr<KeyValueStore>& store, const std::filesystem::path& dataFolder,
                               const GameContent& content, bool restore);
};

} // namespace wf
