// The player-data manager on the two-city continent: the stored form of a new record, first and
// second starts, the developer's maxed record, when the record is written, and what happens to
// stored records that are broken or do not fit the continent.
#include "DataFixture.h"
#include "framework/modules/JsonRecord.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreBackup.h"
#include "platform/store/StoreTestSupport.h"

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

namespace wf::test {
namespace {

// The exact text a first start stores, so member order and number format count: 500 is written
// without a decimal point. The fixture's map has two cities, one area and one country, and the
// start area and country are open from the beginning.
const std::string NewRecordText =
    R"({"ContinentId":0,"Level":0,"Money":500,"CurrentLevelProgress":0,"SpeedUpgradeLevel":0,)"
    R"("IncomeUpgradeLevel":0,"ExpUpgradeLevel":0,"CanUnlockNewAreasCount":{"value":0},"UnlockedAreasCount":1,)"
    R"("LastUnlockedArea":0,"CitiesData":[{"Grade":0,"ConnectedCities":[]},{"Grade":0,"ConnectedCities":[]}],)"
    R"("AreasData":[{"Unlocked":true,"UnlockedAtLevel":1,"AllCitiesConnected":false}],)"
    R"("CountriesData":[{"Unlocked":true,"UnlockedAreasCount":1}]})";

// A record of a player some way into the game (both cities joined, two openings waiting).
const std::string PlayedRecordText =
    R"({"ContinentId":0,"Level":3,"Money":1234.5,"CurrentLevelProgress":77.25,"SpeedUpgradeLevel":2,)"
    R"("IncomeUpgradeLevel":4,"ExpUpgradeLevel":1,"CanUnlockNewAreasCount":{"value":2},"UnlockedAreasCount":1,)"
    R"("LastUnlockedArea":0,"CitiesData":[{"Grade":2,"ConnectedCities":[1]},{"Grade":1,"ConnectedCities":[0]}],)"
    R"("AreasData":[{"Unlocked":true,"UnlockedAtLevel":1,"AllCitiesConnected":true}],)"
    R"("CountriesData":[{"Unlocked":true,"UnlockedAreasCount":1}]})";

class MDataTest : public DataFixture {
protected:
    // The name is the same for every call within one test, so a second call empties the folder the
    // first one returned. Tests that loop over cases must read a case's files before they start
    // the next.
    std::filesystem::path TempFolder() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("wf_mdata_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        folders.push_back(dir);
        return dir;
    }
    void TearDown() override {
        // The list may name one folder several times; remove_all does not fail on a path that is
        // already gone.
        for (const auto& f : folders) {
            std::filesystem::remove_all(f);
        }
    }

    // A new launch whose data folder is a fresh one and whose store holds only the record text.
    std::filesystem::path StartWithStoredRecord(const std::string& text) {
        const auto folder = TempFolder();
        // The ending launch still saves its record, so the store is cleared and filled after this.
        // The other way round, that save would replace the text under test.
        Stop();
        MData::SetDataFolder(folder); // a value of the new launch: every run begins without one
        store.DeleteAll();
        store.SetString("CD[0]", text);
        Start(false);
        return folder;
    }

    // A launch on a store file in a fresh data folder that holds one row, the key's, of the kind and
    // value given as SQL; stopped, so the managers' last saves land in the file. capture holds the
    // lines of the run, not the store's own about rows it could not read.
    std::filesystem::path RunOnStoredRow(const std::string& key, const std::string& row,
                                         LogCapture& capture) {
        const auto folder = TempFolder();
        Stop();
        MData::SetDataFolder(folder);
        SqliteKeyValueStore(folder).Flush(); // makes the file with the store's table
        {
            // The inner scope closes this direct connection before the store opens the same file.
            RawDb raw(folder / SqliteKeyValueStore::FileName);
            // The row supplies the two columns after the key. In the cases below kind 0 goes with
            // an integer, 1 with a float and 2 with text.
            EXPECT_TRUE(raw.Exec("INSERT INTO prefs VALUES ('" + key + "', " + row + ")")) << raw.LastError();
        }
        SqliteKeyValueStore onDisk(folder);
        // The capture was made by the caller, so it already holds lines from ending the previous
        // launch and opening the store.
        capture.Clear();
        // Makes the file the player's store until the function returns. Being declared after
        // onDisk, it is taken down before the store it points to.
        PlayerStore::Scope installed(onDisk);
        Start(false);
        // Stopped while the file is still installed, so the last saves go there and not to the
        // fixture's memory store.
        Stop();
        return folder;
    }

    // The texts of the copies kept in the folder's broken/, by file name.
    static std::map<std::string, std::string> KeptCopies(const std::filesystem::path& folder) {
        std::map<std::string, std::string> kept;
        // No folder means nothing was kept; iterating over a missing directory would throw.
        if (!std::filesystem::exists(folder / "broken")) {
            return kept;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder / "broken")) {
            // Binary, so the copy is compared byte for byte with what was stored.
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream copy;
            // An empty file sets the fail bit of copy but leaves str() empty, which is what the
            // empty record's case expects.
            copy << in.rdbuf();
            kept[entry.path().filename().string()] = copy.str();
        }
        return kept;
    }

