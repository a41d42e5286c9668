/*
 * Tests the developer options in two ways. A scripted view takes the place of the drawn panel,
 * records what DevPanelOptions shows and presses one button or commits one value, after which the
 * tests read the game's record, keys, cities and store. The input tests put the real DevPanel over
 * the map with a headless driver and check that an open panel keeps a drag from reaching the
 * cities below. The money text functions are tested directly, without a running game.
 */
#include "game/dev/DevPanelOptions.h"

#include "game/map/systems/RoadSystemsFixture.h"
#include "platform/devpanel/DevPanel.h"
#include "platform/devpanel/HeadlessDevPanelDriver.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace wf::test {
namespace {

TEST(DevPanelOptionsMoneyTest, MoneyIsWholeUpTo100000AndFiveDigitsWithAPowerOfTenAbove) {
    struct Case {
        double money;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {12.4, "12"},
        {12.5, "13"}, // halves round away from zero
        {99999.5, "100000"},
        {100000.0, "100000"},
        {100000.4, "10000E+1"},
        {100001.0, "10000E+1"},
        {123445.0, "12345E+1"},
        {123456789.0, "12346E+4"},
        {999995.0, "10000E+2"}, // rounding carries into the next power
        {1e15, "10000E+11"},
        {DevPanelOptions::MaxMoney, "89885E+303"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevPanelOptions::MoneyText(c.money), c.text) << c.money;
    }
}

// The whole text must be a number, apart from spaces around it: 12abc gives 0, not 12. Infinity,
// NaN and numbers too large for a double also give 0. The panel's own short form can be read back,
// but only with its five digits, so 123456789 returns as 123460000.
TEST(DevPanelOptionsMoneyTest, TypedTextThatIsNoPositiveNumberIsZero) {
    struct Case {
        const char* text;
        double money;
    };
    const Case cases[] = {
        {"2500", 2500.0}, {" 42.5 ", 42.5}, {"+7", 7.0},    {"12346E+4", 123460000.0},
        {"-5", 0.0},      {"0", 0.0},       {"", 0.0},      {"   ", 0.0},
        {"abc", 0.0},     {"12abc", 0.0},   {"1,000", 0.0}, {"inf", 0.0},
        {"nan", 0.0},     {"1e400", 0.0},   {"--3", 0.0},   {"+", 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevPanelOptions::MoneyFromText(c.text), c.money) << '"' << c.text << '"';
    }
}

// What a developer does in the panel, without ImGui: the options are shown through this view, which
// presses the named button, or commits the value given for the named field, on one showing.
class ScriptedView final : public IDevOptionsView {
public:
    // Returning true opens the category, so its options are shown. The label is kept and applies
    // to every control until the next category.
    bool Category(const char* label) override {
        categories.push_back(label);
        category = label;
        return true;
    }
    bool Button(const char* label) override {
        Seen(label);
        return press == label;
    }
    // The shown value is recorded before Commit may replace it, so the maps hold what the game
    // offered and not what the script entered.
    bool Toggle(const char* label, bool& value) override {
        Seen(label);
        shownBools[label] = value;
        return Commit(label, value);
    }
    bool IntField(const char* label, int& value) override {
        Seen(label);
        shownInts[label] = value;
        return Commit(label, value);
    }
    bool TextField(const char* label, std::string& text) override {
        Seen(label);
        shownTexts[label] = text;
        if (commitLabel != label) {
            return false;
        }
        text = commitText;
        return true;
    }

    std::string press;
    // Names the one field that reports a commit; the other fields return false and leave their
    // value alone.
    std::string commitLabel;
    std::string commitText;
    int commitInt = 0;
    bool commitBool = false;

    std::vector<std::string> categories;
    std::map<std::string, std::string> categoryOf;
    std::map<std::string, bool> shownBools;
    std::map<std::string, int> shownInts;
    std::map<std::string, std::string> shownTexts;

private:
    void Seen(const char* label) { categoryOf[label] = category; }
    // The overloads are picked by the type of the value, so an int field takes commitInt and a
    // toggle takes commitBool.
    bool Commit(const char* label, int& value) {
        if (commitLabel != label) {
            return false;
        }
        value = commitInt;
        return true;
    }
    bool Commit(const char* label, bool& value) {
        if (commitLabel != label) {
            return false;
        }
        value = commitBool;
        return true;
    }
    std::string category;
};

class DevPanelOptionsTest : public RoadSystemsFixture {
protected:
    // One showing of the options with the view's action, then the frames the game needs to follow.
    void Apply(ScriptedView& developer) {
        options.Show(developer);
        Frames(2);
    }

