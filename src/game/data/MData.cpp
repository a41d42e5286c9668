/*
 * Loads the continent record and the counters beside it from the store, keeps them current during
 * play and writes them back. Start-up copies aside counters of the wrong kind, binds the values,
 * then reads the record, fits it to the continent and puts it in CCData. From then on a per-frame
 * tick decides when to save, and every save of the record goes through SaveContinentData. The flag
 * _continentLoaded guards that path: while it is false nothing writes the record, which is how an
 * unreadable, wiped or replaced save is protected. Text that would be overwritten is first copied
 * to a file or to a spare store key.
 */
#include "game/data/MData.h"

#include "framework/modules/WallClock.h"
#include "game/config/MConfig.h"
#include "game/data/SaveCode.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CContinent.h"
#include "platform/async/Awaiters.h"
#include "platform/loop/Engine.h"
#include "platform/loop/RunState.h"
#include "platform/loop/Time.h"
#include "platform/store/StoreBackup.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

namespace wf {

namespace {

// The area id of each city on the map, by city id (-1 where no city of that id is there), so the
// stored roads can be checked against the areas that are open.
std::vector<int> CityAreas(int cityCount) {
    // A negative count gives an empty list here instead of a huge size_t, and every city then
    // fails the bounds check below. A city without a parent area keeps -1, as does an id that no
    // city uses.
    std::vector<int> areas(size_t(std::max(cityCount, 0)), -1);
    const auto& cities = CCity::GetAllComponents();
    for (int i = 0; i < cities.Count(); ++i) {
        const CCity* city = cities[i];
        if (city->UniqueID >= 0 && size_t(city->UniqueID) < areas.size() && city->ParentArea) {
            areas[size_t(city->UniqueID)] = city->ParentArea->UniqueID;
        }
    }
    return areas;
}

constexpr const char* DefaultAppVersion = "0.1.0";

// Given by the start-up of each run; a run that is given none has none.
std::filesystem::path& DataFolderPath() {
    static std::filesystem::path path;
    static const RunState::Reset reset{[] { DataFolderPath().clear(); }};
    return path;
}

std::string& AppVersionText() {
    static std::string version = DefaultAppVersion;
    static const RunState::Reset reset{[] { AppVersionText() = DefaultAppVersion; }};
    return version;
}

// "20261222T234822Z": sorts by time and has no characters a file system refuses.
std::string UtcStamp() {
    DateTime now = DateTime::UtcNow();
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year(), now.Month(), now.Day(), now.Hour(),
                       now.Minute(), now.Second());
}

bool WriteWholeFile(const std::filesystem::path& file, const std::string& text) {
    // Binary mode keeps the bytes as they were stored, with no line-end translation.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    // Closing before the result is read makes a failure of the last buffered write count too; a
    // file that never opened also gives false.
    out.close();
    return bool(out);
}

// Counters of the player's progress kept beside the record.
constexpr const char* TutorialRoadsBuiltKey = "TutorialRoadsBuilt";
constexpr const char* RoadTutorialCompletedKey = "RoadTutorialCompleted";
constexpr const char* UpgradeTutorialCompletedKey = "UpgradeTutorialCompleted";
constexpr const char* AreaOpenedNumKey = "AreaOpenedNum";

// Only logs; the negative count is passed on unchanged, so code that sizes anything by it has to
// clamp it itself, as CityAreas does.
void CheckCount(int count, const char* name, const MData& m) {
    if (count < 0) {
        m.LogError(fmt::format("the continent's {} is {}; the record gets no such entries", name, count));
    }
}

} // namespace

void MData::SetDataFolder(std::filesystem::path folder) {
    DataFolderPath() = std::move(folder);
}
const std::filesystem::path& MData::DataFolder() {
    return DataFolderPath();
}
void MData::SetAppVersion(std::string version) {
    AppVersionText() = std::move(version);
}
const std::string& MData::AppVersion() {
    return AppVersionText();
}