    std::vector<std::filesystem::path> folders;
};

TEST_F(MDataTest, FirstStartCreatesEveryKeyAndTheNewRecordInItsExactForm) {
    Start(false);
    for (const char* key : {"version", "SoundEnabled", "VibrationEnabled", "TutorialRoadsBuilt",
                            "RoadTutorialCompleted", "UpgradeTutorialCompleted", "AreaOpenedNum", "Keys",
                            "LastShownRateUsTime", "RateUsStatus", "RateUsClosedCount", "CD[0]"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(store.GetString("version", ""), MData::AppVersion());
    EXPECT_EQ(StoredRecord(), NewRecordText);
    // The fallback of -1 is not the expected value, so an absent key fails here too.
    EXPECT_EQ(store.GetInt("AreaOpenedNum", -1), 1);
    EXPECT_EQ(store.GetInt("SoundEnabled", -1), 1);
    EXPECT_EQ(mData->CCData.Money, 500.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(MDataTest, SecondStartReadsTheRecordBackUnchanged) {
    // Stored before Start, because the manager reads the store while it starts.
    store.SetString("CD[0]", PlayedRecordText);
    store.SetInt("Keys", 7);
    Start(false);
    const ContinentSaveData& cc = mData->CCData;
    EXPECT_EQ(cc.Level, 3);
    EXPECT_EQ(cc.Money, 1234.5);
    EXPECT_EQ(cc.CurrentLevelProgress, 77.25);
    EXPECT_EQ(cc.CanUnlockNewAreasCount.Value(), 2);
    EXPECT_EQ(cc.CitiesData[0].ConnectedCities, std::vector<int>{1});
    EXPECT_TRUE(cc.AreasData[0].AllCitiesConnected);
    EXPECT_EQ(mData->Keys.Value(), 7);
    // Writing the record out again gives the same text, so the members not checked above were read
    // without loss as well.
    EXPECT_EQ(JsonRecord::ToText(cc), PlayedRecordText);
    EXPECT_EQ(StoredRecord(), PlayedRecordText);

    // And a record this run writes comes back on the next one.
    mData->CCData.Money = 99.0;
    // Saved explicitly, then read by a new engine on the same store.
    mData->SaveContinentData();
    Restart(false);
    EXPECT_EQ(mData->CCData.Money, 99.0);
    EXPECT_EQ(mData->CCData.CanUnlockNewAreasCount.Value(), 2);
}

TEST_F(MDataTest, OpenAllCountryMaxesTheStoredRecordOnEveryStart) {
    store.SetString("CD[0]", PlayedRecordText);
    // Set before Start, which is when the config is handed to the managers.
    config.Dev->OpenAllCountry = true;
    Start(false);
    const ContinentSaveData& cc = mData->CCData;
    EXPECT_EQ(cc.Money, 8.988465674311579e307);
    EXPECT_EQ(cc.Level, 100);
    EXPECT_EQ(cc.SpeedUpgradeLevel, 50);
    ASSERT_EQ(cc.CitiesData.size(), 2u);
    // 3 is the top grade: a stored grade above it is brought down to 3.
    EXPECT_EQ(cc.CitiesData[0].Grade, 3);
    // With two cities the chain is a single road, listed at both its ends.
    EXPECT_EQ(cc.CitiesData[0].ConnectedCities, std::vector<int>{1});
    EXPECT_EQ(cc.CitiesData[1].ConnectedCities, std::vector<int>{0});
    EXPECT_TRUE(cc.AreasData[0].Unlocked && cc.AreasData[0].AllCitiesConnected);
    EXPECT_EQ(cc.AreasData[0].UnlockedAtLevel, 1);
    EXPECT_TRUE(cc.CountriesData[0].Unlocked);
    // What the option does not touch stays as stored.
    EXPECT_EQ(cc.IncomeUpgradeLevel, 4);
    EXPECT_EQ(cc.ExpUpgradeLevel, 1);
    EXPECT_EQ(cc.CurrentLevelProgress, 77.25);
    EXPECT_EQ(cc.CanUnlockNewAreasCount.Value(), 2);
    // The maxed record is already in the store after the start and does not wait for a later save.
    EXPECT_EQ(StoredRecord(), JsonRecord::ToText(cc));
}

TEST_F(MDataTest, MaxedCitiesFormOneChainInIdOrder) {
    ContinentSaveData record;
    // Four cities give the chain two inner links: city 1 joins 0 and 2, while the ends, 0 and 3,
    // have one connection apiece. The lists are compared in order, so they must be ascending.
    record.CitiesData.resize(4);
    record.AreasData.resize(3);
    MData::SetContinentDataToMaxed(record);
    const std::vector<std::vector<int>> chain = {{1}, {0, 2}, {1, 3}, {2}};
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(record.CitiesData[i].ConnectedCities, chain[i]) << i;
    }
    // An area's level is its index plus one, so area 2 gets 3.
    EXPECT_EQ(record.AreasData[2].UnlockedAtLevel, 3);
}

TEST_F(MDataTest, TheRecordIsWrittenOnPauseFocusLossAndQuitOnly) {
    struct Case {
        const char* name;
        void (*event)(Engine&);
        bool saves;
    };
    // Quit comes last, as the cases share one running engine.
    const std::vector<Case> cases = {
        {"pause", [](Engine& e) { e.NotifyPause(true); }, true},
        {"resume", [](Engine& e) { e.NotifyPause(false); }, false},
        {"focus lost", [](Engine& e) { e.NotifyFocus(false); }, true},
        {"focus gained", [](Engine& e) { e.NotifyFocus(true); }, false},
        {"quit", [](Engine& e) { e.NotifyQuit(); }, true},
    };
    Start(false);
    for (const auto& c : cases) {
        // Makes the record differ from the stored text before the event; otherwise an event that
        // does not save would still find the two equal. Money goes from 500 to 501 and is saved on
        // pause, the 502 on resume is not, and the 503 on focus loss is.
        mData->CCData.Money += 1.0;
        const int flushes = store.FlushCount();
        c.event(*engine);
        // Both checks work in both directions: an event that should not save must leave the flush
        // count and the stored text alone.
        EXPECT_EQ(store.FlushCount() > flushes, c.saves) << c.name;
        EXPECT_EQ(StoredRecord() == JsonRecord::ToText(mData->CCData), c.saves) << c.name;
    }
}

TEST_F(MDataTest, SwitchingTheManagerOffAndOnKeepsWhatChangedSinceTheLastSave) {
    Start(false);
    // Changed in memory without a save. Coming back with 500 would mean the restarted manager had
    // read an old record over it.
    mData->CCData.Money = 1500.0;
    mData->Object().SetActive(false);
    mData->Object().SetActive(true);
    Frames(5);
    // The same manager must be registered again, not merely still hold its data.
    ASSERT_EQ(Managers::Resolve<MData>(), mData);
    EXPECT_EQ(mData->CCData.Money, 1500.0);
}

TEST_F(MDataTest, ANegativeCounterIsRepairedWithAWarning) {
    // Both counters are set before the start that has to repair them.
    store.SetInt("Keys", -6);
    store.SetInt("ContinentsCompleted", -2);
    LogCapture capture;
    Start(false);
    EXPECT_EQ(mData->Keys.Value(), 0);
    // The repaired counter is written to the store during the start, unlike repairs to the
    // continent record, which stay in memory until the next save.
    EXPECT_EQ(store.GetInt("Keys", -1), 0);
    EXPECT_TRUE(capture.Contains("Keys is -6, which play never reaches: set to 0"));
    EXPECT_EQ(mData->ContinentsCompleted.Value(), 0);
    EXPECT_EQ(store.GetInt("ContinentsCompleted", -1), 0);
    EXPECT_TRUE(capture.Contains("ContinentsCompleted is -2, which play never reaches: set to 0"));
}

TEST_F(MDataTest, TheContinentsCompletedAreNeitherReadNorWrittenWithTheResetBonusOff) {
    // With the bonus off, the stored 3 must not show up in the counter, and neither counting a
    // continent nor saving may change it in the store.
    config.Core->ResetBonusEnabled = false;
    store.SetInt("ContinentsCompleted", 3);
    Start(false);
    EXPECT_EQ(mData->ContinentsCompleted.Value(), 0);
    mData->CountCompletedContinent();
    mData->SaveContinentData();
    EXPECT_EQ(mData->ContinentsCompleted.Value(), 0);
    EXPECT_EQ(store.GetInt("ContinentsCompleted", -1), 3);
    // Removed while the first launch still runs, so both its closing save and the next start must
    // leave the key absent.
    store.DeleteKey("ContinentsCompleted");
    Restart(false);
    EXPECT_FALSE(store.HasKey("ContinentsCompleted"));
}

TEST_F(MDataTest, KeysAreWrittenAtOnceButFlushedWithTheNextSave) {
    Start(false);
    const int flushes = store.FlushCount();
    mData->Keys.SetValue(5);
    EXPECT_EQ(store.GetInt("Keys", -1), 5);
    // The value is in the store but not yet flushed; setting a counter does not cost a flush of
    // its own.
    EXPECT_EQ(store.FlushCount(), flushes);
    engine->NotifyPause(true);
    // Exactly one more flush, which covers the key counter and the record together.
    EXPECT_EQ(store.FlushCount(), flushes + 1);
}

// The device's backups, counted: started off the frame, never waited for.
class CountedBackups final : public IStoreBackup {
public:
    void BackUpInBackground() override { ++Started; }
    bool BackUpNow(std::string&) override {
        // A failure that does not return, because gtest's fatal form needs a function returning
        // void.
        ADD_FAILURE() << "play must not wait for a backup";
        return false;
    }
    int Started = 0;

private:
    // Installs this object as the backup service for as long as it lives. It is declared after
    // Started, so the counter exists before the service is installed and until after it is
    // removed.
    StoreBackupService::Scope _installed{*this};
};

TEST_F(MDataTest, ABackupIsStartedOnceAnHourOfPlay) {
    // Made before Start, so the manager finds it from its first frame.
    CountedBackups backups;
    Start(false);
    // One second short of the period; the next two seconds end one second past it.
    Seconds(MData::BackupSeconds - 1.0);
    EXPECT_EQ(backups.Started, 0);
    Seconds(2.0);
    EXPECT_EQ(backups.Started, 1);
    // Play now stands at two periods and one second, so a second backup is due, but not a third.
    Seconds(MData::BackupSeconds);
    EXPECT_EQ(backups.Started, 2);
}

TEST_F(MDataTest, TheRecordIsSavedEveryThirtySecondsOfPlay) {
    Start(false);
    mData->CCData.Money = 4321.0;
    // Stops one second before the save is due, so the changed money must not be in the store yet.
    Seconds(MData::AutosaveSeconds - 1.0);
    EXPECT_EQ(StoredRecord(), NewRecordText);
    const int flushes = store.FlushCount();
    Seconds(1.5);
    EXPECT_NE(StoredRecord().find("\"Money\":4321"), std::string::npos) << StoredRecord();
    // One flush in the second and a half that crosses the limit: the save happens once, not on
    // each frame after it.
    EXPECT_EQ(store.FlushCount(), flushes + 1);
}

TEST_F(MDataTest, AQuitSignalLeavesThroughTheQuitPathAndSavesTheRecord) {
    for (int signal : {SIGINT, SIGTERM}) {
        // A fresh launch for each signal, since the one before has quit.
        Restart(false);
        // The signal's number makes the amounts differ, 702 for SIGINT and 715 for SIGTERM on
        // Linux, so the record saved in the first pass cannot satisfy the second.
        mData->CCData.Money = 700.0 + signal;
        const int flushes = store.FlushCount();
        // raise returns after the handler has run. Without a handler in place the process would
        // end here.
        std::raise(signal);
        // The frame limit makes a quit that is not noticed fail the checks below instead of
        // hanging the test.
        engine->Run({.Frames = 10});
        EXPECT_TRUE(engine->QuitRequested()) << signal;
        EXPECT_GT(store.FlushCount(), flushes) << signal;
        EXPECT_NE(StoredRecord().find("\"Money\":" + std::to_string(700 + signal)), std::string::npos)
            << StoredRecord();
    }
}

TEST_F(MDataTest, AnUnreadableRecordIsCopiedToTheBrokenFolderBeforeANewOneReplacesIt) {
    const std::vector<std::string> texts = {
        "",                                            // empty
        R"({"ContinentId":0,"Level":)",                // cut off mid-write
        "[1,2,3]",                                     // not a record at all
        R"({"ContinentId":0,"Money":1e400})",          // a number beyond a double's range
        R"({"Level":1)" + std::string(400, '0') + "}", // an integer beyond it
        // Nesting deep enough to overflow the stack of any recursive walk of the document.
        R"({"ContinentId":0,"Money":)" + std::string(60000, '[') + std::string(60000, ']') + "}",
    };
    for (const std::string& text : texts) {
        LogCapture capture;
        const auto folder = StartWithStoredRecord(text);

        const auto kept = KeptCopies(folder);
        // Must hold before begin() is used below.
        ASSERT_EQ(kept.size(), 1u) << text;
        const std::string& name = kept.begin()->first;
        // rfind with position 0 can match at the very start alone, so this tests for a prefix.
        EXPECT_EQ(name.rfind("CD[0]-", 0), 0u) << name;
        EXPECT_EQ(std::filesystem::path(name).extension(), ".json");
        EXPECT_EQ(kept.begin()->second, text);
        // The log must name the copy's full path, so that it can be found.
        EXPECT_TRUE(capture.Contains((folder / "broken" / name).string())) << text;
        EXPECT_TRUE(capture.Contains("couldn't get correct data for serializable from key \"CD[0]\""))
            << text;
        // The new record is already in the store after the start; it does not wait for an
        // autosave.
        EXPECT_EQ(StoredRecord(), NewRecordText) << text;
    }
}

TEST_F(MDataTest, ARowTheStoreCannotReadIsCopiedAsideBeforeANewRecordIsSavedOverIt) {
    struct Case {
        const char* name;
        std::string row;  // the kind and value columns of the record's row, as SQL
        std::string kept; // what the copy in broken/ holds
    };
    // The bytes of the blob spell the same JSON as the copy beside it. Even so, the run does not
    // load it: a value that is not text under the text kind is copied aside and a new record
    // begins. The last two rows are readable as numbers, but this key has to hold text.
    const std::vector<Case> cases = {
        {"a blob", "2, X'7B224C6576656C223A337D'", R"({"Level":3})"},
        {"text under an unknown kind", "9, '{\"Level\":3}'", R"({"Level":3})"},
        {"an integer under the text kind", "2, 41", "41"},
        {"an integer the store reads", "0, 41", "41"},
        {"a float the store reads", "1, 2.5", "2.5"},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        const auto folder = RunOnStoredRow("CD[0]", c.row, capture);
        const auto kept = KeptCopies(folder);
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(kept.begin()->second, c.kept) << c.name;
        // Opens the file again after the run, so this reads what really reached the disk.
        EXPECT_EQ(SqliteKeyValueStore(folder).GetString("CD[0]", "<absent>"), NewRecordText) << c.name;
    }
}

TEST_F(MDataTest, ACounterOfAnotherKindIsCopiedAsideBeforeItsDefaultIsWrittenOverIt) {
    struct Case {
        const char* key;
        std::string row;  // the kind and value columns of the counter's row, as SQL
        std::string kept; // what the copy in broken/ holds
        int value;        // what the key holds after the run: the counter's default
    };
    // A value of another kind is not converted, even where it could be: the text '7' under Keys is
    // kept as a copy and the counter restarts at 0. AreaOpenedNum holds the float 3.0, is kept as
    // "3" and goes back to its default of 1.
    const std::vector<Case> cases = {
        {"Keys", "2, '7'", "7", 0},
        {"Keys", "2, X'37'", "7", 0}, // a blob
        {"AreaOpenedNum", "1, 3.0", "3", 1},
        {"TutorialRoadsBuilt", "9, '2'", "2", 0}, // an unknown kind
        {"RoadTutorialCompleted", "2, 'true'", "true", 0},
        {"UpgradeTutorialCompleted", "2, X'01'", "\x01", 0},
        {"ContinentsCompleted", "2, 'two'", "two", 0},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        const auto folder = RunOnStoredRow(c.key, c.row, capture);
        const auto kept = KeptCopies(folder);
        ASSERT_EQ(kept.size(), 1u) << c.key << " " << c.row;
        // The copy's name begins with the key it came from.
        EXPECT_EQ(kept.begin()->first.rfind(std::string(c.key) + "-", 0), 0u) << kept.begin()->first;
        EXPECT_EQ(kept.begin()->second, c.kept) << c.key << " " << c.row;
        // One bad row gives one warning; the new record made in the same run adds none.
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << c.key << " " << c.row;
        EXPECT_TRUE(capture.Contains((folder / "broken" / kept.begin()->first).string())) << c.key;
        // The fallback of -1 tells a default that was written from a key that is absent.
        EXPECT_EQ(SqliteKeyValueStore(folder).GetInt(c.key, -1), c.value) << c.key << " " << c.row;
    }
}

TEST_F(MDataTest, WithoutADataFolderTheUnreadableRecordStaysInTheStore) {
    // No data folder is set in this launch, so there is no broken/ directory to copy to and the
    // text has to be kept in the store.
    store.SetString("CD[0]", "{broken");
    Start(false);
    std::string keptKey;
    for (const auto& line : log.Lines()) {
        auto at = line.Text.find("under the key ");
        if (at != std::string::npos) {
            // Cuts the key out of the log line: it begins after the 14 characters of "under the
            // key " and ends before the next semicolon.
            keptKey = line.Text.substr(at + 14, line.Text.find(';', at) - at - 14);
        }
    }
    // Checked before the lookup, so a log line that was not found shows up as an empty key here.
    ASSERT_EQ(keptKey.rfind("broken/CD[0]-", 0), 0u) << keptKey;
    EXPECT_EQ(store.GetString(keptKey, ""), "{broken");
    EXPECT_EQ(StoredRecord(), NewRecordText);
}

TEST_F(MDataTest, StoredRecordsThatDoNotFitTheContinentAreRepaired) {
    struct Case {
        const char* name;
        std::string stored;
        std::string warning;
        void (*check)(const ContinentSaveData&);
    };
    // A case names one warning to look for, though its record may need more than one repair. The
    // check then looks at the record in memory.
    const std::vector<Case> cases = {
        {"fewer cities", R"({"Money":10,"CitiesData":[{"Grade":2,"ConnectedCities":[1]}]})",
         "CitiesData holds 1 records but the continent has 2",
         [](const ContinentSaveData& cc) {
             // The missing city is added at the end with a new record's values, and the city that
             // was stored keeps its grade.
             ASSERT_EQ(cc.CitiesData.size(), 2u);
             EXPECT_EQ(cc.CitiesData[0].Grade, 2);
             EXPECT_EQ(cc.CitiesData[1].Grade, 0);
             EXPECT_EQ(cc.Money, 10.0);
         }},
        {"more areas",
         R"({"AreasData":[{"Unlocked":true,"UnlockedAtLevel":1},{"Unlocked":true},{"Unlocked":true}]})",
         "AreasData holds 3 records but the continent has 1",
         [](const ContinentSaveData& cc) {
             // Surplus records are cut from the end, so the first one stays.
             ASSERT_EQ(cc.AreasData.size(), 1u);
             EXPECT_TRUE(cc.AreasData[0].Unlocked);
         }},
        {"no countries at all", R"({"Level":2,"CountriesData":[]})",
         "CountriesData holds 0 records but the continent has 1",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.CountriesData.size(), 1u);
             EXPECT_EQ(cc.Level, 2);
         }},
        {"connection to a city that is gone",
         R"({"CitiesData":[{"Grade":1,"ConnectedCities":[1,5]},{"Grade":1,"ConnectedCities":[0]}]})",
         "CitiesData[0] held 1 connections to itself or to cities that do not exist",
         [](const ContinentSaveData& cc) {
             // The valid ids are 0 and 1, so 5 is removed and the road to city 1 stays.
             EXPECT_EQ(cc.CitiesData[0].ConnectedCities, std::vector<int>{1});
         }},
        {"a road listed at one end only",
         R"({"CitiesData":[{"Grade":1,"ConnectedCities":[1]},{"Grade":1,"ConnectedCities":[]}]})",
         "CitiesData[0] connects to city 1, which did not connect back: made two-way",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.CitiesData[0].ConnectedCities, std::vector<int>{1});
             // A one-sided road is completed, not removed, so the player keeps it.
             EXPECT_EQ(cc.CitiesData[1].ConnectedCities, std::vector<int>{0});
         }},
        {"money not a number", R"({"Money":"NaN","CurrentLevelProgress":5})", "Money is nan",
         [](const ContinentSaveData& cc) {
             // The text "NaN" does read as a number, so it is the repair that catches it and sets
             // 0. Text that is no number, such as "plenty" in a later test, fails to read and
             // gives the start money of 500 instead.
             EXPECT_EQ(cc.Money, 0.0);
             EXPECT_EQ(cc.CurrentLevelProgress, 5.0);
         }},
        {"money infinite", R"({"Money":"Infinity"})", "Money is inf",
         [](const ContinentSaveData& cc) { EXPECT_EQ(cc.Money, 0.0); }},
        {"progress infinite", R"({"Money":3,"CurrentLevelProgress":"-Infinity"})",
         "CurrentLevelProgress is -inf",
         [](const ContinentSaveData& cc) {
             // An infinite value becomes 0, while the valid money beside it is left alone.
             EXPECT_EQ(cc.CurrentLevelProgress, 0.0);
             EXPECT_EQ(cc.Money, 3.0);
         }},
        // What padding adds is what a new record holds: the start area and country open, so the
        // first road can be built.
        {"no areas or countries", R"({"Money":10,"Level":2,"AreasData":[],"CountriesData":[]})",
         "AreasData holds 0 records but the continent has 1",
         [](const ContinentSaveData& cc) {
             ASSERT_EQ(cc.AreasData.size(), 1u);
             EXPECT_TRUE(cc.AreasData[0].Unlocked);
             EXPECT_EQ(cc.AreasData[0].UnlockedAtLevel, 1);
             ASSERT_EQ(cc.CountriesData.size(), 1u);
             EXPECT_TRUE(cc.CountriesData[0].Unlocked);
             EXPECT_EQ(cc.CountriesData[0].UnlockedAreasCount, 1);
             EXPECT_EQ(cc.Level, 2);
         }},
        // Values no play can reach are brought to the nearest one it can.
        {"grade above the top", R"({"CitiesData":[{"Grade":7},{"Grade":1}]})", "CitiesData[0].Grade is 7",
         [](const ContinentSaveData& cc) {
             // The top grade is 3, so 7 comes down to 3; the city next to it is not touched.
             EXPECT_EQ(cc.CitiesData[0].Grade, 3);
             EXPECT_EQ(cc.CitiesData[1].Grade, 1);
         }},
        {"negative grade", R"({"CitiesData":[{"Grade":2},{"Grade":-1}]})", "CitiesData[1].Grade is -1",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.CitiesData[0].Grade, 2);
             EXPECT_EQ(cc.CitiesData[1].Grade, 0);
         }},
        {"negative money", R"({"Money":-5,"Level":1})", "Money is -5",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.Money, 0.0);
             EXPECT_EQ(cc.Level, 1);
         }},
        {"negative level", R"({"Level":-2,"Money":8})", "Level is -2",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.Level, 0);
             EXPECT_EQ(cc.Money, 8.0);
         }},
        {"negative stat levels", R"({"SpeedUpgradeLevel":-1,"IncomeUpgradeLevel":2,"ExpUpgradeLevel":-9})",
         "ExpUpgradeLevel is -9",
         [](const ContinentSaveData& cc) {
             // The expected warning is about the last of the three, but the first negative level
             // must be repaired as well.
             EXPECT_EQ(cc.SpeedUpgradeLevel, 0);
             EXPECT_EQ(cc.IncomeUpgradeLevel, 2);
             EXPECT_EQ(cc.ExpUpgradeLevel, 0);
         }},
        {"negative counts",
         R"({"CanUnlockNewAreasCount":{"value":-3},"UnlockedAreasCount":-1,)"
         R"("AreasData":[{"Unlocked":true,"UnlockedAtLevel":-4}],)"
         R"("CountriesData":[{"Unlocked":true,"UnlockedAreasCount":-2}]})",
         "AreasData[0].UnlockedAtLevel is -4",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.CanUnlockNewAreasCount.Value(), 0);
             // A negative count becomes 0 and is not worked out again from the area that is open.
             EXPECT_EQ(cc.UnlockedAreasCount, 0);
             EXPECT_EQ(cc.AreasData[0].UnlockedAtLevel, 0);
             EXPECT_EQ(cc.CountriesData[0].UnlockedAreasCount, 0);
         }},
        {"counts above the areas there are",
         R"({"UnlockedAreasCount":5,"AreasData":[{"Unlocked":true,"UnlockedAtLevel":2147483647}],)"
         R"("CountriesData":[{"Unlocked":true,"UnlockedAreasCount":3}]})",
         "UnlockedAreasCount is 5",
         [](const ContinentSaveData& cc) {
             // The map has one area, so that is the ceiling for both counts and for the level at
             // which the area was opened.
             EXPECT_EQ(cc.UnlockedAreasCount, 1);
             EXPECT_EQ(cc.AreasData[0].UnlockedAtLevel, 1);
             EXPECT_EQ(cc.CountriesData[0].UnlockedAreasCount, 1);
         }},
        {"a level without a next one", R"({"Level":2147483647})", "Level is 2147483647",
         [](const ContinentSaveData& cc) { EXPECT_EQ(cc.Level, 2147483646); }},
        {"negative progress", R"({"CurrentLevelProgress":-0.5})", "CurrentLevelProgress is -0.5",
         [](const ContinentSaveData& cc) { EXPECT_EQ(cc.CurrentLevelProgress, 0.0); }},
        {"last area that does not exist", R"({"LastUnlockedArea":9})", "LastUnlockedArea is 9",
         [](const ContinentSaveData& cc) { EXPECT_EQ(cc.LastUnlockedArea, 0); }},
        // A record of another map of this continent (three cities, two areas): fitted, not replaced.
        {"another map",
         R"({"Level":4,"Money":70,"CitiesData":[{"Grade":1,"ConnectedCities":[2]},)"
         R"({"Grade":2,"ConnectedCities":[0]},{"Grade":1,"ConnectedCities":[0]}],)"
         R"("AreasData":[{"Unlocked":true,"UnlockedAtLevel":1},{"Unlocked":true}],)"
         R"("CountriesData":[{"Unlocked":true,"UnlockedAreasCount":2}]})",
         "CitiesData holds 3 records but the continent has 2",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.Level, 4);
             EXPECT_EQ(cc.Money, 70.0);
             ASSERT_EQ(cc.CitiesData.size(), 2u);
             // City 0's road to the city that is gone is dropped; city 1's road to it is kept at both ends.
             EXPECT_EQ(cc.CitiesData[0].ConnectedCities, std::vector<int>{1});
             EXPECT_EQ(cc.CitiesData[1].ConnectedCities, std::vector<int>{0});
             // The second stored area is cut as well, so this record needs repairs beyond the one
             // whose warning is checked.
             EXPECT_EQ(cc.AreasData.size(), 1u);
         }},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        // Begins a new launch with its own empty folder, so the copies counted below belong to
        // this case.
        const auto folder = StartWithStoredRecord(c.stored);
        EXPECT_TRUE(capture.Contains(c.warning)) << c.name;
        // At least one and not exactly one, because several of the records need more than one
        // repair.
        EXPECT_GE(capture.Count(LogLevel::Warning), 1) << c.name;
        c.check(mData->CCData);
        // Repairs are made in memory; the stored text waits for the next save like any change, and
        // a copy of it is kept first, for the player or for us to look at.
        EXPECT_EQ(StoredRecord(), c.stored) << c.name;
        const auto kept = KeptCopies(folder);
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(kept.begin()->second, c.stored) << c.name;
        EXPECT_TRUE(capture.Contains((folder / "broken" / kept.begin()->first).string())) << c.name;
    }
}