    DevPanelOptions options;
};

TEST_F(DevPanelOptionsTest, EveryOptionIsListedUnderItsCategory) {
    Start();
    ScriptedView developer;
    options.Show(developer);
    EXPECT_EQ(developer.categories, (std::vector<std::string>{"App Options", "Gameplay Options"}));
    const std::map<std::string, std::string> expected{
        {"ResetPlayerData", "App Options"},
        {"HideUI", "App Options"},
        {"CurrentLevel", "Gameplay Options"},
        {"CurrentMoney", "Gameplay Options"},
        {"CurrentKeys", "Gameplay Options"},
        {"SetMaxMoney", "Gameplay Options"},
        {"UpgradeAllOpenCitiesToMax", "Gameplay Options"},
    };
    // Comparing the whole map also catches an option that was added, renamed or moved without
    // updating this list.
    EXPECT_EQ(developer.categoryOf, expected);
}

TEST_F(DevPanelOptionsTest, FieldsShowTheGameAndCommittedValuesGoToIt) {
    Start();
    Record().Level = 4;
    Record().Money = 123456789.0;
    mData->Keys.SetValue(3);
    // Neither presses nor commits anything, so this showing only reads the values.
    ScriptedView shown;
    options.Show(shown);
    EXPECT_EQ(shown.shownInts["CurrentLevel"], 4);
    EXPECT_EQ(shown.shownTexts["CurrentMoney"], "12346E+4");
    EXPECT_EQ(shown.shownInts["CurrentKeys"], 3);

    ScriptedView level;
    level.commitLabel = "CurrentLevel";
    level.commitInt = 9;
    Apply(level);
    EXPECT_EQ(Record().Level, 9);

    int keysHeard = -1;
    auto sub = mData->Keys.Subscribe([&](const int& k) { keysHeard = k; });
    ScriptedView keys;
    keys.commitLabel = "CurrentKeys";
    keys.commitInt = 12;
    Apply(keys);
    EXPECT_EQ(keysHeard, 12); // the key counter hears it at once

    struct MoneyCase {
        const char* typed;
        double stored;
    };
    for (const MoneyCase& c : {MoneyCase{"2500", 2500.0}, MoneyCase{"lots", 0.0}, MoneyCase{"-40", 0.0}}) {
        // A value none of the cases expects, so a result of 0 must have been written by the
        // commit.
        Record().Money = 777.0;
        ScriptedView money;
        money.commitLabel = "CurrentMoney";
        money.commitText = c.typed;
        Apply(money);
        EXPECT_EQ(Record().Money, c.stored) << c.typed;
    }

    ScriptedView max;
    max.press = "SetMaxMoney";
    Apply(max);
    EXPECT_EQ(Record().Money, DevPanelOptions::MaxMoney);
}

TEST_F(DevPanelOptionsTest, UpgradingOpenCitiesLeavesUnconnectedOnesAtZero) {
    // Two cities start at different grades above 0 and must both reach the maximum. The third is
    // checked to be at 0 first, since the test means nothing if it is already connected.
    StartWithOpenAreas({1});
    City(0).Grade.SetValue(1);
    City(1).Grade.SetValue(2);
    ASSERT_EQ(City(2).Grade.Value(), 0);
    ScriptedView developer;
    developer.press = "UpgradeAllOpenCitiesToMax";
    Apply(developer);
    EXPECT_EQ(City(0).Grade.Value(), CCity::MaxGrade);
    EXPECT_EQ(City(1).Grade.Value(), CCity::MaxGrade);
    EXPECT_EQ(City(2).Grade.Value(), 0);
}

TEST_F(DevPanelOptionsTest, ResettingWipesTheStoreQuitsAndWritesNothingBack) {
    Start();
    Record().Money = 5000.0;
    mData->Keys.SetValue(4);
    // Puts the record into the store so there is something to wipe. The money and keys also stay
    // in memory, where a save during shutdown could pick them up and create the keys again.
    mData->SaveContinentData();
    ASSERT_TRUE(store.HasKey(MData::ContinentKey(def.UniqueID)));
    ScriptedView developer;
    developer.press = "ResetPlayerData";
    Apply(developer);
    EXPECT_TRUE(engine->QuitRequested());
    engine->NotifyQuit();
    Stop(); // the managers' last saves on the way out
    EXPECT_FALSE(store.HasKey(MData::ContinentKey(def.UniqueID)));
    EXPECT_FALSE(store.HasKey(MData::KeysKey));
}

// Start is not called, so there is no MData. The showing still commits 900, which covers the write
// path as well as the reads.
TEST_F(DevPanelOptionsTest, WithoutMDataValuesReadZeroAndWritesDoNothing) {
    ScriptedView developer;
    developer.commitLabel = "CurrentMoney";
    developer.commitText = "900";
    options.Show(developer);
    EXPECT_EQ(developer.shownTexts["CurrentMoney"], "0");
    EXPECT_EQ(developer.shownInts["CurrentLevel"], 0);
    EXPECT_EQ(developer.shownInts["CurrentKeys"], 0);
}

// The panel open over the map: a finger pressed on it, dragged from a city to another, builds no
// road; the same drag with the panel closed does.
class DevPanelInputTest : public RoadSystemsFixture {
protected:
    void StartWithPanel() {
        Start();
        ListenToPointers();
        // Enough money for the road, so that a missing road comes from the panel and not from the
        // price.
        Record().Money = 1e6;
        auto owned = std::make_unique<DevPanel>(std::make_unique<HeadlessDevPanelDriver>(*backend));
        // Taken before the move, which leaves owned empty. The engine owns the panel from then on,
        // and this pointer is only for looking at it.
        panel = owned.get();
        engine->SetOverlay(std::move(owned));
        panel->Enable();
        // Keeps the subscription for the listed options as a member, so it lasts beyond this
        // method.
        listed = panel->AddOptions(options);
    }
    // Sends the key through the backend like real input; the frames let the engine deliver it.
    // Each press switches the panel between open and closed.
    void PressF1() {
        PlatformEvent e;
        e.Type = PlatformEventType::Key;
        e.Key = KeyCode::F1;
        backend->Push(e);
        Frames(2);
    }

