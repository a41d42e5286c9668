// Reading amounts back from labels: every text the price labels and the money counter show reads
// as the amount within the label's rounding, and text that is no amount reads as none.
#include "game/autoplay/ShownNumber.h"

#include "game/data/format/UtilityCalculations.h"

#include <gtest/gtest.h>
#include <string>

namespace wf {
namespace {

TEST(ShownNumberTest, ReadsBackWhatTheLabelsShow) {
    // Short labels keep one decimal of the magnitude ("1.2k" for 1249): 5% at worst; the counter two.
    for (double value : {0.0, 7.0, 999.0, 1000.0, 1249.0, 12345.0, 99999.0, 123456.0, 1.5e6, 2.75e9, 4.2e13,
                         8.8e16, 3.3e20, 5.0e25, 6.1e31, 7.7e40, 9.9e50, 1.2e62, 2.5e64}) {
        SCOPED_TRACE(value);
        const std::string shortText = UtilityCalculations::FormatDoubleShort(value);
        const std::optional<double> shortRead = ShownNumber::Parse(shortText);
        ASSERT_TRUE(shortRead.has_value()) << shortText;
        EXPECT_NEAR(*shortRead, value, value * 0.05 + 0.5) << shortText;
        const std::string longText = UtilityCalculations::FormatDoubleLong(value);
        const std::optional<double> longRead = ShownNumber::Parse(longText);
        ASSERT_TRUE(longRead.has_value()) << longText;
        EXPECT_NEAR(*longRead, value, value * 0.005 + 0.5) << longText;
    }
}

TEST(ShownNumberTest, ReadsSignsAndTheScientificForm) {
    const struct {
        const char* Text;
        double Value;
    } cases[] = {{"-1.5k", -1500.0}, {"1E+70", 1e70}, {"12.34k", 12340.0},
                 {"3qa", 3e15},      {"250", 250.0},  {"+12.3k", 12300.0}};
    for (const auto& c : cases) {
        const std::optional<double> read = ShownNumber::Parse(c.Text);
        ASSERT_TRUE(read.has_value()) << c.Text;
        EXPECT_DOUBLE_EQ(*read, c.Value) << c.Text;
    }
}

TEST(ShownNumberTest, TextThatIsNoAmountReadsAsNone) {
    for (const char* text : {"", "k", "-", "+", "+-5", "++5", "RESET", "12x", "1.2kk", "1.2 k", "x 3", "1E+",
                             "1.2.3k", "1E+7k"}) {
        EXPECT_FALSE(ShownNumber::Parse(text).has_value()) << '"' << text << '"';
    }
}

} // namespace
} // namespace wf