TEST_F(MDataTest, AbsentMembersTakeTheNewRecordsValues) {
    LogCapture capture;
    // The lists are absent here, which is different from being stored empty: "AreasData":[] is
    // repaired with a warning, while a missing AreasData silently takes the new record's list.
    const auto folder = StartWithStoredRecord(R"({"Money":10,"Level":2})");
    const ContinentSaveData& cc = mData->CCData;
    EXPECT_EQ(cc.Money, 10.0);
    EXPECT_EQ(cc.Level, 2);
    ASSERT_EQ(cc.AreasData.size(), 1u);
    EXPECT_TRUE(cc.AreasData[0].Unlocked);
    ASSERT_EQ(cc.CountriesData.size(), 1u);
    EXPECT_TRUE(cc.CountriesData[0].Unlocked);
    EXPECT_EQ(cc.CitiesData.size(), 2u);
    EXPECT_EQ(cc.UnlockedAreasCount, 1);
    // A record of a version that had fewer members is not damaged: nothing to repair or keep.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(KeptCopies(folder).empty());
}

TEST_F(MDataTest, AMemberThatDoesNotReadTakesTheNewRecordsValueAndTheRestIsKept) {
    struct Case {
        const char* name;
        std::string from; // a member of the played record...
        std::string to;   // ...and what it is damaged into
        std::string logged;
        void (*check)(const ContinentSaveData&);
    };
    // Each case swaps one piece of the played record. The texts to replace are long enough for
    // their first match to be the intended place; the grade case, for instance, includes the whole
    // second city.
    const std::vector<Case> cases = {
        {"level as text", R"("Level":3)", R"("Level":"3")",
         R"(CD[0]: Level: expected an integer from -2147483648 to 2147483647, found the string "3")",
         [](const ContinentSaveData& cc) { EXPECT_EQ(cc.Level, 0); }},
        {"money as text", R"("Money":1234.5)", R"("Money":"plenty")", "CD[0]: Money: expected a number",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.Money, 500.0); // the start money
             EXPECT_EQ(cc.Level, 3);
         }},
        {"a city's grade", R"({"Grade":1,"ConnectedCities":[0]})", R"({"Grade":true,"ConnectedCities":[0]})",
         "CD[0]: CitiesData[1].Grade: expected an integer",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.CitiesData[0].Grade, 2);
             // The grade falls back to the new record's 0, while the same city's road, checked
             // next, is still the player's.
             EXPECT_EQ(cc.CitiesData[1].Grade, 0);
             EXPECT_EQ(cc.CitiesData[1].ConnectedCities, std::vector<int>{0});
             EXPECT_EQ(cc.Level, 3);
         }},
        // A bad member of an element keeps that member of the new record's element at its index, so
        // the start area and country stay open, and the element's other members are the player's.
        {"the start area's opening", R"("Unlocked":true,"UnlockedAtLevel":1,"AllCitiesConnected":true)",
         R"("Unlocked":"yes","UnlockedAtLevel":1,"AllCitiesConnected":true)",
         R"(CD[0]: AreasData[0].Unlocked: expected true or false, found the string "yes")",
         [](const ContinentSaveData& cc) {
             ASSERT_EQ(cc.AreasData.size(), 1u);
             EXPECT_TRUE(cc.AreasData[0].Unlocked);
             EXPECT_EQ(cc.AreasData[0].UnlockedAtLevel, 1);
             EXPECT_TRUE(cc.AreasData[0].AllCitiesConnected);
         }},
        {"the start area's price tier", R"("UnlockedAtLevel":1,"AllCitiesConnected":true)",
         R"("UnlockedAtLevel":"x","AllCitiesConnected":true)",
         R"(CD[0]: AreasData[0].UnlockedAtLevel: expected an integer from -2147483648 to 2147483647, found the string "x")",
         [](const ContinentSaveData& cc) {
             ASSERT_EQ(cc.AreasData.size(), 1u);
             // The fallback is the new record's 1 for the start area, not a plain 0.
             EXPECT_EQ(cc.AreasData[0].UnlockedAtLevel, 1);
             EXPECT_TRUE(cc.AreasData[0].Unlocked);
             EXPECT_TRUE(cc.AreasData[0].AllCitiesConnected);
         }},
        {"the start country's opening", R"({"Unlocked":true,"UnlockedAreasCount":1})",
         R"({"Unlocked":1,"UnlockedAreasCount":1})",
         "CD[0]: CountriesData[0].Unlocked: expected true or false",
         [](const ContinentSaveData& cc) {
             ASSERT_EQ(cc.CountriesData.size(), 1u);
             EXPECT_TRUE(cc.CountriesData[0].Unlocked);
             EXPECT_EQ(cc.CountriesData[0].UnlockedAreasCount, 1);
         }},
        {"the start country's area count", R"({"Unlocked":true,"UnlockedAreasCount":1})",
         R"({"Unlocked":true,"UnlockedAreasCount":null})",
         "CD[0]: CountriesData[0].UnlockedAreasCount: expected an integer",
         [](const ContinentSaveData& cc) {
             ASSERT_EQ(cc.CountriesData.size(), 1u);
             // A null is a value that does not read, not an absent member, so it is logged and the
             // count comes from the new record.
             EXPECT_EQ(cc.CountriesData[0].UnlockedAreasCount, 1);
             EXPECT_TRUE(cc.CountriesData[0].Unlocked);
         }},
        {"areas not an array",
         R"("AreasData":[{"Unlocked":true,"UnlockedAtLevel":1,"AllCitiesConnected":true}])",
         R"("AreasData":7)", "CD[0]: AreasData: expected an array",
         [](const ContinentSaveData& cc) {
             ASSERT_EQ(cc.AreasData.size(), 1u);
             EXPECT_TRUE(cc.AreasData[0].Unlocked); // as a new record holds it
             // The played record had true here. When the list itself does not read, nothing inside
             // it can be saved and the new record's list takes its place.
             EXPECT_FALSE(cc.AreasData[0].AllCitiesConnected);
             EXPECT_EQ(cc.Money, 1234.5);
         }},
        // An id that does not read is no road at all: a 0 in its place would be a road to city 0.
        {"a connection that is not an id", R"({"Grade":1,"ConnectedCities":[0]})",
         R"({"Grade":1,"ConnectedCities":[0,"x"]})",
         R"(CD[0]: CitiesData[1].ConnectedCities[1]: expected an integer from -2147483648 to 2147483647, found the string "x")",
         [](const ContinentSaveData& cc) {
             EXPECT_EQ(cc.CitiesData[1].ConnectedCities, std::vector<int>{0});
             EXPECT_EQ(cc.CitiesData[1].Grade, 1);
         }},
        {"a 300-digit level", R"("Level":3)", R"("Level":)" + std::string(300, '9'),
         "CD[0]: Level: expected an integer from -2147483648 to 2147483647, found the number 1e+300",
         [](const ContinentSaveData& cc) {
             // 300 digits still fit in a double, so the document parses and the level alone is
             // refused. The 401-digit level in the test of unreadable records is beyond a double
             // and costs the whole record.
             EXPECT_EQ(cc.Level, 0);
             EXPECT_EQ(cc.CurrentLevelProgress, 77.25);
         }},
    };
    for (const auto& c : cases) {
        std::string stored = PlayedRecordText;
        const size_t at = stored.find(c.from);
        // Stops if the played record no longer contains the piece: replace would throw on npos.
        ASSERT_NE(at, std::string::npos) << c.name;
        stored.replace(at, c.from.size(), c.to);

        LogCapture capture;
        const auto folder = StartWithStoredRecord(stored);
        EXPECT_TRUE(capture.Contains(c.logged)) << c.name;
        c.check(mData->CCData);
        // Everything else is as the player left it.
        const ContinentSaveData& cc = mData->CCData;
        // No case damages the members checked from here on.
        EXPECT_EQ(cc.IncomeUpgradeLevel, 4) << c.name;
        EXPECT_EQ(cc.CanUnlockNewAreasCount.Value(), 2) << c.name;
        EXPECT_EQ(cc.CitiesData[0].ConnectedCities, std::vector<int>{1}) << c.name;
        const auto kept = KeptCopies(folder);
        ASSERT_EQ(kept.size(), 1u) << c.name;
        // The copy holds the damaged text as it was stored, not the record after the fallbacks.
        EXPECT_EQ(kept.begin()->second, stored) << c.name;
    }
}

