// The save code: a save carried from the desktop's store to the browser's and back comes home byte
// for byte, and a code that does not check out (damaged, cut, from a newer game, from another map)
// is refused with a message for the player and decodes to nothing that could be written.
#include "game/data/SaveCode.h"

#include "framework/modules/JsonRecord.h"
#include "platform/store/MemoryTextSlots.h"
#include "platform/store/SnapshotKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace wf {
namespace {

// A new record of a small continent: 4 cities, 3 areas, 2 countries.
std::unique_ptr<ContinentSaveData> Fresh(int continentId = 0, int cities = 4) {
    // Whatever MakeNew puts into faults is dropped here, so a shape it did not accept would show
    // only in the tests that use the record.
    auto record = std::make_unique<ContinentSaveData>();
    ContinentSaveData::Shape shape;
    shape.ContinentId = continentId;
    shape.Cities = cities;
    shape.Areas = 3;
    shape.Countries = 2;
    shape.StartMoney = 500.0;
    std::vector<std::string> faults;
    record->MakeNew(shape, faults);
    return record;
}

// A record some way into play, with doubles that must come back to the last digit.
std::unique_ptr<ContinentSaveData> Played() {
    std::unique_ptr<ContinentSaveData> record = Fresh();
    record->Level = 7;
    record->Money = 123456.789012345;
    // In double this sum is 0.30000000000000004, not 0.3. A record text with fewer than 17
    // significant digits would lose the difference, and the round trip would no longer be exact.
    record->CurrentLevelProgress = 0.1 + 0.2;
    record->SpeedUpgradeLevel = 3;
    record->CitiesData[1].Grade = 2;
    // Each road is entered at both its ends: city 1 lists 0 and 2, and both of those list 1.
    // Import expects this record to come through with no repairs, so keep the lists mutual when
    // changing them.
    record->CitiesData[1].ConnectedCities = {0, 2};
    record->CitiesData[0].ConnectedCities = {1};
    record->CitiesData[2].ConnectedCities = {1};
    record->AreasData[1].Unlocked = true;
    record->CountriesData[1].Unlocked = true;
    return record;
}

// Puts one record and a handful of integers into the store and waits until they are written,
// because the test later opens the same folder with a second store. The ASSERT macros need a void
// function, and a failing one leaves only this helper, not the test that called it.
void FillDesktop(KeyValueStore& store) {
    store.SetString("CD[0]", JsonRecord::ToText(*Played()));
    store.SetInt("Keys", 4);
    store.SetInt("TutorialRoadsBuilt", 2);
    store.SetInt("RoadTutorialCompleted", 1);
    store.SetInt("AreaOpenedNum", 2);
    store.SetInt("SoundEnabled", 0);
    store.SetString("version", "0.9.0"); // the device's own: not carried
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.WaitForWrites());
}

// Uses EXPECT rather than ASSERT because the function returns a value. On failure it gives back an
// empty string, which Decode refuses, so a later Import fails as well instead of passing
// unnoticed.
std::string CodeOf(const KeyValueStore& store) {
    std::string error;
    const std::optional<SaveContents> contents = SaveCode::FromStore(store, 0, error);
    EXPECT_TRUE(contents) << error;
    return contents ? SaveCode::Encode(*contents) : std::string();
}

// Decodes against a fresh record that stands for the running map; a code with another continent
// number or city count would be refused. WriteTo comes only after Contents is known to be set, and
// the flush and wait let the next store opened on the same backing see the result.
void Import(const std::string& code, KeyValueStore& store) {
    const DecodedSave save = SaveCode::Decode(code, *Fresh());
    ASSERT_TRUE(save.Contents) << save.Error;
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(save.Repairs.empty()) << save.Repairs.front();
    SaveCode::WriteTo(save, store);
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.WaitForWrites());
}

TEST(SaveCodeTest, DesktopToBrowserToDesktopComesBackByteForByte) {
    test::TempFolder home;
    test::TempFolder away;
    std::string firstCode;
    {
        // The inner block destroys the store before its folder is opened again further down, so
        // the final comparison reads what was written, not what an object still held in memory.
        SqliteKeyValueStore desktop(home.Path());
        FillDesktop(desktop);
        firstCode = CodeOf(desktop);
    }
    // Declared outside the blocks because it must outlive both browser stores: it is all that
    // passes from the first to the second.
    test::MemoryTextSlots page;
    {
        SnapshotKeyValueStore browser(page);
        Import(firstCode, browser);
    }
    std::string secondCode;
    {
        SnapshotKeyValueStore reloaded(page); // what a reload of the page reads
        secondCode = CodeOf(reloaded);
        EXPECT_FALSE(reloaded.HasKey("version"));
    }
    EXPECT_EQ(secondCode, firstCode);
    {
        SqliteKeyValueStore other(away.Path());
        other.SetInt("UpgradeTutorialCompleted", 1); // the other desktop's own progress goes
        ASSERT_TRUE(other.Flush());
        Import(secondCode, other);
    }
    SqliteKeyValueStore original(home.Path());
    SqliteKeyValueStore back(away.Path());
    // The two fallbacks differ on purpose: if the record were missing on both sides, "?" against
    // "!" would fail, where equal fallbacks would pass.
    EXPECT_EQ(back.GetString("CD[0]", "?"), original.GetString("CD[0]", "!"));
    for (const std::string& key : SaveCode::CounterKeys()) {
        // GetInt answers -1 for an absent key on both sides, so presence is compared separately.
        // This also catches a listed counter that was left behind in the other store but never
        // existed in the original.
        EXPECT_EQ(back.HasKey(key), original.HasKey(key)) << key;
        EXPECT_EQ(back.GetInt(key, -1), original.GetInt(key, -1)) << key;
    }
}

