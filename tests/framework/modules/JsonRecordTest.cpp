/*
 * Checks JsonRecord, which writes a record as JSON text and reads it back by handing a visitor to
 * the record's Fields template, so a single member list serves both directions. Reading goes over
 * an existing object, and members absent from the text keep the value they had. A fault carries
 * the path of the bad value and what was expected there. A plain read throws the first fault as
 * JsonReadError, while a context in CollectAll mode stores faults and reads the rest.
 */
#include "framework/modules/JsonRecord.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace wf::test {
namespace {

// Tint gets names from the EnumNames specialisation below and is written as text. Plain has none
// and is written as its number, so Plain::C appears as 2.
enum class Tint { Red, Green };
enum class Plain { A, B, C };

} // namespace
} // namespace wf::test

// A specialisation cannot be declared inside wf::test, which is why that namespace is closed above
// and reopened below.
template <> struct wf::EnumNames<wf::test::Tint> {
    // The position in the array is the enumerator's value, Red at 0 and Green at 1, so the names
    // must follow the order of the enum.
    static constexpr std::array<std::string_view, 2> Names{"Red", "Green"};
};

namespace wf::test {
namespace {

struct Inner {
    int Grade = 0;
    std::vector<int> Links;
    template <class F> void Fields(F& f) {
        f("Grade", Grade);
        f("Links", Links);
    }
};

// Several defaults, such as 7, 0.5 and "start", are not zero, so a member that kept its default
// can be told from one that was merely cleared.
struct Outer {
    int Id = 7;
    double Money = 0.0;
    float Speed = 0.5f;
    bool Open = false;
    std::string Name = "start";
    Tint Colour = Tint::Red;
    Plain Shape = Plain::A;
    ObservableValue<int> Count;
    std::vector<Inner> Items;
    std::map<Tint, float> Volumes;
    template <class F> void Fields(F& f) {
        f("Id", Id);
        f("Money", Money);
        f("Speed", Speed);
        f("Open", Open);
        f("Name", Name);
        f("Colour", Colour);
        f("Shape", Shape);
        f("Count", Count);
        f("Items", Items);
        f("Volumes", Volumes);
    }
};

TEST(JsonRecordTest, WritesMembersInDeclarationOrderWithoutIndentation) {
    Outer o;
    o.Money = 500;
    // Written as 0.05, the shortest digits that identify the float. Widened to double first, it
    // would come out as 0.05000000074505806.
    o.Speed = 0.05f;
    // An observable is written as an object with a single member, so this becomes {"value":3} and
    // not a bare 3.
    o.Count = 3;
    o.Items = {{1, {2, 3}}, {0, {}}};
    o.Volumes = {{Tint::Green, 0.25f}};
    o.Shape = Plain::C;
    EXPECT_EQ(JsonRecord::ToText(o),
              R"({"Id":7,"Money":500,"Speed":0.05,"Open":false,"Name":"start","Colour":"Red","Shape":2,)"
              R"("Count":{"value":3},"Items":[{"Grade":1,"Links":[2,3]},{"Grade":0,"Links":[]}],)"
              R"("Volumes":{"Green":0.25}})");
}

TEST(JsonRecordTest, MissingMembersKeepDefaultsAndUnknownOnesAreListed) {
    Outer o;
    JsonReadContext ctx;
    // Members that no Fields call asks for do not stop the read. They are listed in the context
    // with their full path, so the nested Extra is reported as Items[0].Extra.
    JsonRecord::FromText(R"({"Money":1.5,"Items":[{"Grade":2,"Extra":1}],"Typo":true})", o, ctx);
    EXPECT_EQ(o.Id, 7);
    EXPECT_EQ(o.Money, 1.5);
    EXPECT_EQ(o.Name, "start");
    ASSERT_EQ(o.Items.size(), 1u);
    EXPECT_EQ(o.Items[0].Grade, 2);
    EXPECT_EQ(ctx.UnknownMembers, (std::vector<std::string>{"Items[0].Extra", "Typo"}));
}

// A record that must have a member, with an array of arrays for paths two indexes deep.
struct Strict {
    int Must = 0;
    std::vector<std::vector<int>> Grid;
    template <class F> void Fields(F& f) {
        // The third argument turns absence into a fault; Grid has none and may be left out.
        f("Must", Must, JsonRequired);
        f("Grid", Grid);
    }
};

TEST(JsonRecordTest, CollectingContextKeepsEveryFaultAtItsPathAndReadsTheRest) {
    Outer o;
    // In this mode FromText returns normally despite faults, so a caller has to look at Faults()
    // to learn that something was wrong.
    JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
    JsonRecord::FromText(R"({"Id":"x","Money":2,"Items":[{"Grade":1},{"Grade":true,"Links":[1,"two"]}],)"
                         R"("Volumes":{"Blue":1,"Red":"loud","Green":0.5},"Name":"kept"})",
                         o, ctx);
    std::vector<std::string> faults;
    for (const JsonReadError& e : ctx.Faults()) {
        faults.push_back(e.what());
    }
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "Id: expected an integer from -2147483648 to 2147483647, found the string \"x\"",
                          "Items[1].Grade: expected an integer from -2147483648 to 2147483647, found true",
                          "Items[1].Links[1]: expected an integer from -2147483648 to 2147483647, found the "
                          "string \"two\"",
                          R"(Volumes.Blue: expected a key that is one of "Red", "Green", found "Blue")",
                          R"(Volumes.Red: expected a number, found the string "loud")",
                      }));
    EXPECT_EQ(o.Money, 2.0);
    // Name stands after all the bad values in the text, so reading it shows that the read went on
    // to the end.
    EXPECT_EQ(o.Name, "kept");
    ASSERT_EQ(o.Items.size(), 2u);
    EXPECT_EQ(o.Items[0].Grade, 1);
    EXPECT_FLOAT_EQ(o.Volumes.at(Tint::Green), 0.5f);

    Strict s;
    JsonReadContext strict(JsonReadContext::Mode::CollectAll);
    // Must is absent, which gives a message without an expected kind. The "x" is the second
    // element of the second row, and indexes count from 0, hence Grid[1][1].
    JsonRecord::FromText(R"({"Grid":[[1],[2,"x"]]})", s, strict);
    ASSERT_EQ(strict.Faults().size(), 2u);
    EXPECT_STREQ(strict.Faults()[0].what(), "Must: missing");
    EXPECT_EQ(strict.Faults()[1].Path(), "Grid[1][1]");

    JsonReadContext top(JsonReadContext::Mode::CollectAll);
    JsonRecord::FromText("[1]", s, top);
    ASSERT_EQ(top.Faults().size(), 1u);
    // The fault is at the root, whose path is empty, so the message has no path and colon in
    // front.
    EXPECT_STREQ(top.Faults()[0].what(), "expected an object, found an array of 1");
}

