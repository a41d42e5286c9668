// MData: the player's data. Owns the small settings and counters (each an ObservableValue bound to
// its own store key) and the current continent record CCData, which the economy and the map
// systems change in place.
//
// Initialisation: records the running version, binds the ten values, resolves MConfig, loads the
// record of MConfig::StartContinent, waits 3 frames, then registers, so everything that awaits
// MData finds the record loaded.
//
// The record is written (and the store flushed) when the application pauses, loses focus or quits
// (SIGINT and SIGTERM arrive as a quit), when a new or maxed record has just been made, every 30
// seconds of play, when the manager is disabled, and when the economy asks (a reset, and a level
// change at most once per CoreConfig::LevelSaveMinSeconds: one within that time of the last save
// marks the record due, saved when the time is up or by any save before). A
// stored record that cannot be read at all (not JSON, not an object, a row the store cannot read) is
// copied to <data folder>/broken/ before a new one replaces it. One that reads in part keeps every
// member that reads; a member that does not takes the new record's value, and a record that does not
// fit the continent (arrays of other lengths, values play never reaches) is repaired; each with a
// warning, and the stored text is copied to broken/ first as well. So is a counter of progress (the
// keys, the tutorial's counters, the areas opened, the continents completed) whose key holds another
// kind than an integer, before its default is written over it.
#pragma once

#include "framework/modules/DataManager.h"
#include "game/data/ContinentSaveData.h"
#include "game/data/SaveCode.h"
#include "platform/reactive/Signal.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class CContinent;
class MConfig;

class MData final : public DataManager<MData> {
public:
    // The continent record's key: "CD[{0}]" with the continent id.
    static constexpr const char* ContinentKeyFormat = "CD[{0}]";
    static constexpr const char* VersionKey = "version";
    static constexpr const char* KeysKey = "Keys";
    // Continents completed (reset) by this player, beside the record: the reset bonus grows with it.
    static constexpr const char* ContinentsCompletedKey = "ContinentsCompleted";
    // Seconds of play between two saves of the record, so a crash loses at most this much.
    static constexpr double AutosaveSeconds = 30.0;
    // Seconds between two tries to save while saves are failing (a full disk, an I/O error).
    static constexpr double SaveRetrySeconds = 5.0;
    // Seconds of play between two backups of the store, where the device keeps them.
    static constexpr double BackupSeconds = 3600.0;
    // Where unreadable records and counters are copied, below the data folder.
    static constexpr const char* BrokenFolderName = "broken";

    // The player's data folder (the start-up sets it for its run, before the scene loads). Without one,
    // unreadable records are kept in the store under another key instead of a file.
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& DataFolder();
    // The running application's version, written to "version" when it changes.
    static void SetAppVersion(std::string version);
    static const std::string& AppVersion();

    // The store key of a continent's record: "CD[0]" for continent 0.
    static std::string ContinentKey(int continentId);

    ObservableValue<bool> SoundEnabled{true};
    ObservableValue<bool> VibrationEnabled{false};
    ObservableValue<int> TutorialRoadsBuilt{0};
    ObservableValue<bool> RoadTutorialCompleted{false};
    ObservableValue<bool> UpgradeTutorialCompleted{false};
    ObservableValue<int> AreaOpenedNum{1};
    ObservableValue<int> Keys{0}; // the second currency
    ObservableValue<DateTime> LastShownRateUsTime;
    ObservableValue<int> RateUsStatus{0};
    ObservableValue<int> RateUsClosedCount{0};
    // Read and stored only while the reset bonus is switched on (CoreConfig::ResetBonusEnabled).
    ObservableValue<int> ContinentsCompleted{0};

    // Executed by every save of the record after the record is written and before the store is
    // flushed: what must reach the store in the same commit as the record writes itself here.
    Signal<> Saving;

    // Why the progress is not being saved now (the store's cause, "database or disk is full"), or
    // empty while saves land; the screen tells the player, and a save is tried again every
    // SaveRetrySeconds until one lands.
    ObservableValue<std::string> SaveTrouble;

    // The current continent record; valid (sized to the continent) once the manager has registered.
    ContinentSaveData CCData;