TEST(SaveCodeTest, ACodeThatDoesNotCheckOutIsRefusedWithItsReason) {
    SaveContents contents;
    contents.Record = JsonRecord::ToText(*Played());
    contents.Counters = {{"Keys", 4}};
    const std::string code = SaveCode::Encode(contents);
    // The untouched code must decode first; otherwise the refusals below could all come from a
    // broken starting point.
    ASSERT_TRUE(SaveCode::Decode(code, *Fresh()).Contents);

    // These four variants are encoded after the change, so their checksums are right and the
    // refusal has to come from the checks on the contents.
    SaveContents elsewhere = contents;
    elsewhere.ContinentId = 1;
    SaveContents bigger = contents;
    bigger.Record = JsonRecord::ToText(*Fresh(0, 9));
    SaveContents notJson = contents;
    notJson.Record = "{\"Level\": ";
    SaveContents strangeCounter = contents;
    strangeCounter.Counters = {{"RateUsStatus", 1}};

    // Swaps one character for 'A', or for 'B' where it already is 'A', so the result differs from
    // the good code at any position.
    auto changed = [&](std::size_t at) {
        std::string damaged = code;
        damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
        return damaged;
    };
    struct Case {
        const char* Name;
        std::string Code;
        const char* Says;
        // The default lets a row leave the flag out; only the WF2 and WF12 rows set it.
        bool Newer = false;
    };
    // The prefix "WF1-" fills positions 0 to 3, so position 5 falls in the checksum. The format
    // rows replace just the first three characters; "WF12" must be read as format 12, not as
    // format 1 with a stray 2 behind it.
    const Case cases[] = {
        {"one byte of the payload changed", changed(code.size() / 2), "checksum does not match"},
        {"the payload's last byte changed", changed(code.size() - 1), "checksum does not match"},
        {"one digit of the checksum changed", changed(5), "checksum does not match"},
        {"cut in half", code.substr(0, code.size() / 2), "checksum does not match"},
        {"its last character lost", code.substr(0, code.size() - 1), "damaged or incomplete"},
        {"only the prefix", "WF1-", "no checksum"},
        {"from a newer game", "WF2" + code.substr(3), "newer version of Wayfare", true},
        {"from a much newer game", "WF12" + code.substr(3), "newer version of Wayfare", true},
        {"an unknown older format", "WF0" + code.substr(3), "unknown code format 0"},
        {"not a code at all", "hello there", "not a Wayfare save code"},
        {"empty", "", "not a Wayfare save code"},
        {"from another continent", SaveCode::Encode(elsewhere), "from another map (continent 1"},
        {"from a map with more cities", SaveCode::Encode(bigger),
         "from another map (continent 0 with 9 cities"},
        {"a record that is not JSON", SaveCode::Encode(notJson), "its continent record is not JSON"},
        {"a counter no save holds", SaveCode::Encode(strangeCounter), "the counter RateUsStatus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const DecodedSave save = SaveCode::Decode(c.Code, *Fresh());
        EXPECT_FALSE(save.Contents);
        EXPECT_FALSE(save.Record && save.Contents);
        EXPECT_NE(save.Error.find(c.Says), std::string::npos) << save.Error;
        // Each refusal, whatever its cause, must also tell the player that the present save is
        // untouched.
        EXPECT_NE(save.Error.find("nothing was changed"), std::string::npos) << save.Error;
        EXPECT_EQ(save.Newer, c.Newer);
    }
}

TEST(SaveCodeTest, ARecordOutsidePlayIsRepairedAsAStoredOneAndTheRepairIsWhatIsWritten) {
    std::unique_ptr<ContinentSaveData> odd = Played();
    odd->CitiesData[1].Grade = 9; // beyond the highest grade
    odd->Money = -5.0;
    SaveContents contents;
    contents.Record = JsonRecord::ToText(*odd);
    contents.Counters = {{"Keys", -3}};
    // The blanks in front and the newline behind must not matter, as pasted text often brings them
    // along.
    const DecodedSave save = SaveCode::Decode("  " + SaveCode::Encode(contents) + "\n", *Fresh());
    ASSERT_TRUE(save.Contents) << save.Error;
    // One repair for each value out of range: grade 9, money -5 and the counter at -3.
    EXPECT_EQ(save.Repairs.size(), 3u);
    EXPECT_EQ(save.Record->CitiesData[1].Grade, CitySaveData::MaxGrade);
    EXPECT_EQ(save.Record->Money, 0.0);

    test::MemoryTextSlots page;
    SnapshotKeyValueStore store(page);
    SaveCode::WriteTo(save, store);
    // Compared with the repaired record, not with the text that was encoded: writing the incoming
    // text through would put grade 9 and the negative money into the store.
    EXPECT_EQ(store.GetString("CD[0]", ""), JsonRecord::ToText(*save.Record));
    EXPECT_EQ(store.GetInt("Keys", -1), 0);
}

TEST(SaveCodeTest, TheSummaryNamesTheShownLevelMoneyInTheLongFormAndCountriesOpen) {
    // Level is stored from zero, so 7 is shown as 8. The money 123456.789 reads 123.5k in the long
    // form, where the short one would give 123k.
    EXPECT_EQ(SaveSummary::Of(*Played()).Describe(), "Level 8, money 123.5k, 2 of 2 countries open");
    EXPECT_EQ(SaveSummary::Of(*Fresh()).Describe(), "Level 1, money 500, 1 of 2 countries open");
}

TEST(SaveCodeTest, Crc32MatchesTheStandardCheckValue) {
    // The CRC-32 of these nine ASCII digits is a published constant, so a changed polynomial, bit
    // order, start value or final inversion shows up here.
    EXPECT_EQ(SaveCode::Crc32("123456789"), 0xcbf43926u);
}

} // namespace
} // namespace wf
