/*
 * Moves a player's save in and out of the SQLite store: as a text code in a file, or from the
 * store's backups. The three tools each return an exit code and a message: 0 for success, 2 when
 * there is nothing usable to take (a code that does not decode, no good backup), 1 for other
 * failures. They open the data folder themselves, while the start-up step works on the store the
 * game already holds and reports to the log. Import and restore both keep what they replace, and
 * stop before replacing anything when that fails.
 */
#include "game/app/SaveTransfer.h"

#include "framework/modules/JsonRecord.h"
#include "game/data/MData.h"
#include "game/data/SaveCode.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <cstdio>
#include <fmt/format.h>
#include <fstream>

namespace wf {

namespace {

// Content without a map counts as continent 0.
int ContinentOf(const GameContent& content) {
    return content.Map.Map ? content.Map.Map->UniqueID : 0;
}

// Turns a stored record into words for a message. A record that does not parse gets a wording of
// its own instead of an error, so a broken save can still be described while it is being replaced.
std::string SummaryOfText(const std::string& text) {
    ContinentSaveData record;
    try {
        JsonRecord::FromText(text, record);
    } catch (const JsonReadError&) {
        return "a record that does not read";
    }
    return SaveSummary::Of(record).Describe();
}

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The flush is part of the check: write may only fill the stream's buffer, and a full disk can
    // show up first when the buffer goes out.
    return out.write(text.data(), std::streamsize(text.size())) && out.flush();
}

bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // Checked before the text is sized, so a huge file picked by mistake is turned down without
    // being loaded. A missing file ends here too, through ec.
    if (ec || size > SaveCode::MaxCodeBytes) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::size_t(size), '\0');
    // A read that comes up short, as when the file shrank after it was measured, fails the stream
    // and gives false. An empty file reads as an empty text and is left for the decoder to judge.
    return bool(in.read(text.data(), std::streamsize(size)));
}

} // namespace

// Builds the record a new game on this content's map would start from. Without a map it stays as
// constructed, and faults MakeNew reports are not passed on.
std::unique_ptr<ContinentSaveData> SaveTransfer::FreshRecord(const GameContent& content) {
    auto record = std::make_unique<ContinentSaveData>();
    if (!content.Map.Map) {
        return record;
    }
    const MapDefinition& map = *content.Map.Map;
    ContinentSaveData::Shape shape;
    shape.ContinentId = map.UniqueID;
    shape.Cities = map.CitiesCount();
    shape.Areas = map.AreasCount();
    shape.Countries = map.CountriesCount();
    shape.StartAreaId = map.StartAreaId;
    shape.StartCountryId = map.StartCountryId;
    const CoreConfig* core = content.Configs.Configs ? content.Configs.Configs->Core.get() : nullptr;
    // Without a core config the start money is the default written in CoreConfig itself.
    shape.StartMoney = double(core ? core->StartMoney : CoreConfig{}.StartMoney);
    std::vector<std::string> faults;
    record->MakeNew(shape, faults);
    return record;
}

// Reads the record straight from the backup file, without restoring it. No record for this
// continent means no progress yet, which is told apart from a record that is there but does not
// parse.
std::string SaveTransfer::DescribeBackup(const BackupFile& backup, int continentId) {
    const std::optional<std::string> text =
        StoreBackups::ReadText(backup.Path, MData::ContinentKey(continentId));
    return fmt::format("taken {}: {}", StoreBackups::Describe(backup.Taken),
                       text ? SummaryOfText(*text) : std::string("no progress on this map yet"));
}

SaveToolResult SaveTransfer::ExportToFile(const std::filesystem::path& dataFolder, const GameContent& content,
                                          const std::filesystem::path& file) {
    SqliteKeyValueStore store(dataFolder);
    if (!store.OpenError().empty()) {
        return {1, store.OpenError()};
    }
    std::string error;
    const std::optional<SaveContents> contents = SaveCode::FromStore(store, ContinentOf(content), error);
    if (!contents) {
        return {1, error};
    }
    if (!WriteText(file, SaveCode::Encode(*contents) + "\n")) {
        return {1, fmt::format("cannot write the save code to {}", Quoted(file))};
    }
    return {0, fmt::format("Exported the save ({}) to {}", SummaryOfText(contents->Record), Quoted(file))};
}