std::string MData::ContinentKey(int continentId) {
    return fmt::format(fmt::runtime(ContinentKeyFormat), continentId);
}

AsyncTask<> MData::ManagerInitialization() {
    HandleAppVersion();

    // Each counter of progress reads a value of another kind as its default and is written over at
    // once by its binding: what the key held is copied aside first.
    for (const char* key : {KeysKey, TutorialRoadsBuiltKey, RoadTutorialCompletedKey,
                            UpgradeTutorialCompletedKey, AreaOpenedNumKey}) {
        // Must run before the bindings below, which would leave nothing to copy.
        KeepCounterOfAnotherKind(key);
    }
    BindBoolRP(SoundEnabled, "SoundEnabled", true, false);
    BindBoolRP(VibrationEnabled, "VibrationEnabled", false, false);
    BindIntRP(TutorialRoadsBuilt, TutorialRoadsBuiltKey, 0, true);
    BindBoolRP(RoadTutorialCompleted, RoadTutorialCompletedKey, false, true);
    BindBoolRP(UpgradeTutorialCompleted, UpgradeTutorialCompletedKey, false, true);
    BindIntRP(AreaOpenedNum, AreaOpenedNumKey, 1, false);
    // Keys taken off in an earlier enable are in the stored count, and so in Keys now.
    _keysInFlight = 0;
    // Keys has no plain binding because the stored number is not the shown one: StoreKeys adds the
    // keys still in flight, and a binding would write the shown count alone.
    const int storedKeys = GetIntFromPrefs(KeysKey, 0);
    if (storedKeys < 0) {
        LogWarning(fmt::format("{} is {}, which play never reaches: set to 0", KeysKey, storedKeys));
    }
    Keys.SetValue(std::max(storedKeys, 0));
    LifetimeDisposables.Add(Keys.Subscribe([this](const int&) { StoreKeys(); }));
    BindDateTimeRP(LastShownRateUsTime, "LastShownRateUsTime", WallClock::Now(), true);
    BindIntRP(RateUsStatus, "RateUsStatus", 0, true);
    BindIntRP(RateUsClosedCount, "RateUsClosedCount", 0, false);

    const bool found =
        co_await Managers::ResolveAllAsync(*this, "the continent record is not loaded", _mConfig);
    if (!found) {
        // No record has been loaded at this point, so the saves on pause, focus loss or quit do
        // nothing.
        AbortRegistration();
        co_return;
    }
    if (!_mConfig->StartContinent) {
        LogError("Couldn't load the continent record: MConfig has no StartContinent");
        AbortRegistration();
        co_return;
    }
    // Needs _mConfig, so it can't join the bindings above. It comes before the record is loaded so
    // that a save made by that load also flushes a repaired count.
    LoadContinentsCompleted();
    LoadContinentData(*_mConfig->StartContinent);

    _secondsSinceSave = 0.0;
    // Subscribed only after the load, so that no tick runs the save clocks against a record that
    // is still being read.
    LifetimeDisposables.Add(Engine::Current().EveryUpdate().Subscribe([this] { CountPlayTime(); }));

    for (int i = 0; i < 3; ++i) {
        co_await NextFrame();
    }
}

void MData::OnManagerDisable() {
    // The next enable loads the record from the store again: what changed since the last save
    // must be there.
    SaveContinentData();
}

void MData::OnApplicationPause(bool paused) {
    if (paused) {
        SaveContinentData();
    }
}

void MData::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveContinentData();
    }
}

void MData::OnApplicationQuit() {
    SaveContinentData();
}

// Raises the stored count and leaves the shown one alone: with Keys at 5 and 2 taking off, the
// store gets 7 while Keys stays 5.
void MData::KeysTakeOff(int count) {
    _keysInFlight += count;
    StoreKeys();
}