// A stored record is read over a new one: each stored element over the one already at its index,
// so a member that is bad or absent keeps that element's value; elements beyond start from a
// default one, and a shorter stored array is the array's length.
TEST(JsonRecordTest, AnArrayIsReadOverTheElementsAlreadyThere) {
    struct Case {
        const char* name;
        std::string items;
        std::vector<Inner> read;
    };
    const std::vector<Inner> there = {{5, {9, 8}}, {6, {4}}};
    // In the nested case [1,"x"] is read over {9,8}: 1 replaces 9, and the bad "x" keeps 8, giving
    // {1,8}. [7,"y"] is read over {4}, where "y" has no old element to keep, giving {7}. A record
    // differs from a plain number here: the third element of the next case has a bad Grade, yet it
    // stays in the array with its default Grade 0.
    const std::vector<Case> cases = {
        {"a bad member", R"([{"Grade":"x","Links":[1]},{"Grade":2,"Links":true}])", {{5, {1}}, {2, {4}}}},
        {"absent members", R"([{"Links":[]},{"Grade":3}])", {{5, {}}, {3, {4}}}},
        // A plain value beyond the elements there has none to keep: it is left out, not read as 0.
        {"a bad element of a nested array",
         R"([{"Links":[1,"x"]},{"Links":[7,"y"]}])",
         {{5, {1, 8}}, {6, {7}}}},
        {"more elements",
         R"([{"Grade":1},{},{"Grade":"x"},{"Links":[2]}])",
         {{1, {9, 8}}, {6, {4}}, {0, {}}, {0, {2}}}},
        {"fewer elements", R"([{"Grade":"x"}])", {{5, {9, 8}}}},
        {"no elements", "[]", {}},
    };
    for (const auto& c : cases) {
        Outer o;
        // Set again for each case, since the result depends on what the array held before the
        // read.
        o.Items = there;
        JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
        JsonRecord::FromText(R"({"Items":)" + c.items + "}", o, ctx);
        // Stops the test on a wrong length, because the loop below indexes both arrays by the
        // expected size.
        ASSERT_EQ(o.Items.size(), c.read.size()) << c.name;
        for (size_t i = 0; i < c.read.size(); ++i) {
            EXPECT_EQ(o.Items[i].Grade, c.read[i].Grade) << c.name << " [" << i << "]";
            EXPECT_EQ(o.Items[i].Links, c.read[i].Links) << c.name << " [" << i << "]";
        }
    }
    // Into an empty array (as content is read) every element starts from a default one.
    Outer fresh;
    JsonReadContext ctx(JsonReadContext::Mode::CollectAll);
    JsonRecord::FromText(R"({"Items":[{"Grade":"x"},{"Links":[3]}]})", fresh, ctx);
    ASSERT_EQ(fresh.Items.size(), 2u);
    EXPECT_EQ(fresh.Items[0].Grade, 0);
    EXPECT_EQ(fresh.Items[1].Links, std::vector<int>{3});
    // A read that stops at its first fault leaves the array as it was.
    Outer stopped;
    stopped.Items = there;
    EXPECT_THROW(JsonRecord::FromText(R"({"Items":[{"Grade":1},{"Grade":"x"}]})", stopped), JsonReadError);
    ASSERT_EQ(stopped.Items.size(), 2u);
    // The first element's Grade 1 was readable before the second one failed, yet 5 is still there.
    // Changing elements in place while reading would break this.
    EXPECT_EQ(stopped.Items[0].Grade, 5);
}