// The code is read and decoded before the store is opened, so a bad file or code leaves the data
// folder untouched. Then the order is fixed: describe the old save, back it up, write the new one.
SaveToolResult SaveTransfer::ImportFromFile(const std::filesystem::path& dataFolder,
                                            const GameContent& content, const std::filesystem::path& file) {
    std::string code;
    if (!ReadText(file, code)) {
        return {1, fmt::format("cannot read a save code from {}; nothing was changed", Quoted(file))};
    }
    const std::unique_ptr<ContinentSaveData> fresh = FreshRecord(content);
    const DecodedSave save = SaveCode::Decode(code, *fresh);
    if (!save.Contents) {
        return {2, save.Error};
    }
    SqliteKeyValueStore store(dataFolder);
    if (!store.OpenError().empty()) {
        return {1, store.OpenError()};
    }
    // The key comes from the continent named in the code, not from the content's map, so that
    // continent's record is the one described as replaced.
    const std::string key = MData::ContinentKey(save.Contents->ContinentId);
    // Must be worked out before WriteTo, which puts the new record in the old one's place.
    const std::string replaced = store.HasKey(key) ? "it replaces " + SummaryOfText(store.GetString(key, ""))
                                                   : std::string("there was no save here");
    // The save it replaces is kept first; without that copy nothing is replaced.
    std::string error;
    StoreBackups backups(dataFolder, false);
    if (!backups.BackUpNow(error)) {
        return {1,
                fmt::format("cannot keep a backup of the save before replacing it ({}); nothing was changed",
                            error)};
    }
    SaveCode::WriteTo(save, store);
    // Success is reported only once the flush was accepted and the pending writes have finished;
    // when the flush fails, the wait is skipped.
    if (!store.Flush() || !store.WaitForWrites()) {
        return {1, fmt::format("the imported save could not be written to {}; the save there is as it was",
                               store.Where())};
    }
    std::string message =
        fmt::format("Imported the save: {} ({}; a backup of the store as it was is in {})",
                    SaveSummary::Of(*save.Record).Describe(), replaced, Quoted(backups.Folder()));
    for (const std::string& repair : save.Repairs) {
        message += "\n  repaired: " + repair;
    }
    return {0, message};
}

// Takes the newest backup that passes as good. The ones passed over are listed at the top of the
// message whatever the outcome, so the player can see why an older backup was used.
SaveToolResult SaveTransfer::RestoreNewestBackup(const std::filesystem::path& dataFolder,
                                                 const GameContent& content) {
    StoreBackups backups(dataFolder, false);
    std::vector<std::string> skipped;
    const std::optional<BackupFile> newest = backups.NewestGood(skipped);
    std::string message;
    for (const std::string& bad : skipped) {
        message += "skipped the backup " + bad + "\n";
    }
    if (!newest) {
        return {2,
                message + fmt::format("no good backup in {}; nothing was changed", Quoted(backups.Folder()))};
    }
    std::string error;
    std::filesystem::path movedTo;
    if (!backups.Restore(*newest, error, &movedTo)) {
        return {1, message + fmt::format("cannot restore {} ({}); nothing was changed", Quoted(newest->Path),
                                         error)};
    }
    // The summary is read from the backup file after the restore, so Restore has to leave that
    // file where it was.
    return {0, message + fmt::format("Restored the backup {} ({}); the save it replaced is kept as {}",
                                     Quoted(newest->Path), DescribeBackup(*newest, ContinentOf(content)),
                                     Quoted(movedTo))};
}

// Called at start-up before the scenes read the store. It may destroy the store and put another in
// the same pointer, so the caller must hold no reference to the old one across the call;
// GameStartup takes its installed scope down before and sets it up again after.
void SaveTransfer::AtDamagedStart(std::unique_ptr<KeyValueStore>& store,
                                  const std::filesystem::path& dataFolder, const GameContent& content,
                                  bool restore) {
    const auto* sqlite = dynamic_cast<const SqliteKeyValueStore*>(store.get());
    // Nothing to do for a store of another kind, or when no damaged file was moved aside on
    // opening.
    if (!sqlite || sqlite->MovedAsideTo().empty()) {
        return;
    }
    const std::filesystem::path damaged = sqlite->MovedAsideTo(); // the store may be closed below
    StoreBackups backups(dataFolder, false);
    std::vector<std::string> skipped;
    const std::optional<BackupFile> newest = backups.NewestGood(skipped);
    for (const std::string& bad : skipped) {
        Log::Warning("[StoreBackups]: skipped the damaged backup " + bad);
    }
    if (!newest) {
        Log::Error(
            fmt::format("[StoreBackups]: the save was damaged (kept as {}) and there is no good backup in "
                        "{}: a new game starts",
                        Quoted(damaged), Quoted(backups.Folder())));
        return;
    }
    // Made up front because each message below uses it, whether the backup is only offered, fails
    // to restore or is restored.
    const std::string what = fmt::format("the backup {} ({})", Quoted(newest->Path),
                                         DescribeBackup(*newest, ContinentOf(content)));
    // With restoring switched off the backup is only pointed out, and the empty store already open
    // stays in use.
    if (!restore) {
        Log::Error(
            fmt::format("[StoreBackups]: the save was damaged (kept as {}); a new game starts; {} can be "
                        "restored: quit and start with --restore-backup",
                        Quoted(damaged), what));
        return;
    }
    // Pending writes finish first, so none is still under way when the file is swapped. After the
    // reset the sqlite pointer above dangles and must not be used.
    store->WaitForWrites();
    store.reset(); // closed before another file takes its place
    std::string error;
    if (!backups.Restore(*newest, error)) {
        Log::Error(
            fmt::format("[StoreBackups]: the save was damaged and {} could not be restored ({}); a new game "
                        "starts, and --restore-backup tries again",
                        what, error));
    } else {
        Log::Error(fmt::format("[StoreBackups]: the save was damaged (kept as {}); restored {} in its place",
                               Quoted(damaged), what));
    }
    // Reached after a failed restore as well as a good one: the store was closed above, and the
    // caller goes on to use it, so returning earlier would hand back a null pointer.
    store = std::make_unique<SqliteKeyValueStore>(dataFolder);
}

} // namespace wf