    // Makes the stored record of the continent current, or a new one (saved at once) when there is
    // none or it cannot be read; with the developer switch OpenAllCountry the record is maxed and
    // saved. The stored record is fitted to the continent's counts.
    void LoadContinentData(const CContinent& continent);
    // Writes CCData under its key and flushes the store. Does nothing before a record is loaded,
    // so an empty record never overwrites the player's.
    void SaveContinentData();
    // A level change: saves the record now when LevelSaveMinSeconds (0: always) have passed since
    // the last save, or else marks it due for the moment they have. Any save before then writes the
    // same record, level included, and clears the mark.
    void SaveLevelChange();
    // True while a level change waits for its save.
    bool LevelSaveDue() const { return _levelSaveDue; }
    // A new record for the continent: start money, the start country and area open.
    std::unique_ptr<ContinentSaveData> GetDefaultContinentData(const CContinent& continent) const;
    // Opens everything in record (developer option): money, level, speed upgrade, every city at the
    // highest grade in one chain, every area and country open. Returns record.
    static ContinentSaveData& SetContinentDataToMaxed(ContinentSaveData& record);
    // Writes the running version to "version" (and flushes) when it differs from the stored one.
    void HandleAppVersion();

    // Keys awarded whose flight to the key counter has not landed: they are the player's already,
    // so the stored key count holds them (written now, flushed with the next save) while Keys shows
    // them only when they land.
    void KeysTakeOff(int count);
    // The keys of a flight landed: they join Keys. Keys stored by a launch that began after they took
    // off are in Keys already and are not added twice.
    void KeysLand(int count);

    // One more continent completed: written now (with the reset bonus on), flushed with the reset's
    // save of the record, so a kill keeps both or neither.
    void CountCompletedContinent();

    // Every key the player owns: the shown ones and those still flying to the counter.
    int KeysOwned() const { return Keys.Value() + _keysInFlight; }

    // Deletes every stored key and flushes (the developer panel's reset). The current record is
    // dropped unsaved, so no later save writes the old progress back before the game quits.
    void WipeStore();

    // The save as a code carries it, saved first; nothing and why when there is no record yet.
    std::optional<SaveContents> ExportSave(std::string& error);
    // A save code checked against the current continent (see SaveCode::Decode).
    DecodedSave CheckSaveCode(std::string_view code) const;
    // Replaces the player's save with a checked save code's: the current progress is saved and a
    // backup of the store is kept first (where the device keeps backups; without that copy nothing
    // is replaced), then the record and counters are written in one commit. The run's record and
    // bindings are dropped unsaved, so nothing of this run writes the old progress back: the game
    // must start again to play the imported save. False and why when nothing was replaced.
    bool ReplaceWithImported(const DecodedSave& save, std::string& error);

    // True once a continent record is current.
    bool ContinentLoaded() const { return _continentLoaded; }
    // The level the continent record held when it was loaded: the level whose area openings the
    // record already holds, so any level above it reached since still owes its openings.
    int LevelAtLoad() const { return _levelAtLoad; }

protected:
    AsyncTask<> ManagerInitialization() override;
    void OnManagerDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    // Reads the stored record (stored: what the key holds, in any kind) into a copy of fresh, a new
    // record for the continent, so a member that does not read keeps the new record's value, then
    // fits it to the continent. Null when nothing of it reads; else each member that did not read
    // and each repair is logged and added to repairs.
    std::unique_ptr<ContinentSaveData> ReadStoredRecord(const std::string& key,
                                                        const ContinentSaveData& fresh,
                                                        const std::string& stored,
                                                        std::vector<std::string>& repairs);
    // Copies what a stored record held where the player can find it, before a new or repaired
    // record is saved over it, and says where. True when the copy is safe.
    bool KeepStoredRecord(const std::string& key, const std::string& text, bool repaired);
    // Copies what a counter's key holds aside when it is not an integer (text, a blob, a float),
    // before its binding writes the default over it.
    void KeepCounterOfAnotherKind(const char* key);
    // Keeps text in <data folder>/broken/<key>-<time><extension> (without a data folder, in the
    // store under broken/<key>-<time>) and logs one warning: "The <what> was copied to <where>;
    // <replacedBy>". True when the copy is safe.
    bool KeepCopy(const std::string& key, const std::string& text, const char* extension,
                  const std::string& what, const char* replacedBy);
    void CountPlayTime();
    void LoadContinentsCompleted();
    void StoreKeys();
    double LevelSaveMinSeconds() const;

    MConfig* _mConfig = nullptr;
    bool _continentLoaded = false;
    int _levelAtLoad = 0;
    double _secondsSinceSave = 0.0;
    bool _levelSaveDue = false;
    double _secondsSinceRetry = 0.0;
    double _secondsSinceBackup = 0.0;
    int _keysInFlight = 0;
    bool _replacedByImport = false; // nothing of this run is written any more
};

} // namespace wf