void MData::KeysLand(int count) {
    // After a new enable _keysInFlight is 0, so a flight from before it lands 0 keys here; Keys
    // already got them from the stored count.
    const int landed = std::min(count, _keysInFlight);
    // Has to come before Keys changes, because that change runs StoreKeys. With 5 shown and 2
    // flying, this order stores 7 + 0 = 7; the other way round would store 7 + 2 = 9.
    _keysInFlight -= landed;
    Keys.SetValue(Keys.Value() + landed);
}

void MData::LoadContinentsCompleted() {
    // Clears the count left by an earlier enable, so that it reads 0 while the bonus is off.
    ContinentsCompleted.SetValue(0);
    if (!_mConfig->Core().ResetBonusEnabled) {
        return; // the design's store: no such key is read or written
    }
    KeepCounterOfAnotherKind(ContinentsCompletedKey);
    const int stored = GetIntFromPrefs(ContinentsCompletedKey, 0);
    if (stored < 0) {
        LogWarning(
            fmt::format("{} is {}, which play never reaches: set to 0", ContinentsCompletedKey, stored));
    }
    ContinentsCompleted.SetValue(std::max(stored, 0));
    // A repaired value replaces the stored one with the next save.
    SetIntToPrefs(ContinentsCompletedKey, ContinentsCompleted.Value());
}

void MData::CountCompletedContinent() {
    if (!_mConfig || !_mConfig->Core().ResetBonusEnabled) {
        return;
    }
    ContinentsCompleted.SetValue(ContinentsCompleted.Value() + 1);
    // Not flushed here: the caller's save of the record has to follow.
    SetIntToPrefs(ContinentsCompletedKey, ContinentsCompleted.Value());
}

void MData::StoreKeys() {
    if (_replacedByImport) {
        return; // the imported save's keys are the player's now
    }
    SetIntToPrefs(KeysKey, Keys.Value() + _keysInFlight);
}

// Runs once per frame. It uses unscaled time, so slowing or stopping the game's time scale doesn't
// delay saves or backups.
void MData::CountPlayTime() {
    _secondsSinceSave += double(Time::UnscaledDeltaTime());
    _secondsSinceBackup += double(Time::UnscaledDeltaTime());
    if (_secondsSinceBackup >= BackupSeconds) {
        _secondsSinceBackup = 0.0;
        if (IStoreBackup* backups = StoreBackupService::Get()) {
            backups->BackUpInBackground();
        }
    }
    // Two reasons to save: the regular interval, or a level change marked due by SaveLevelChange
    // whose minimum wait is over. Both measure from the last save, whatever caused it, because
    // SaveContinentData resets the clock and the mark.
    if (_secondsSinceSave >= AutosaveSeconds ||
        (_levelSaveDue && _secondsSinceSave >= LevelSaveMinSeconds())) {
        SaveContinentData();
    }
    // A failed save keeps its changes pending in the store; trying again is what saves them once
    // the disk has room.
    const std::string trouble = Store().SaveFailure();
    // A new cause of failure restarts the retry clock, so the first retry comes a full
    // SaveRetrySeconds after the trouble was noticed or changed.
    if (trouble != SaveTrouble.Value()) {
        SaveTrouble.SetValue(trouble);
        _secondsSinceRetry = 0.0;
    }
    if (!trouble.empty()) {
        _secondsSinceRetry += double(Time::UnscaledDeltaTime());
        if (_secondsSinceRetry >= SaveRetrySeconds) {
            _secondsSinceRetry = 0.0;
            SaveContinentData();
        }
    }
}

void MData::HandleAppVersion() {
    if (GetStringFromPrefs(VersionKey, "") == AppVersion()) {
        return;
    }
    SetStringToPrefs(VersionKey, AppVersion());
    SaveData();
}

