/*
 * Checks the config loader against the shipped JSON files and against damaged copies of them,
 * mainly by comparing the exact texts of its errors and warnings. The tests that need damage use a
 * fixture that copies the shipped folder to a temporary one, then remove, resize or overwrite a
 * file before LoadDirectory reads the copy. A load result carries errors, warnings and a set of
 * records in which the slot of an absent or bad file is null, so the tests check both what was
 * reported and what was still loaded. Checking names is a separate step: CheckReferences takes a
 * set and a catalogue of questions about names.
 */
#include "game/config/ConfigLoader.h"

#include "game/art/SpriteCatalog.h"
#include "platform/art/ToolkitSprites.h"
#include "support/SourceDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

namespace wf::test {
namespace {

std::filesystem::path ShippedConfigDir() {
    return SourceDir() / "content" / "config";
}

// A copy of the shipped config folder that a test may break.
class ConfigDirFixture : public ::testing::Test {
protected:
    ConfigDirFixture() {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's folder. gtest has set the current test before it
        // constructs the fixture, so the name is there to read.
        dir = std::filesystem::temp_directory_path() /
              ("wf_config_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left behind under the same name would make copy_file below throw, since it
        // refuses to overwrite unless told otherwise.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The iterator does not descend, and copy_file takes plain files, so this relies on the
        // shipped folder being flat.
        for (const auto& entry : std::filesystem::directory_iterator(ShippedConfigDir())) {
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        }
    }
    ~ConfigDirFixture() override { std::filesystem::remove_all(dir); }

    // Opening the stream truncates the file, so the text replaces the shipped content entirely.
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the test calls the loader.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    // The loader's messages start with the file's path; this builds the same prefix for the
    // expected texts.
    std::string Path(const std::string& file) const { return (dir / file).string(); }

    std::filesystem::path dir;
};

TEST(ConfigLoaderTest, ShippedContentLoadsWithoutErrorsOrWarningsAndNamesKnownSprites) {
    ConfigLoadResult r = ConfigLoader::LoadDirectory(ShippedConfigDir());
    // The streamed part runs when the assertion fails, so front() is not called on an empty list.
    ASSERT_TRUE(r.Ok()) << r.Errors.front();
    EXPECT_TRUE(r.Warnings.empty()) << r.Warnings.front();
    int set = 0;
    // The slots are pointers to different record types, which is why the lambda takes auto&. A
    // slot counts when its pointer is set.
    r.Configs->ForEachSlot([&](auto& slot) { set += slot ? 1 : 0; });
    EXPECT_EQ(set, 8);

    // The transparent comparator lets contains() take the string_view of the question below
    // without building a string.
    std::set<std::string, std::less<>> sprites;
    // The names an atlas painted from the game's catalogue holds.
    for (const auto& recipes : {SpriteCatalog(), ToolkitSprites()}) {
        for (const auto& recipe : recipes) {
            sprites.insert(recipe.Name);
        }
    }
    ConfigNameCatalog catalog;
    // Sprites are the one kind asked about here. A question left unset means names of that kind
    // are not checked.
    catalog.Sprite = [&](std::string_view n) { return sprites.contains(n); };
    auto unknown = ConfigLoader::CheckReferences(*r.Configs, catalog);
    EXPECT_TRUE(unknown.empty()) << unknown.front();
}

TEST_F(ConfigDirFixture, AbsentFileLeavesOnlyThatRecordUnset) {
    std::filesystem::remove(dir / "CameraConfig.json");
    ConfigLoadResult r = ConfigLoader::LoadDirectory(dir);
    // An absent file is not an error: the load still succeeds and the null slot is what tells the
    // caller.
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Configs->Camera, nullptr);
    EXPECT_NE(r.Configs->Core, nullptr);
}

TEST_F(ConfigDirFixture, OversizedFileIsRefusedBeforeItIsRead) {
    // Growing the file keeps its valid JSON in front and pads it with zero bytes to one byte over
    // the limit. A loader that parsed first would report the padding instead of the size.
    std::filesystem::resize_file(dir / "CameraConfig.json", ConfigLoader::MaxFileBytes + 1);
    ConfigLoadResult r = ConfigLoader::LoadDirectory(dir);
    // The whole list is compared, so the size error must stand alone, with no parse error after
    // it.
    EXPECT_EQ(r.Errors,
              (std::vector<std::string>{Path("CameraConfig.json") + ": expected a config record of at most " +
                                        std::to_string(ConfigLoader::MaxFileBytes) + " bytes, found " +
                                        std::to_string(ConfigLoader::MaxFileBytes + 1)}));
    EXPECT_EQ(r.Configs->Camera, nullptr);
    EXPECT_NE(r.Configs->Core, nullptr);
}

TEST_F(ConfigDirFixture, MissingMembersKeepTheRecordDefaults) {
    // States three members; the values checked below, apart from CostPerUpgrade, must come from
    // the record's own defaults.
    Write("CoreConfig.json", R"({"RoadPrefab":"Road","MinMaxCarDelay":[1,2],"CostPerUpgrade":75})");
    ConfigLoadResult r = ConfigLoader::LoadDirectory(dir);
    ASSERT_TRUE(r.Ok()) << r.Errors.front();
    const CoreConfig& c = *r.Configs->Core;
    EXPECT_EQ(c.CostPerUpgrade, 75);
    EXPECT_EQ(c.CarSpeed, 0.5f);
    EXPECT_EQ(c.RoadTripMoneyMultiplier, 0.25f);
    EXPECT_EQ(c.RoadCostPerUnit, 100.0f);
    EXPECT_EQ(c.StartMoney, 500);
    EXPECT_EQ(c.CostToUnlock, 1000);
    EXPECT_EQ(c.CostToUpgrade, 350);
    EXPECT_EQ(c.EarlyGameBoost, 10);
    EXPECT_EQ(c.CostExponent, 1.5f);
    EXPECT_EQ(c.PointsPerLevel, 1000);
    EXPECT_EQ(c.PointsEarlyGameBoost, 250);
    EXPECT_EQ(c.SpeedPerUpgrade, 0.05f);
    EXPECT_EQ(c.IncomePerUpgrade, 0.05f);
    EXPECT_EQ(c.ExpPerUpgrade, 0.05f);
}

TEST_F(ConfigDirFixture, BadFilesAreErrorsNamingFileFieldAndExpectation) {
    struct Case {
        const char* file;
        std::string text;
        const char* message; // after "<path>: "
    };
    // The messages that stop after "found " leave out the parser's own wording. In the deep
    // nesting case the object is level 1 and its arrays start at offset 12, so levels 2 to 64 take
    // offsets 12 to 74 and the first bracket too deep is at offset 75, counted from 0.
    const std::vector<Case> cases = {
        {"CoreConfig.json", "", "expected valid JSON, found "},
        // Numbers beyond a double's range: written as such or as an integer of 400 digits.
        {"CoreConfig.json", R"({"CarSpeed":1e400})",
         "expected valid JSON, found number overflow parsing '1e400'"},
        {"CoreConfig.json", R"({"StartMoney":)" + std::string(400, '9') + "}",
         "expected valid JSON, found number overflow parsing '999"},
        {"CoreConfig.json", R"({"CarSpeed":0.5,})", "expected valid JSON, found "},
        {"CoreConfig.json", R"({"CarSpeed":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "expected valid JSON, found arrays and objects nested deeper than 64 levels, at byte 75"},
        {"CoreConfig.json", "[1]", "expected an object, found an array of 1"},
        {"CoreConfig.json", R"({"CarSpeed":"fast"})",
         "CarSpeed: expected a number, found the string \"fast\""},
        {"CoreConfig.json", R"({"StartMoney":500.5})",
         "StartMoney: expected an integer from -2147483648 to 2147483647, found the number 500.5"},
        {"CoreConfig.json", R"({"MinMaxCarDelay":[1]})",
         "MinMaxCarDelay: expected an array of 2 numbers, found an array of 1"},
        {"CoreConfig.json", R"({"RoadPrefab":"Road","MinMaxCarDelay":[3,1],"CostPerUpgrade":5})",
         "MinMaxCarDelay: expected [least, greatest] seconds with 0 <= least <= greatest and greatest > 0, "
         "found [3, 1]"},
        {"CoreConfig.json", R"({"MinMaxCarDelay":[1,2],"CostPerUpgrade":5})",
         "RoadPrefab: expected the name of the road template, found none"},
        {"CoreConfig.json",
         R"({"RoadPrefab":"Road","MinMaxCarDelay":[1,2],"CostPerUpgrade":5,"LevelSaveMinSeconds":-1})",
         "LevelSaveMinSeconds: expected 0 or more seconds, found -1"},
        {"DevConfig.json", R"({"SkipTutorial":1})",
         "SkipTutorial: expected true or false, found the number 1"},
        {"UrlsConfig.json", R"({"PrivacyPolicyUrl":null})",
         "PrivacyPolicyUrl: expected a string, found null"},
        {"VisualConfig.json", R"({"BackgroundColor":"#12345"})",
         "BackgroundColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found the string \"#12345\""},
        {"VisualConfig.json", R"({"SpriteSets":{"Teal":{}}})",
         "SpriteSets.Teal: expected a key that is one of \"Blue\", \"Green\", \"Pink\", \"Purple\", "
         "\"Orange\", found "
         "\"Teal\""},
        {"VisualConfig.json",
         R"({"RoadBuildingLineBlockedGradient":{"ColorKeys":[{"Time":2,"Color":"#FFFFFF"}]}})",
         "RoadBuildingLineBlockedGradient: expected a valid gradient (key times within 0..1), found "},
        {"VisualConfig.json",
         R"({"SpriteSets":{"Blue":{"CityGradesSpritesTypes":[{"SpriteList":["a","b"]}]}}})",
         "SpriteSets.Blue.CityGradesSpritesTypes[0].SpriteList: expected 3 sprites (one per grade), found 2"},
        {"SoundsConfig.json", R"({"Sounds":{"UIButtonClick":{"Clip":"c","Volume":1.5}}})",
         "Sounds.UIButtonClick.Volume: expected a volume from 0 to 1, found 1.5"},
        {"VibrationsConfig.json", R"({"Vibrations":{"CitySnap":{"HapticType":"Buzz"}}})",
         "Vibrations.CitySnap.HapticType: expected one of \"Selection\", \"Success\", \"Warning\", "
         "\"Failure\", "
         "\"LightImpact\", \"MediumImpact\", \"HeavyImpact\", \"None\", found the string \"Buzz\""},
        {"CurvesConfig.json", R"({"CurvePresets":{"FastIn":[{"Time":0}]}})",
         "CurvePresets.FastIn[0]: expected a keyframe with \"Value\", found none"},
        {"CurvesConfig.json", R"({"CurvePresets":{"FastIn":[{"Time":0,"Value":"NaN"}]}})",
         "CurvePresets.FastIn[0]: expected a finite time and value, found a NaN or infinite one"},
    };
    for (const auto& c : cases) {
        ConfigDirFixture::Write(c.file, c.text);
        ConfigLoadResult r = ConfigLoader::LoadDirectory(dir);
        // Stops the test here, because Errors[0] is read next.
        ASSERT_FALSE(r.Errors.empty()) << c.file << " " << c.text;
        const std::string expected = Path(c.file) + ": " + c.message;
        // Compares the start of the first error with the expected text. An error shorter than that
        // text fails the comparison, as substr then returns what there is.
        EXPECT_EQ(r.Errors[0].substr(0, expected.size()), expected) << c.text;
        int set = 0;
        r.Configs->ForEachSlot([&](auto& slot) { set += slot ? 1 : 0; });
        EXPECT_EQ(set, 7) << c.text; // only the bad record is missing
        // Puts the good file back so that the next case has one bad record again. Without this,
        // going on from CoreConfig.json to DevConfig.json would leave two records unset, and the
        // count of 7 would fail with 6.
        std::filesystem::copy_file(ShippedConfigDir() / c.file, dir / c.file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(ConfigDirFixture, EveryWrongMemberOfAFileIsItsOwnError) {
    ConfigDirFixture::Write("CoreConfig.json",
                            R"({"CarSpeed":"fast","MinMaxCarDelay":[1,"x"],"StartMoney":500.5})");
    ConfigLoadResult r = ConfigLoader::LoadDirectory(dir);
    const std::string file = Path("CoreConfig.json");
    // The exact list also shows that reading comes before the check for required values:
    // RoadPrefab is missing from this file too, but while members fail to read no error is raised
    // about it.
    EXPECT_EQ(r.Errors, (std::vector<std::string>{
                            file + ": CarSpeed: expected a number, found the string \"fast\"",
                            file + ": MinMaxCarDelay[1]: expected a number, found the string \"x\"",
                            file + ": StartMoney: expected an integer from -2147483648 to 2147483647, found "
                                   "the number 500.5",
                        }));
    EXPECT_EQ(r.Configs->Core, nullptr);
}

TEST_F(ConfigDirFixture, UnknownMembersAndMissingKindsAreWarnings) {
    // The misspelt member is the point of the case: the file still loads, and SkipTutorial keeps
    // its default of false.
    Write("DevConfig.json", R"({"SkipTutorail":true})");
    // Leaves out the one kind of music and three of the four kinds of sound, which gives the four
    // "not stated" warnings below.
    Write("SoundsConfig.json", R"({"Music":{},"Sounds":{"UIButtonClick":{"Clip":"c","Volume":1}}})");
    ConfigLoadResult r = ConfigLoader::LoadDirectory(dir);
    ASSERT_TRUE(r.Ok()) << r.Errors.front();
    const std::vector<std::string> expected = {
        Path("DevConfig.json") + ": SkipTutorail: unknown member, ignored",
        Path("SoundsConfig.json") + ": Music.DefaultMusic: not stated",
        Path("SoundsConfig.json") + ": Sounds.PlaceHolder1: not stated",
        Path("SoundsConfig.json") + ": Sounds.PlaceHolder2: not stated",
        Path("SoundsConfig.json") + ": Sounds.PlaceHolder3: not stated",
    };
    // The order counts as well: DevConfig.json's warning comes before those of SoundsConfig.json.
    EXPECT_EQ(r.Warnings, expected);
    EXPECT_FALSE(r.Configs->Dev->SkipTutorial);
}

TEST(ConfigLoaderTest, UnknownNamesAreReportedPerKindAndUncheckedKindsPass) {
    // Built by hand, without files. The slots left null are passed over by CheckReferences.
    ConfigSet set;
    set.Core = std::make_unique<CoreConfig>();
    set.Core->RoadPrefab = "Raod";
    set.Visual = std::make_unique<VisualConfig>();
    // Three sprites, one per grade, with the unknown one in the middle, so the message must point
    // at SpriteList[1]. The material "mat" is in no catalogue and still must not be reported.
    set.Visual->SpriteSets[SpriteSetColor::Pink] = SpriteSet{{{{"ok", "bad", "ok"}}}, "ok", "mat"};
    set.Sounds = std::make_unique<SoundsConfig>();
    // A known clip, so this record adds nothing to the expected list.
    set.Sounds->Sounds[SoundTypes::UIButtonClick] = {"click", 1.0f};

    ConfigNameCatalog catalog;
    catalog.Sprite = [](std::string_view n) { return n == "ok"; };
    catalog.Template = [](std::string_view n) { return n == "Road"; };
    catalog.AudioClip = [](std::string_view n) { return n == "click"; };
    // Materials are not checked: no question asked.
    const std::vector<std::string> expected = {
        "CoreConfig.json: RoadPrefab: unknown object template \"Raod\"",
        "VisualConfig.json: SpriteSets.Pink.CityGradesSpritesTypes[0].SpriteList[1]: unknown sprite \"bad\"",
    };
    EXPECT_EQ(ConfigLoader::CheckReferences(set, catalog), expected);
}

} // namespace
} // namespace wf::test
