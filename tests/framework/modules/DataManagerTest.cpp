/*
 * Checks how DataManager keeps typed values, JSON records and bound observables in a preference
 * store. Most tests go one way at a time: they write through the manager and look into the store,
 * or put a raw value into the store and read it through the manager. A binding joins the two,
 * loading the key or creating it with the default and then writing each change until the manager
 * is disabled. Writing and flushing are separate steps, so the tests also follow the store's flush
 * counter, which only grows and is therefore often compared as a difference.
 */
#include "framework/modules/DataManager.h"

#include "support/EngineTest.h"

#include <cmath>
#include <limits>

namespace wf::test {
namespace {

// DataManager takes its own subclass as the template argument, so an empty class is enough to get
// a behaviour that can be added to a scene object.
class MTestData : public DataManager<MTestData> {};

// The order of the calls in Fields is the order of the members in the stored text, so moving one
// breaks the exact JSON compared in RecordsRoundTripAsJson.
struct Settings {
    int Level = 1;
    double Money = 0;
    std::vector<int> Cities;
    template <class F> void Fields(F& f) {
        f("Level", Level);
        f("Money", Money);
        f("Cities", Cities);
    }
};

// A record that cannot be copied, as the continent record with its observable counter.
struct Counters {
    ObservableValue<int> Openings;
    template <class F> void Fields(F& f) { f("Openings", Openings); }
};

class DataManagerTest : public EngineTest {
protected:
    // Members are initialised in the order they are declared, so obj has to stay above data, whose
    // initialiser calls obj.AddBehaviour.
    DataManagerTest() : obj(Make("Data")), data(obj.AddBehaviour<MTestData>()) {}
    SceneObject& obj;
    MTestData& data;
};

TEST_F(DataManagerTest, PlainValuesUseTheStoreKindsAndAbsentKeysGiveDefaults) {
    data.SetIntToPrefs("i", -42);
    data.SetFloatToPrefs("f", 0.1f);
    data.SetStringToPrefs("s", "text");
    data.SetBoolToPrefs("t", true);
    data.SetBoolToPrefs("n", false);
    EXPECT_EQ(store.Find("t")->index(), 0u); // booleans are stored as integers
    EXPECT_EQ(std::get<int32_t>(*store.Find("t")), 1);
    EXPECT_EQ(std::get<int32_t>(*store.Find("n")), 0);

    EXPECT_EQ(data.GetIntFromPrefs("i", 0), -42);
    // Compared without tolerance: 0.1f has no exact binary form, so a detour through rounded text
    // would show here.
    EXPECT_EQ(data.GetFloatFromPrefs("f", 0.0f), 0.1f);
    EXPECT_EQ(data.GetStringFromPrefs("s", ""), "text");
    EXPECT_EQ(data.GetIntFromPrefs("absent", 3), 3);
    EXPECT_EQ(data.GetFloatFromPrefs("absent", 2.5f), 2.5f);
    EXPECT_EQ(data.GetStringFromPrefs("absent", "def"), "def");
    // Both defaults are tried, so a read that gave a fixed answer for an absent key would fail one
    // of the two lines.
    EXPECT_TRUE(data.GetBoolFromPrefs("absent", true));
    EXPECT_FALSE(data.GetBoolFromPrefs("absent", false));

    data.SetFloatToPrefs("nan", std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal even to itself, so the value that comes back can only be tested with isnan.
    EXPECT_TRUE(std::isnan(data.GetFloatFromPrefs("nan", 0.0f)));
    EXPECT_EQ(store.FlushCount(), 0); // no write flushes by itself
}

TEST_F(DataManagerTest, AnyNonZeroIntegerReadsAsTrue) {
    const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (auto [stored, expected] : cases) {
        store.SetInt("b", stored);
        // The default passed is the opposite of the expected result. For a stored 2 the default is
        // false and the answer must be true, so falling back to the default cannot pass.
        EXPECT_EQ(data.GetBoolFromPrefs("b", !expected), expected) << stored;
    }
}

TEST_F(DataManagerTest, DateTimesAreTheDecimalBinaryFormAndMinusOneReadsAsAbsent) {
    DateTime when = DateTime::FromParts(2022, 12, 31, 23, 0, 0, DateTimeKind::Utc);
    DateTime def = DateTime::FromParts(2001, 1, 1);
    data.SetDateTimeToPrefs("d", when);
    EXPECT_EQ(std::get<std::string>(*store.Find("d")), std::to_string(when.ToBinary()));
    EXPECT_EQ(data.GetDateTimeFromPrefs("d", def), when);
    EXPECT_EQ(data.GetDateTimeFromPrefs("absent", def), def);
    // The text is a well-formed number, so it takes the quiet path: the default comes back and the
    // error count below is still 0. That count has to be checked before the unreadable text is
    // stored, because the same log goes on collecting.
    store.SetString("d", "-1");
    EXPECT_EQ(data.GetDateTimeFromPrefs("d", def), def);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    store.SetString("d", "yesterday");
    EXPECT_EQ(data.GetDateTimeFromPrefs("d", def), def);
    EXPECT_TRUE(log.Contains("[DataManager]: couldn't get correct date-time from key \"d\""));
    EXPECT_EQ(std::get<std::string>(*store.Find("d")), "yesterday"); // left for the player to recover
}

TEST_F(DataManagerTest, RecordsRoundTripAsJson) {
    Settings s;
    s.Level = 4;
    s.Money = 12.75;
    s.Cities = {3, 1};
    data.SetSerializableToPrefs("rec", s);
    EXPECT_EQ(std::get<std::string>(*store.Find("rec")), R"({"Level":4,"Money":12.75,"Cities":[3,1]})");
    // The default handed in has Level 1, Money 0 and no cities, so each member compared below must
    // have come from the stored text.
    Settings back = data.GetSerializedFromPrefs("rec", Settings{});
    EXPECT_EQ(back.Level, 4);
    EXPECT_EQ(back.Money, 12.75);
    EXPECT_EQ(back.Cities, (std::vector<int>{3, 1}));

    store.SetString("counters", R"({"Openings":{"value":2}})");
    // Counters cannot be copied, so it is read by the form that takes no default. Its result tests
    // as false when the key is absent, which is not an error.
    auto counters = data.ReadSerializedFromPrefs<Counters>("counters");
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->Openings.Value(), 2);
    EXPECT_FALSE(data.ReadSerializedFromPrefs<Counters>("absent"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DataManagerTest, UnreadableRecordIsLoggedGivesTheDefaultAndStaysStored) {
    const std::vector<std::pair<const char*, StoreValue>> cases = {
        {"empty text", std::string()},           {"not JSON", std::string("{\"Level\":")},
        {"a JSON array", std::string("[1,2]")},  {"a wrong member kind", std::string(R"({"Level":"four"})")},
        {"an integer in the store", int32_t(5)},
    };
    Settings def;
    // 99 differs from the 1 a new Settings holds, so the test can tell the caller's default from a
    // freshly made record.
    def.Level = 99;
    for (const auto& [what, stored] : cases) {
        // A new capture for each case keeps the error count at exactly 1; a shared one would reach
        // 5 by the last case.
        LogCapture capture;
        store.Put("rec", stored);
        EXPECT_EQ(data.GetSerializedFromPrefs("rec", def).Level, 99) << what;
        EXPECT_TRUE(
            capture.Contains("[DataManager]: couldn't get correct data for serializable from key \"rec\""))
            << what;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << what;
        // The whole variant is compared, so both the kind and the content must be untouched. The
        // integer 5 must still be an integer.
        EXPECT_EQ(*store.Find("rec"), stored) << what;
    }
    // An absent key is never an error.
    LogCapture capture;
    EXPECT_EQ(data.GetSerializedFromPrefs("absent", def).Level, 99);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(DataManagerTest, ResetDataDeletesEveryKeyOfTheStore) {
    data.SetIntToPrefs("a", 1);
    // Written straight to the store, past the manager, to show that the reset is not limited to
    // keys the manager wrote.
    store.SetString("someone else's", "x");
    data.ResetData();
    EXPECT_EQ(store.Size(), 0u);
    EXPECT_EQ(data.GetIntFromPrefs("a", 7), 7);
    data.SaveData();
    // One flush in total since the test began, which SaveData accounts for, so ResetData must not
    // flush by itself.
    EXPECT_EQ(store.FlushCount(), 1);
}

// One binding kind: how to bind, two distinct values, and how the store holds a value.
template <class V> struct BindingCase;
// A and B must differ in each specialisation. An observable is silent when it is given the value
// it already holds, so equal values would leave the binding nothing to write.
template <> struct BindingCase<int> {
    static void Bind(MTestData& m, ObservableValue<int>& v, int def, bool save) {
        m.BindIntRP(v, "k", def, save);
    }
    static int A() { return 4; }
    static int B() { return -9; }
    static StoreValue Stored(int v) { return int32_t(v); }
};
template <> struct BindingCase<float> {
    static void Bind(MTestData& m, ObservableValue<float>& v, float def, bool save) {
        m.BindFloatRP(v, "k", def, save);
    }
    static float A() { return 0.25f; }
    static float B() { return 7.5f; }
    static StoreValue Stored(float v) { return v; }
};
template <> struct BindingCase<bool> {
    static void Bind(MTestData& m, ObservableValue<bool>& v, bool def, bool save) {
        m.BindBoolRP(v, "k", def, save);
    }
    static bool A() { return true; }
    static bool B() { return false; }
    // The variant is built from an int32_t because booleans have no kind of their own in the
    // store; true becomes 1 and false 0.
    static StoreValue Stored(bool v) { return int32_t(v ? 1 : 0); }
};
template <> struct BindingCase<std::string> {
    static void Bind(MTestData& m, ObservableValue<std::string>& v, std::string def, bool save) {
        m.BindStringRP(v, "k", def, save);
    }
    static std::string A() { return "alpha"; }
    static std::string B() { return ""; }
    static StoreValue Stored(const std::string& v) { return v; }
};
template <> struct BindingCase<DateTime> {
    static void Bind(MTestData& m, ObservableValue<DateTime>& v, DateTime def, bool save) {
        m.BindDateTimeRP(v, "k", def, save);
    }
    static DateTime A() { return DateTime::FromParts(2020, 5, 6, 7, 8, 9, DateTimeKind::Utc); }
    // A is UTC while B names no kind, so the text form is exercised with and without a stated
    // kind.
    static DateTime B() { return DateTime::FromParts(1999, 1, 2); }
    static StoreValue Stored(const DateTime& v) { return v.ToBinaryText(); }
};

template <class V> class BindingTest : public DataManagerTest {
protected:
    using Kind = BindingCase<V>;
    ObservableValue<V> bound;
};

using BindingKinds = ::testing::Types<int, float, bool, std::string, DateTime>;
// Each TYPED_TEST below runs once for each listed type, so the three tests give fifteen runs. A
// new type needs a BindingCase specialisation as well as an entry in the list.
TYPED_TEST_SUITE(BindingTest, BindingKinds);

TYPED_TEST(BindingTest, AbsentKeyIsCreatedWithTheDefaultAndFlushedOnceOnlyWhenAsked) {
    using Case = typename TestFixture::Kind;
    for (bool save : {false, true}) {
        // The pass before left "k" in the store, and with the key present Bind would load it
        // instead of creating it.
        this->store.DeleteAll();
        int flushesBefore = this->store.FlushCount();
        // Starts at B while the default is A, so Bind has to change the observable as well as
        // create the key.
        ObservableValue<TypeParam> value(Case::B());
        Case::Bind(this->data, value, Case::A(), save);
        EXPECT_EQ(value.Value(), Case::A()) << save;
        ASSERT_NE(this->store.Find("k"), nullptr) << save;
        EXPECT_EQ(*this->store.Find("k"), Case::Stored(Case::A())) << save;
        EXPECT_EQ(this->store.FlushCount() - flushesBefore, save ? 1 : 0) << save;
        // Clears the manager's lifetime subscriptions while value still exists, since value dies
        // at the end of this pass and the next one binds another observable to the same key.
        this->data.LifetimeDisposables.Clear();
    }
}

TYPED_TEST(BindingTest, StoredValueIsLoadedAndEveryChangeIsWrittenAndFlushedPerFlag) {
    using Case = typename TestFixture::Kind;
    for (bool save : {false, true}) {
        this->store.Put("k", Case::Stored(Case::B()));
        ObservableValue<TypeParam> value(Case::A());
        std::vector<TypeParam> heard;
        // Subscribed before Bind, so the load itself is heard. The expected list is exactly one B,
        // so subscribing must not replay the current A.
        auto sub = value.SubscribeToChanges([&](const TypeParam& v) { heard.push_back(v); });
        Case::Bind(this->data, value, Case::A(), save);
        EXPECT_EQ(value.Value(), Case::B()) << save;
        EXPECT_EQ(heard, std::vector<TypeParam>{Case::B()}) << save; // loading told the value's subscribers

        // Taken after Bind, so that only the flush caused by the assignment is counted.
        int flushes = this->store.FlushCount();
        value = Case::A();
        EXPECT_EQ(*this->store.Find("k"), Case::Stored(Case::A())) << save;
        EXPECT_EQ(this->store.FlushCount() - flushes, save ? 1 : 0) << save;

        // Setting the value it holds notifies nobody, so nothing is written.
        this->store.Put("k", Case::Stored(Case::B()));
        // The store was set to B behind the binding's back while value still holds A. A needless
        // write would turn the stored B back into A.
        value = Case::A();
        EXPECT_EQ(*this->store.Find("k"), Case::Stored(Case::B())) << save;
        this->data.LifetimeDisposables.Clear();
    }
}

TYPED_TEST(BindingTest, BindingEndsWhenTheManagerIsDisabled) {
    using Case = typename TestFixture::Kind;
    Case::Bind(this->data, this->bound, Case::A(), true);
    this->Frames(1);
    this->obj.SetActive(false);
    int flushes = this->store.FlushCount();
    // A real change for each type, since Bind left A in the observable. The store still holding A
    // shows that the write has stopped, and not just the flush.
    this->bound = Case::B();
    EXPECT_EQ(*this->store.Find("k"), Case::Stored(Case::A()));
    EXPECT_EQ(this->store.FlushCount(), flushes);
}

} // namespace
} // namespace wf::test

namespace wf::test {
namespace {

// Saves asked for under SaveTogether (a binding's flush on change, a record's save, nested scopes)
// are one flush as the outermost scope ends, and none when nothing asked.
TEST_F(DataManagerTest, SavesUnderSaveTogetherAreOneFlushAtTheOutermostEnd) {
    ObservableValue<int> counted{0};
    // Bound with save set, so creating the key may flush here; each case below therefore takes its
    // own starting count.
    data.BindIntRP(counted, "counted", 0, true);
    struct Case {
        const char* Name;
        int Changes;     // changes of the bound value, each asking for a save
        int RecordSaves; // record writes with a save each
        bool Nested;
        int Flushes;
    };
    const Case cases[] = {
        {"nothing asked", 0, 0, false, 0},
        {"a bound change", 1, 0, false, 1},
        {"changes and a record", 2, 1, false, 1},
        {"in a nested scope", 1, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int before = store.FlushCount();
        {
            // The scope lasts as long as this object, so it needs a name: an unnamed temporary
            // would end at the semicolon and hold nothing back.
            const auto together = data.SaveTogether();
            auto step = [&] {
                for (int i = 0; i < c.Changes; ++i) {
                    // Adding 1 makes each step a real change, so each one asks for a save. The
                    // third case makes three requests, two changes and one SaveData, and still
                    // expects one flush.
                    counted.SetValue(counted.Value() + 1);
                }
                for (int i = 0; i < c.RecordSaves; ++i) {
                    data.SetSerializableToPrefs("rec", Settings{i, 1.5, {}});
                    data.SaveData();
                }
            };
            if (c.Nested) {
                // The inner scope ends before the check below, so its end must not flush while the
                // outer one is open.
                const auto inner = data.SaveTogether();
                step();
            } else {
                step();
            }
            EXPECT_EQ(store.FlushCount(), before); // held until the outer scope ends
        }
        EXPECT_EQ(store.FlushCount() - before, c.Flushes);
    }
    // After the scopes, a change flushes on its own again.
    const int before = store.FlushCount();
    counted.SetValue(counted.Value() + 1);
    // Guards against a hold that is left in place after the scopes, which would silently stop
    // later saves from reaching the disk.
    EXPECT_EQ(store.FlushCount() - before, 1);
}

} // namespace
} // namespace wf::test
