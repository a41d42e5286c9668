// The behaviour every KeyValueStore shares, run against each implementation. For the stores that
// persist (SQLite, and the browser's snapshots in text slots) each check is made twice: on the live
// store, then again after a flush and a reopen.
#include "MemoryTextSlots.h"
#include "StoreTestSupport.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SnapshotKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace wf {
namespace {

// One implementation under test. Open is called again with the same folder to reopen a store, so a
// persistent kind must find its earlier data through that path alone.
struct StoreKind {
    std::string Name;
    std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path&)> Open;
    bool Persistent;
};

class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // gtest builds a new fixture for each test and each kind, so every run starts on its own
    // folder.
    void SetUp() override { _store = GetParam().Open(_folder.Path()); }

    KeyValueStore& Store() { return *_store; }

    // Runs the check on the live store and, for a store on disk, again after saving and reopening.
    void CheckLiveAndReopened(const std::function<void(KeyValueStore&)>& check) {
        {
            SCOPED_TRACE("live");
            check(*_store);
        }
        if (GetParam().Persistent) {
            SCOPED_TRACE("reopened");
            // A failed save stops here, before the reopened pass could report missing values that
            // were never written.
            ASSERT_TRUE(_store->Flush());
            // The old store must be closed first. The assignment below evaluates Open before it
            // replaces the pointer, so without this reset two stores would be open on one folder.
            _store.reset();
            _store = GetParam().Open(_folder.Path());
            check(*_store);
        }
    }

private:
    // Declared before the store so that it is destroyed after it: the store closes while its
    // folder still exists.
    test::TempFolder _folder;
    std::unique_ptr<KeyValueStore> _store;
};

struct IntCase {
    std::string Key;
    int32_t Value;
};
struct FloatCase {
    std::string Key;
    float Value;
};
struct TextCase {
    std::string Key;
    std::string Value;
};

// Both ends of the range are here because a store that passes through a narrower or unsigned type
// would lose them.
const std::vector<IntCase> Ints = {{"zero", 0},
                                   {"min", std::numeric_limits<int32_t>::min()},
                                   {"max", std::numeric_limits<int32_t>::max()},
                                   {"negative", -7}};
// Values that careless storage changes: 0.1 has no exact binary form, negative zero can lose its
// sign, the subnormal can be flushed to zero, and infinities and NaN have no ordinary decimal
// text.
const std::vector<FloatCase> Floats = {{"tenth", 0.1f},
                                       {"negative zero", -0.0f},
                                       {"largest", std::numeric_limits<float>::max()},
                                       {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
                                       {"infinity", std::numeric_limits<float>::infinity()},
                                       {"minus infinity", -std::numeric_limits<float>::infinity()},
                                       {"nan", std::numeric_limits<float>::quiet_NaN()}};
// The string with a zero byte needs its length of 3, or the constructor would stop after the a.
// The long one is 200 * 1024 = 204800 bytes, and the JSON one has the quotes, semicolon and
// backslashes that break text pasted into a statement unescaped.
const std::vector<TextCase> Texts = {{"empty", ""},
                                     {"json", R"({"Money":12.5,"Name":"O'Neil; \"x\""})"},
                                     {"unicode", "Grüße, 世界 🚗"},
                                     {"embedded zero", std::string("a\0b", 3)},
                                     {"long", std::string(200 * 1024, 'x')}};

// NaN is unequal even to itself, so it needs its own test. Negative zero equals zero, so the sign
// is compared separately.
void ExpectSameFloat(float expected, float actual, const std::string& key) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << key;
    } else {
        EXPECT_EQ(expected, actual) << key;
        EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << key;
    }
}

TEST_P(KeyValueStoreTest, EveryKindRoundTripsExactly) {
    for (const auto& c : Ints) {
        // The prefixes keep the three tables apart, so a name used in two of them could not
        // replace the other's value.
        Store().SetInt("i." + c.Key, c.Value);
    }
    for (const auto& c : Floats) {
        Store().SetFloat("f." + c.Key, c.Value);
    }
    for (const auto& c : Texts) {
        Store().SetString("s." + c.Key, c.Value);
    }
    CheckLiveAndReopened([](KeyValueStore& store) {
        for (const auto& c : Ints) {
            // The default of 42 is in neither number table, so a key that was lost cannot pass as
            // one that was read.
            EXPECT_EQ(c.Value, store.GetInt("i." + c.Key, 42)) << c.Key;
        }
        for (const auto& c : Floats) {
            ExpectSameFloat(c.Value, store.GetFloat("f." + c.Key, 42.0f), c.Key);
        }
        for (const auto& c : Texts) {
            EXPECT_EQ(c.Value, store.GetString("s." + c.Key, "default")) << c.Key;
        }
    });
}

TEST_P(KeyValueStoreTest, AbsentKeysGiveTheCallersDefault) {
    // One real key shows that the store does hold data when the other key is reported absent, also
    // after reopening.
    Store().SetInt("present", 1);
    CheckLiveAndReopened([](KeyValueStore& store) {
        EXPECT_FALSE(store.HasKey("absent"));
        EXPECT_EQ(-5, store.GetInt("absent", -5));
        EXPECT_EQ(2.5f, store.GetFloat("absent", 2.5f));
        EXPECT_EQ("fallback", store.GetString("absent", "fallback"));
        EXPECT_TRUE(store.HasKey("present"));
    });
}