// A road opens only between open areas: one stored into a closed area was never bought, and is
// dropped at both its ends. A city whose area is not known is judged by the other end alone.
TEST(ContinentSaveDataTest, RoadsIntoClosedAreasAreDroppedAtBothEnds) {
    // Two areas of which one is closed, a mix that the two-city fixture with its single area
    // cannot give.
    ContinentSaveData::Shape shape;
    shape.Cities = 4;
    shape.Areas = 2;
    shape.Countries = 1;
    ContinentSaveData fresh;
    std::vector<std::string> faults;
    fresh.MakeNew(shape, faults);
    ASSERT_TRUE(faults.empty());
    ContinentSaveData stored;
    stored.AssignFrom(fresh); // area 0 open, area 1 closed
    // The roads are 0-1, 0-2 and 2-3, each listed at both ends, so no repair for one-sided roads
    // mixes into the result.
    stored.CitiesData[0].ConnectedCities = {1, 2};
    stored.CitiesData[1].ConnectedCities = {0};
    stored.CitiesData[2].ConnectedCities = {0, 3};
    stored.CitiesData[3].ConnectedCities = {2};
    // Gives the area of each city by index; -1 marks city 3's as unknown. Road 0-1 lies in open
    // area 0 and stays, 0-2 leads into closed area 1 and goes, and 2-3 goes because of city 2
    // alone.
    const std::vector<int> cityAreas = {0, 0, 1, -1};
    const std::vector<std::string> repairs = stored.FitTo(fresh, cityAreas);
    EXPECT_EQ(stored.CitiesData[0].ConnectedCities, std::vector<int>{1});
    EXPECT_EQ(stored.CitiesData[1].ConnectedCities, std::vector<int>{0});
    EXPECT_TRUE(stored.CitiesData[2].ConnectedCities.empty());
    EXPECT_TRUE(stored.CitiesData[3].ConnectedCities.empty());
    // Every end is counted at its own city: city 0 loses one connection, city 2 loses two and city
    // 3 loses one. City 1 loses none and gets no line.
    EXPECT_EQ(repairs, (std::vector<std::string>{
                           "CitiesData[0] held 1 connections into a closed area: dropped",
                           "CitiesData[2] held 2 connections into a closed area: dropped",
                           "CitiesData[3] held 1 connections into a closed area: dropped",
                       }));
    // Fitting must settle in one pass; a second one that still found repairs would report the same
    // record as damaged on the next start.
    EXPECT_TRUE(stored.FitTo(fresh, cityAreas).empty()) << "a fitted record fits again";
}

} // namespace
} // namespace wf::test