TEST(JsonRecordTest, RequiredMemberMissingStopsAPlainRead) {
    Strict s;
    try {
        JsonRecord::FromText(R"({"Grid":[]})", s);
        // Reached only when no exception was thrown; without it a read that accepted the text
        // would pass unnoticed.
        ADD_FAILURE() << "read without Must";
    } catch (const JsonReadError& e) {
        EXPECT_EQ(e.Path(), "Must");
        EXPECT_STREQ(e.what(), "Must: missing");
    }
    // Grid is absent here and the read succeeds, since only Must is required.
    JsonRecord::FromText(R"({"Must":3})", s);
    EXPECT_EQ(s.Must, 3);
}

TEST(JsonRecordTest, DoublesAndFloatsReadBackToTheSameBits) {
    // The fixed seed makes a failing value come up again on the next run with the same library.
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<uint64_t> bits;
    // Picked for the edges: a negative zero, a subnormal, both infinities, the largest double, and
    // 2^53 + 1, which no double can hold and which the compiler rounds to 9007199254740992.
    std::vector<double> doubles = {0.1,
                                   -0.0,
                                   1e-320,
                                   8.988465674311579e307,
                                   9007199254740993.0,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 5000; ++i) {
        double d = std::bit_cast<double>(bits(rng));
        // NaN is left out because its bits need not survive the text; it is checked on its own at
        // the end. Infinities are allowed through.
        if (!std::isnan(d)) {
            doubles.push_back(d);
        }
    }
    for (double d : doubles) {
        Outer o;
        o.Money = d;
        // The low 32 bits of a fresh draw are taken as a float. Where they form a NaN, one third
        // replaces it, which still needs all its digits.
        o.Speed = std::bit_cast<float>(uint32_t(bits(rng)));
        if (std::isnan(o.Speed)) {
            o.Speed = 1.0f / 3.0f;
        }
        Outer back;
        JsonRecord::FromText(JsonRecord::ToText(o), back);
        // Bits are compared because == holds between 0.0 and -0.0 and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint64_t>(back.Money), std::bit_cast<uint64_t>(d)) << JsonRecord::ToText(o);
        EXPECT_EQ(std::bit_cast<uint32_t>(back.Speed), std::bit_cast<uint32_t>(o.Speed))
            << JsonRecord::ToText(o);
    }
    Outer nan;
    nan.Money = std::numeric_limits<double>::quiet_NaN();
    Outer back;
    JsonRecord::FromText(JsonRecord::ToText(nan), back);
    EXPECT_TRUE(std::isnan(back.Money));
}

TEST(JsonRecordTest, WrongKindsNameThePathAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* path;
        const char* expected;
    };
    // The numbers sit just past a limit of their kind: 3000000000 is above 2147483647, and 1e39 is
    // above the largest float, about 3.4e38. For Count the path tells the two forms apart: a bad
    // value in place of the object is reported at Count, a bad one inside it at Count.value. Text
    // that does not parse at all has an empty path.
    const std::vector<Case> cases = {
        {R"({"Id":"7"})", "Id", "an integer from -2147483648 to 2147483647"},
        {R"({"Id":1.5})", "Id", "an integer from -2147483648 to 2147483647"},
        {R"({"Id":3000000000})", "Id", "an integer from -2147483648 to 2147483647"},
        {R"({"Open":1})", "Open", "true or false"},
        {R"({"Money":null})", "Money", "a number"},
        {R"({"Speed":1e39})", "Speed", "a number within float range"},
        {R"({"Name":3})", "Name", "a string"},
        {R"({"Colour":"Blue"})", "Colour", R"(one of "Red", "Green")"},
        {R"({"Count":"4"})", "Count", "an integer from -2147483648 to 2147483647"},
        {R"({"Count":{"value":true}})", "Count.value", "an integer from -2147483648 to 2147483647"},
        {R"({"Items":[{"Links":[1,"x"]}]})", "Items[0].Links[1]",
         "an integer from -2147483648 to 2147483647"},
        {R"({"Volumes":{"Blue":1}})", "Volumes.Blue", R"(a key that is one of "Red", "Green")"},
        {R"([1])", "", "an object"},
        {"", "", "valid JSON"},
        {R"({"Id":)", "", "valid JSON"},
        // Numbers beyond a double's range make the text unreadable, the same for every reader.
        {R"({"Money":1e400})", "", "valid JSON"},
        {R"({"Items":[{"Links":[-1e400]}]})", "", "valid JSON"},
    };
    for (const auto& c : cases) {
        // Each case reads into a new record, so nothing carries over from an earlier failed read.
        Outer o;
        try {
            JsonRecord::FromText(c.text, o);
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.Path(), c.path) << c.text;
            EXPECT_EQ(e.Expected(), c.expected) << c.text;
        }
    }
}

} // namespace
} // namespace wf::test