TEST_P(KeyValueStoreTest, ReadingAnotherKindGivesTheDefault) {
    Store().SetInt("int", 3);
    Store().SetFloat("float", 3.0f);
    Store().SetString("text", "3");
    CheckLiveAndReopened([](KeyValueStore& store) {
        // Nothing is converted between kinds: the int 3 read as a float gives the default of -1,
        // not 3, and the text "3" read as an int does the same.
        EXPECT_EQ(-1.0f, store.GetFloat("int", -1.0f));
        EXPECT_EQ("none", store.GetString("int", "none"));
        EXPECT_EQ(-1, store.GetInt("float", -1));
        EXPECT_EQ(-1, store.GetInt("text", -1));
        EXPECT_EQ(-1.0f, store.GetFloat("text", -1.0f));
        // HasKey does not depend on the kind, so a default from a getter does not mean that the
        // key is absent.
        EXPECT_TRUE(store.HasKey("text"));
    });
}

TEST_P(KeyValueStoreTest, ACopyOfAKeyGivesWhatItHoldsInAnyKind) {
    Store().SetInt("int", -41);
    Store().SetFloat("float", 0.1f);
    Store().SetString("text", std::string("a\0{", 3));
    CheckLiveAndReopened([](KeyValueStore& store) {
        EXPECT_EQ("-41", store.CopyOf("int"));
        EXPECT_EQ("0.1", store.CopyOf("float")); // the shortest digits that read back to the float
        EXPECT_EQ(std::string("a\0{", 3), store.CopyOf("text"));
        // There is no default here: an absent key gives no value at all, which stays distinct from
        // any text a key could hold.
        EXPECT_EQ(std::nullopt, store.CopyOf("absent"));
    });
}

// A key holds one value, not one for each kind. If the int stayed beside the text, the second
// check would read 7 instead of -1.
TEST_P(KeyValueStoreTest, SettingAnotherKindReplacesTheValue) {
    Store().SetInt("key", 7);
    Store().SetString("key", "seven");
    CheckLiveAndReopened([](KeyValueStore& store) {
        EXPECT_EQ("seven", store.GetString("key", ""));
        EXPECT_EQ(-1, store.GetInt("key", -1));
    });
}

TEST_P(KeyValueStoreTest, DeleteKeyRemovesOnlyThatKey) {
    Store().SetInt("gone", 1);
    Store().SetInt("kept", 2);
    // Saving first means that the deletion has to reach the stored copy, not merely cancel a
    // change that is still waiting.
    ASSERT_TRUE(Store().Flush());
    Store().DeleteKey("gone");
    // Deleting a key that was never set is allowed and must not create it.
    Store().DeleteKey("never there");
    CheckLiveAndReopened([](KeyValueStore& store) {
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(9, store.GetInt("gone", 9));
        EXPECT_EQ(2, store.GetInt("kept", 9));
        EXPECT_FALSE(store.HasKey("never there"));
    });
}

TEST_P(KeyValueStoreTest, DeleteAllForgetsEverythingBeforeItOnly) {
    Store().SetInt("old", 1);
    Store().SetString("old text", "x");
    // From here the store has both saved keys and, with the next line, an unsaved one, and
    // DeleteAll must forget both sorts.
    ASSERT_TRUE(Store().Flush());
    Store().SetInt("unsaved", 2);
    Store().DeleteAll();
    // Set after DeleteAll, so it must survive. A flush that wrote the new values first and cleared
    // afterwards would lose it.
    Store().SetInt("new", 3);
    CheckLiveAndReopened([](KeyValueStore& store) {
        EXPECT_FALSE(store.HasKey("old"));
        EXPECT_FALSE(store.HasKey("old text"));
        EXPECT_FALSE(store.HasKey("unsaved"));
        EXPECT_EQ(3, store.GetInt("new", 0));
    });
}

// The last argument names each run after its kind, so a failure shows which implementation broke.
INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<KeyValueStore> {
                                    // Ignores the folder and is not reopened, since a second store
                                    // would start empty and fail the checks.
                                    return std::make_unique<MemoryKeyValueStore>();
                                },
                                false},
                      StoreKind{"Sqlite",
                                [](const std::filesystem::path& folder) -> std::unique_ptr<KeyValueStore> {
                                    return std::make_unique<SqliteKeyValueStore>(folder);
                                },
                                true},
                      StoreKind{"Snapshot",
                                [](const std::filesystem::path& folder) -> std::unique_ptr<KeyValueStore> {
                                    // The slots of a test's folder outlive its store, as the page's
                                    // storage outlives a reload.
                                    static std::map<std::filesystem::path, test::MemoryTextSlots> slots;
                                    // The first Open for a folder creates its slots, and the
                                    // reopening finds the same ones. A std::map does not move its
                                    // elements when others are added, so an open store's slots
                                    // stay where they are.
                                    return std::make_unique<SnapshotKeyValueStore>(slots[folder]);
                                },
                                true}),
    [](const ::testing::TestParamInfo<StoreKind>& caseInfo) { return caseInfo.param.Name; });

} // namespace
} // namespace wf