void MData::LoadContinentData(const CContinent& continent) {
    const std::string key = ContinentKey(continent.UniqueID);
    CheckCount(continent.CitiesCount, "CitiesCount", *this);
    CheckCount(continent.AreasCount, "AreasCount", *this);
    CheckCount(continent.CountriesCount, "CountriesCount", *this);

    // Built even when a stored record exists: it supplies the values for members that don't read,
    // the shape to fit the record to, and the replacement if nothing reads.
    std::unique_ptr<ContinentSaveData> fresh = GetDefaultContinentData(continent);
    std::unique_ptr<ContinentSaveData> record;
    // Whatever the key holds, even a row the store cannot read, is the player's: a copy is kept
    // before anything is written over it.
    if (const std::optional<std::string> stored = Store().CopyOf(key)) {
        std::vector<std::string> repairs;
        record = ReadStoredRecord(key, *fresh, *stored, repairs);
        // A record that read whole needs no copy. One that was repaired or is unreadable does,
        // since a later save overwrites its text.
        const bool keepCopy = !record || !repairs.empty();
        if (keepCopy && !KeepStoredRecord(key, *stored, record != nullptr)) {
            // Nowhere to keep the player's text: leave it in place and play on a record that
            // lives in memory only, rather than overwrite it.
            LogError("The continent record " + key + " is left as stored; progress of this run is not saved");
            CCData.AssignFrom(record ? *record : *fresh);
            // This makes SaveContinentData return early for the rest of the run, so the stored
            // text stays untouched.
            _continentLoaded = false;
            return;
        }
    }
    // Stays false for a repaired record: its repairs are in CCData at once but reach the store
    // only with the next regular save.
    bool saveNow = false;
    if (!record) {
        record = std::move(fresh);
        saveNow = true;
    }

    if (_mConfig && _mConfig->Dev().OpenAllCountry) {
        SetContinentDataToMaxed(*record);
        saveNow = true;
    }

    CCData.AssignFrom(*record);
    // Read after the developer switch has been applied, so a maxed record counts its raised level
    // as the level at load.
    _levelAtLoad = CCData.Level;
    // Must be set before the save below, which would otherwise do nothing.
    _continentLoaded = true;
    if (saveNow) {
        SaveContinentData();
    }
}

std::unique_ptr<ContinentSaveData> MData::ReadStoredRecord(const std::string& key,
                                                           const ContinentSaveData& fresh,
                                                           const std::string& stored,
                                                           std::vector<std::string>& repairs) {
    // The typed read must give exactly the text that the raw copy holds. A difference means the
    // key holds something other than readable text, and parsing it would be pointless.
    if (GetStringFromPrefs(key, "") != stored) {
        LogError("The continent record " + key +
                 " is not stored as text: a row the store could not read, or a value of another kind");
        return nullptr;
    }
    // A member that does not read keeps the new record's value, and the rest is the player's.
    auto record = std::make_unique<ContinentSaveData>();
    record->AssignFrom(fresh);
    // Collecting every error instead of stopping at the first lets one bad member cost only
    // itself.
    JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
    if (!ReadSerializedInto(key, *record, ctx)) {
        return nullptr;
    }
    // Takes the city count from the fresh record, so the area list has one entry for each city the
    // continent should have.
    FitReadRecord(*record, fresh, ctx, repairs, CityAreas(int(fresh.CitiesData.size())));
    for (const std::string& repair : repairs) {
        LogWarning(key + ": " + repair);
    }
    return record;
}

// The repaired flag changes only the wording of the log; the copying is the same.
bool MData::KeepStoredRecord(const std::string& key, const std::string& text, bool repaired) {
    return KeepCopy(key, text, ".json",
                    repaired ? "continent record " + key + " as stored before its repairs"
                             : "unreadable continent record " + key,
                    repaired ? "the repaired record replaces it" : "a new record replaces it");
}