    DevPanelOptions options;
    DevPanel* panel = nullptr;
    Subscription listed;
};

TEST_F(DevPanelInputTest, ADragBegunOnTheOpenPanelBuildsNoRoadAndTheSameDragWithItClosedDoes) {
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "panel open" : "panel closed");
        StartWithPanel();
        PressF1(); // lays the panel out, so its place on screen is known
        // x and y are a corner, z the width and w the height, which is why z * w below is the
        // area.
        const glm::vec4 r = panel->WindowRect();
        ASSERT_GT(r.z * r.w, 0.0f);
        // The camera moves so that city 0 lies under the middle of the panel.
        const OrthographicCamera& camera = mainCamera->Camera();
        const glm::vec3 middle = camera.ScreenToWorldPoint({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 10.0f});
        Transform& cameraPlace = mainCamera->Object().GetTransform();
        // Moving an orthographic camera shifts the view by the same distance. If the panel's
        // middle shows world point (2, 1) and city 0 is at (5, 1), the camera moves by (3, 0) and
        // the city appears in the middle.
        cameraPlace.SetPosition(cameraPlace.Position() + (CityPos(0) - glm::vec3(middle.x, middle.y, 0.0f)));
        Frames(1);
        const glm::vec2 city = glm::vec2(camera.WorldToScreenPoint(CityPos(0)));
        ASSERT_GT(city.x, r.x);
        ASSERT_LT(city.x, r.x + r.z);
        ASSERT_GT(city.y, r.y);
        ASSERT_LT(city.y, r.y + r.w);
        // Closed only now, so both passes use the same camera position and differ in nothing but
        // the panel.
        if (!open) {
            PressF1();
        }
        ASSERT_EQ(panel->IsOpen(), open);

        FingerDrag(0, 1);
        Frames(3);
        EXPECT_EQ(PairedConnection(0, 1), !open);
        EXPECT_EQ(RoadEnds(0).empty(), open);
        Stop();
        // Comes after Stop, which may save, so the next pass does not load a road or money from
        // this one.
        store.DeleteAll();
    }
}

} // namespace
} // namespace wf::test
