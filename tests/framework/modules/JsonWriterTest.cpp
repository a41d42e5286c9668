/*
 * Holds the text written by JsonRecord::ToText to nlohmann's compact dump of an equal document,
 * byte for byte. Each table case states its value twice, once as a C++ value and once as a Json
 * document built by hand, and compares the two texts. Random doubles then widen the check of
 * number formatting, and a last test reads a written record back and writes it again. The math
 * codecs bring in points, colours, curves and gradients.
 */
#include "framework/modules/JsonMathCodecs.h"
#include "framework/modules/JsonRecord.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace wf::test {
namespace {

// What every save before the direct writer was: nlohmann's compact dump of the document.
std::string DocumentText(const Json& document) {
    // An indent of -1 gives the compact form, and false leaves text beyond ASCII unescaped. The
    // replace handler puts U+FFFD in place of broken UTF-8, where the default handler would throw.
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Object(std::initializer_list<std::pair<const char*, Json>> members) {
    // Starts as an object so that an empty list gives {} and not null. The members must be listed
    // in the order the writer emits them, as the texts are compared whole.
    Json out = Json::object();
    for (const auto& [name, value] : members) {
        out[name] = value;
    }
    return out;
}

struct Leaf {
    bool On = false;
    std::string Label;
    template <class F> void Fields(F& f) {
        f("On", On);
        f("Label", Label);
    }
};

struct Nest {
    int Id = 0;
    std::vector<std::vector<int>> Grid;
    // The braces set both floats to zero; without them a default-made Nest would hold
    // indeterminate values and its text would vary.
    std::array<float, 2> Pair{};
    std::optional<int> Maybe;
    std::optional<std::string> Absent;
    ObservableValue<bool> Flag;
    std::map<std::string, double> Prices;
    std::vector<Leaf> Leaves;
    template <class F> void Fields(F& f) {
        f("Id", Id);
        f("Grid", Grid);
        f("Pair", Pair);
        f("Maybe", Maybe);
        f("Absent", Absent);
        f("Flag", Flag);
        f("Prices", Prices);
        f("Leaves", Leaves);
    }
};

// Must be kept in step with FilledDocument, which states the same content by hand. Absent is left
// unset on purpose for the comparison, so that null is written and read as well.
void Fill(Nest& n) {
    n.Id = -12;
    n.Grid = {{1, 2}, {}, {-3}};
    n.Pair = {0.25f, -1e-7f};
    n.Maybe = 4;
    n.Flag = true;
    // The quote in the first key has to be escaped, and 7.0 is a whole double, which is written as
    // 7 and so stands as an integer in FilledDocument.
    n.Prices = {{"a\"b", 0.1}, {"plain", 1e300}, {"whole", 7.0}};
    n.Leaves = {{true, "tab\there"}, {false, ""}};
}

Json FilledDocument() {
    return Object({{"Id", -12},
                   {"Grid", Json::array({Json::array({1, 2}), Json::array(), Json::array({-3})})},
                   {"Pair", Json::array({0.25, -1e-7})},
                   {"Maybe", 4},
                   {"Absent", nullptr},
                   {"Flag", Object({{"value", true}})},
                   {"Prices", Object({{"a\"b", 0.1}, {"plain", 1e300}, {"whole", 7}})},
                   {"Leaves", Json::array({Object({{"On", true}, {"Label", "tab\there"}}),
                                           Object({{"On", false}, {"Label", ""}})})}});
}

// The text begins with the zero character, so it has to travel as a std::string; passed as a C
// string it would end before its first character.
std::string EveryAsciiCharacter() {
    std::string s;
    for (int c = 0; c < 128; ++c) {
        s += char(c);
    }
    return s;
}

AnimationCurve Curve() {
    // The infinite tangent has no JSON number and is written as the string "Infinity", as the
    // expected curve in the table shows.
    return AnimationCurve(
        {{0.0f, 1.5f, 0.0f, 0.0f}, {1.0f, -2.0f, std::numeric_limits<float>::infinity(), 0.3f}});
}

Gradient TwoKeyGradient() {
    GradientKeys keys;
    keys.Mode = GradientMode::Fixed;
    // Colour keys are given without alpha, and the expected document writes them as hex with alpha
    // 1. Alpha has its own keys at its own times.
    keys.ColorKeys = {{0.0f, {1.0f, 0.0f, 0.0f}}, {0.5f, {0.0f, 0.2f, 1.0f}}};
    keys.AlphaKeys = {{0.1f, 0.75f}};
    return Gradient(keys);
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

TEST(JsonWriterTest, TextIsWhatTheDocumentDumpGives) {
    struct Case {
        const char* name;
        std::string text;
        Json document;
    };
    Nest filled;
    Fill(filled);
    // In turn: a byte that UTF-8 never uses, a lead byte without its continuation, a two-byte form
    // of a character that needs one, and a surrogate. The last word ends in a valid two-byte
    // character, which must pass through unchanged.
    const std::string broken = "ok \xff, cut \xc3, overlong \xc0\xaf, surrogate \xed\xa0\x80, caf\xc3\xa9";
    // In the doubles case 9007199254740991, which is 2^53 - 1, is the last one written as an
    // integer; the next value is written as a double, with its fraction part. In the floats case
    // the smallest float appears as 1e-45, its shortest digits as a float, not the longer digits
    // of the same value as a double. Map keys stand in byte order, the order of std::map, so 0x7f
    // comes before the accented text.
    const std::vector<Case> cases = {
        {"an empty record", JsonRecord::ToText(Nest{}),
         Object({{"Id", 0},
                 {"Grid", Json::array()},
                 {"Pair", Json::array({0, 0})},
                 {"Maybe", nullptr},
                 {"Absent", nullptr},
                 {"Flag", Object({{"value", false}})},
                 {"Prices", Json::object()},
                 {"Leaves", Json::array()}})},
        {"nested arrays, maps and records", JsonRecord::ToText(filled), FilledDocument()},
        {"every ASCII character", JsonRecord::ToText(EveryAsciiCharacter()), Json(EveryAsciiCharacter())},
        {"UTF-8, valid and broken", JsonRecord::ToText(broken), Json(broken)},
        {"extreme integers",
         JsonRecord::ToText(std::vector<int64_t>{std::numeric_limits<int64_t>::min(), -1, 0,
                                                 std::numeric_limits<int64_t>::max()}),
         Json::array({std::numeric_limits<int64_t>::min(), -1, 0, std::numeric_limits<int64_t>::max()})},
        {"unsigned integers",
         JsonRecord::ToText(std::vector<uint64_t>{std::numeric_limits<uint64_t>::max(), 0}),
         Json::array({std::numeric_limits<uint64_t>::max(), 0u})},
        {"narrow integers", JsonRecord::ToText(std::vector<int8_t>{-128, 127}), Json::array({-128, 127})},
        // Whole doubles below 2^53 as integers; the rest, negative zero included, as doubles.
        {"doubles",
         JsonRecord::ToText(std::vector<double>{500.0, -0.0, 0.1, 1e-5, 123456.789, 9007199254740991.0,
                                                9007199254740992.0, 1e16, 1e21, 5e-324,
                                                std::numeric_limits<double>::max(), -2.5e-300}),
         Json::array({500, -0.0, 0.1, 1e-5, 123456.789, int64_t(9007199254740991), 9007199254740992.0, 1e16,
                      1e21, 5e-324, std::numeric_limits<double>::max(), -2.5e-300})},
        {"numbers JSON has not", JsonRecord::ToText(std::vector<double>{Nan, Inf, -Inf}),
         Json::array({"NaN", "Infinity", "-Infinity"})},
        // A float by its own shortest digits, then as the double those digits are.
        {"floats",
         JsonRecord::ToText(std::vector<float>{0.05f, 0.1f, 16777216.0f, -1e-7f,
                                               std::numeric_limits<float>::max(),
                                               std::numeric_limits<float>::denorm_min(), float(Inf)}),
         Json::array({0.05, 0.1, 16777216, -1e-7, 3.4028235e38, 1e-45, "Infinity"})},
        {"a named map key with escapes", JsonRecord::ToText(std::map<std::string, int>{{"\n\x01\\", 1}}),
         Object({{"\n\x01\\", 1}})},
        // Plain names go down in one piece; a quote, text beyond ASCII and DEL beside them do not.
        {"map keys plain and not",
         JsonRecord::ToText(
             std::map<std::string, int>{{"Grade", 1}, {"a\"b", 2}, {"\xc3\xa9t\xc3\xa9", 3}, {"\x7f", 4}}),
         Object({{"Grade", 1}, {"a\"b", 2}, {"\x7f", 4}, {"\xc3\xa9t\xc3\xa9", 3}})},
        {"a point", JsonRecord::ToText(glm::vec2(0.5f, -3.0f)), Json::array({0.5, -3})},
        {"a point in space", JsonRecord::ToText(glm::vec3(1e-3f, 2.0f, 0.3f)), Json::array({1e-3, 2, 0.3})},
        {"a colour", JsonRecord::ToText(Color(1.0f, 0.5f, 0.0f, 0.25f)),
         Json(Colors::ToHex(Color(1.0f, 0.5f, 0.0f, 0.25f)))},
        {"a curve with a step", JsonRecord::ToText(Curve()),
         Json::array({Object({{"Time", 0}, {"Value", 1.5}, {"InTangent", 0}, {"OutTangent", 0}}),
                      Object({{"Time", 1}, {"Value", -2}, {"InTangent", "Infinity"}, {"OutTangent", 0.3}})})},
        {"a gradient", JsonRecord::ToText(TwoKeyGradient()),
         Object({{"Mode", "Fixed"},
                 {"ColorKeys",
                  Json::array(
                      {Object({{"Time", 0}, {"Color", Colors::ToHex(Color(1.0f, 0.0f, 0.0f, 1.0f))}}),
                       Object({{"Time", 0.5}, {"Color", Colors::ToHex(Color(0.0f, 0.2f, 1.0f, 1.0f))}})})},
                 {"AlphaKeys", Json::array({Object({{"Time", 0.1}, {"Alpha", 0.75}})})}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, DocumentText(c.document)) << c.name;
    }
}

// Random bit patterns cover every exponent: each one that is not a whole number below 2^53 is
// written in exactly the digits and exponent style of the document dump.
TEST(JsonWriterTest, EveryDoubleHasTheDocumentDigits) {
    std::mt19937_64 rng(29);
    std::uniform_int_distribution<uint64_t> bits;
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds use the bits as they are; even ones are scaled by 1e-290, which brings the
        // largest doubles down to around 1e18 and adds many subnormals. NaN and infinity stay what
        // they are and are skipped below.
        const double d = std::bit_cast<double>(bits(rng)) * (i % 2 ? 1.0 : 1e-290);
        // Whole numbers below 2^53 are written as integers, while Json(d) dumps them as doubles:
        // 7.0 would be "7" against "7.0". Zeros are caught by this test too, negative zero
        // included.
        if (!std::isfinite(d) || (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)) {
            continue;
        }
        ++compared;
        // ASSERT stops at the first mismatch, and the bits are printed because they identify the
        // double exactly.
        ASSERT_EQ(JsonRecord::ToText(d), DocumentText(Json(d))) << std::bit_cast<uint64_t>(d);
    }
    // Makes sure the filter has not emptied the test. The floor is well below 20000 because many
    // scaled values underflow to zero and are skipped.
    EXPECT_GT(compared, 15000);
}

TEST(JsonWriterTest, WrittenRecordReadsBackAndWritesTheSameText) {
    Nest filled;
    Fill(filled);
    const std::string text = JsonRecord::ToText(filled);
    Nest back;
    JsonRecord::FromText(text, back);
    EXPECT_EQ(back.Grid, filled.Grid);
    // Exact equality of floats, which holds only if the written digits identify each float, -1e-7f
    // included.
    EXPECT_EQ(back.Pair, filled.Pair);
    EXPECT_EQ(back.Maybe, filled.Maybe);
    EXPECT_EQ(back.Absent, std::nullopt);
    EXPECT_TRUE(back.Flag.Value());
    EXPECT_EQ(back.Prices, filled.Prices);
    ASSERT_EQ(back.Leaves.size(), 2u);
    EXPECT_EQ(back.Leaves[0].Label, "tab\there");
    // Comparing the second text also covers what is not checked one by one above, such as Id and
    // the On flags of the leaves.
    EXPECT_EQ(JsonRecord::ToText(back), text);
}

} // namespace
} // namespace wf::test