void MData::KeepCounterOfAnotherKind(const char* key) {
    const std::optional<std::string> stored = Store().CopyOf(key);
    // An integer reads back as itself whatever the default asked; any other kind gives the default.
    const bool holdsInteger = Store().GetInt(key, 0) != 0 || Store().GetInt(key, 1) != 1;
    if (!stored || holdsInteger) {
        return;
    }
    if (!KeepCopy(key, *stored, ".txt", fmt::format("value of {}, which is not an integer,", key),
                  "its default replaces it")) {
        LogError(fmt::format("{} holds no integer and its value could not be kept anywhere", key));
    }
}

bool MData::KeepCopy(const std::string& key, const std::string& text, const char* extension,
                     const std::string& what, const char* replacedBy) {
    const std::string name = key + "-" + UtcStamp();
    const std::filesystem::path& folder = DataFolder();
    if (!folder.empty()) {
        std::error_code ec;
        const std::filesystem::path brokenFolder = folder / BrokenFolderName;
        std::filesystem::create_directories(brokenFolder, ec);
        std::filesystem::path file = brokenFolder / (name + extension);
        // Two failures within one second must not overwrite each other.
        for (int n = 1; std::filesystem::exists(file, ec); ++n) {
            file = brokenFolder / fmt::format("{}-{}{}", name, n, extension);
        }
        if (!ec && WriteWholeFile(file, text)) {
            LogWarning(fmt::format("The {} was copied to {}; {}", what, file.string(), replacedBy));
            return true;
        }
        LogError(
            fmt::format("Couldn't copy the {} to {}{}", what, file.string(), ec ? ": " + ec.message() : ""));
    }
    // No file to keep it in: keep it in the store, under a key nothing else reads.
    std::string keptKey = std::string(BrokenFolderName) + "/" + name;
    for (int n = 1; Store().HasKey(keptKey); ++n) {
        keptKey = fmt::format("{}/{}-{}", BrokenFolderName, name, n);
    }
    SetStringToPrefs(keptKey, text);
    // The copy counts only once it is flushed: on true the caller goes on to overwrite the
    // original.
    if (!Store().Flush()) {
        return false;
    }
    LogWarning(fmt::format("The {} was kept in the store under the key {}; {}", what, keptKey, replacedBy));
    return true;
}

std::optional<SaveContents> MData::ExportSave(std::string& error) {
    // Brings the store up to date first, because the code is built from the store and not from
    // CCData.
    SaveContinentData();
    if (!_continentLoaded) {
        error = "There is no save to export yet";
        return std::nullopt;
    }
    return SaveCode::FromStore(Store(), CCData.ContinentId, error);
}

DecodedSave MData::CheckSaveCode(std::string_view code) const {
    if (!_continentLoaded || !_mConfig || !_mConfig->StartContinent) {
        DecodedSave refused;
        refused.Error = "The game has no save loaded to replace; nothing was changed";
        return refused;
    }
    // Decodes against a new record of the start continent, so the code is judged by that
    // continent's shape and not by the player's progress. Neither the store nor CCData is changed.
    return SaveCode::Decode(code, *GetDefaultContinentData(*_mConfig->StartContinent));
}

// Expects a save that decoded successfully: its Record is dereferenced at the end without a check.
// Up to the backup, a failure returns with the run still saving as before.
bool MData::ReplaceWithImported(const DecodedSave& save, std::string& error) {
    SaveContinentData();
    // Waits for the current progress to be written, so that the backup taken next includes it.
    if (!Store().WaitForWrites()) {
        error = "the current save could not be written first; nothing was changed";
        return false;
    }
    if (IStoreBackup* backups = StoreBackupService::Get()) {
        std::string why;
        if (!backups->BackUpNow(why)) {
            error = "a backup of the current save could not be kept (" + why + "); nothing was changed";
            return false;
        }
    }
    // All three steps must come before the import is written. The first flag stops saves of the
    // record, the second stops StoreKeys, and clearing the disposables ends the bindings and the
    // frame tick; any of these could otherwise put old values over the imported ones.
    _continentLoaded = false;
    _replacedByImport = true;
    LifetimeDisposables.Clear();
    SaveCode::WriteTo(save, Store());
    if (!Store().Flush() || !Store().WaitForWrites()) {
        error = "the imported save could not be written; the save is as it was";
        return false;
    }
    Log("Imported a save code: " + SaveSummary::Of(*save.Record).Describe());
    return true;
}

