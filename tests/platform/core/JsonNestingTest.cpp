#include "platform/core/JsonNesting.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace wf {
namespace {

std::string Nested(int depth, const std::string& inside = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += i % 2 ? "{\"k\":" : "[";
    }
    text += inside.empty() ? "1" : inside;
    for (int i = depth - 1; i >= 0; --i) {
        text += i % 2 ? "}" : "]";
    }
    return text;
}

TEST(JsonNestingTest, CountsOnlyTheBracketsOfArraysAndObjectsOpenAtOnce) {
    struct Case {
        std::string text;
        std::optional<std::string> fault;
    };
    const std::string tooDeep = "arrays and objects nested deeper than 4 levels, at byte ";
    const Case cases[] = {
        {Nested(4), std::nullopt},
        {Nested(5), tooDeep + "12"},
        // Siblings do not add up: depth is what is open at once.
        {"[[[[1]],[[2]],[[3]]],[[[4]]]]", std::nullopt},
        // Brackets inside strings, escaped quotes and backslashes included, are text.
        {Nested(4, R"("[[[[{{{{")"), std::nullopt},
        {Nested(4, R"("\"[[[[[")"), std::nullopt},
        {Nested(3, R"(["\\",[1]])"), tooDeep + "13"},
        // Closing brackets without openers never let a later run go deeper unseen.
        {"]]]]]]]]" + Nested(5), tooDeep + "20"},
        {std::string(100000, '['), tooDeep + "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonNestingFault(c.text, 4), c.fault) << c.text.substr(0, 80);
    }
    EXPECT_EQ(JsonNestingFault(Nested(MaxJsonNesting)), std::nullopt);
    EXPECT_NE(JsonNestingFault(Nested(MaxJsonNesting + 1)), std::nullopt);
}

} // namespace
} // namespace wf