void MData::WipeStore() {
    // Cleared first, so that a save on quit can't write the record back into the emptied store.
    _continentLoaded = false;
    ResetData();
    SaveData();
    Log("Every stored key deleted");
}

void MData::SaveContinentData() {
    if (!_continentLoaded) {
        return;
    }
    // The order matters: the record is written, then the listeners of Saving add their values,
    // then SaveData flushes it all together. A listener that wrote after the flush would miss this
    // commit.
    SetSerializableToPrefs(ContinentKey(CCData.ContinentId), CCData);
    Saving.Execute();
    SaveData();
    // Reset whether or not the write landed; a failure shows up in SaveTrouble, and CountPlayTime
    // retries on its own shorter clock.
    _secondsSinceSave = 0.0;
    _levelSaveDue = false;
}

void MData::SaveLevelChange() {
    // With a minimum of 10 seconds, a level reached 4 seconds after the last save is only marked,
    // and the frame tick saves it about 6 seconds later. With 0 the test is met every time.
    if (_secondsSinceSave >= LevelSaveMinSeconds()) {
        SaveContinentData();
    } else {
        _levelSaveDue = true;
    }
}

double MData::LevelSaveMinSeconds() const {
    return _mConfig ? double(_mConfig->Core().LevelSaveMinSeconds) : 0.0;
}

std::unique_ptr<ContinentSaveData> MData::GetDefaultContinentData(const CContinent& continent) const {
    auto record = std::make_unique<ContinentSaveData>();
    ContinentSaveData::Shape shape;
    shape.ContinentId = continent.UniqueID;
    shape.Cities = continent.CitiesCount;
    shape.Areas = continent.AreasCount;
    shape.Countries = continent.CountriesCount;
    shape.StartAreaId = continent.StartAreaId;
    shape.StartCountryId = continent.StartCountryId;
    // Before MConfig is resolved, the default built into CoreConfig stands in for the configured
    // start money.
    shape.StartMoney = _mConfig ? double(_mConfig->Core().StartMoney) : double(CoreConfig{}.StartMoney);
    std::vector<std::string> faults;
    record->MakeNew(shape, faults);
    for (const std::string& fault : faults) {
        LogError(fault);
    }
    return record;
}

// Changes the record in place and leaves what it doesn't name, such as the income and exp upgrade
// levels, as it was.
ContinentSaveData& MData::SetContinentDataToMaxed(ContinentSaveData& record) {
    // Half of the largest double leaves room for income to be added without the sum becoming
    // infinite.
    record.Money = std::numeric_limits<double>::max() / 2.0;
    record.Level = 100;
    record.SpeedUpgradeLevel = 50;
    for (auto& country : record.CountriesData) {
        country.Unlocked = true;
        country.UnlockedAreasCount = 1;
    }
    // Signed on purpose: an empty list gives -1 and the loop below doesn't run.
    const int last = int(record.CitiesData.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        auto& city = record.CitiesData[size_t(i)];
        city.Grade = CitySaveData::MaxGrade;
        // Old roads are dropped before the chain is built. Each link is entered at both ends:
        // three cities get 0: [1], 1: [0, 2] and 2: [1], while a single city gets none.
        city.ConnectedCities.clear();
        if (i > 0) {
            city.ConnectedCities.push_back(i - 1);
        }
        if (i != last) {
            city.ConnectedCities.push_back(i + 1);
        }
    }
    for (size_t i = 0; i < record.AreasData.size(); ++i) {
        // The number in the middle counts from 1 in list order, so area 0 gets 1 and area 4 gets
        // 5.
        record.AreasData[i] = {true, int(i) + 1, true};
    }
    return record;
}

} // namespace wf
