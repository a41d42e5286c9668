/*
 * Pins the texts shown for amounts and multipliers and the results of the two Pow overloads. The
 * amount tests pass tables of values to one helper, which checks the short and the long form side
 * by side; the Pow tests compare doubles exactly, with no tolerance. One test switches the C
 * locale for the whole process and has to put it back before it ends.
 */
#include "game/data/format/UtilityCalculations.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace wf {
namespace {

struct FormatCase {
    double Value;
    const char* Short;
    const char* Long;
};

// Runs each value through both formatters. The trace adds the value to a failure, since the two
// texts alone would not tell which row broke.
void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.Value);
        EXPECT_EQ(UtilityCalculations::FormatDoubleShort(c.Value), c.Short);
        EXPECT_EQ(UtilityCalculations::FormatDoubleLong(c.Value), c.Long);
    }
}

TEST(UtilityCalculationsFormat, ReferenceAmounts) {
    // The suffix is chosen before rounding, so 999999 stays in thousands and reads 1000k instead
    // of moving on to 1m. 99990 is 99.99k: one decimal rounds it to 100.0, shown as 100k in the
    // short form, while the long form keeps both decimals.
    ExpectFormats({
        {0, "0", "0"},
        {7.4, "7", "7"},
        {999.6, "1000", "1000"},
        {1000, "1k", "1.00k"},
        {1234, "1.2k", "1.23k"},
        {12340, "12.3k", "12.34k"},
        {99990, "100k", "99.99k"},
        {123456, "123k", "123.5k"},
        {999999, "1000k", "1000.0k"},
        {1.5e6, "1.5m", "1.50m"},
        {2.5e9, "2.5b", "2.50b"},
        {1e12, "1tr", "1.00tr"},
        {3.4e17, "340qa", "340.0qa"},
        {7e45, "7qa", "7.00qa"},
        {1.23e66, "1230vg", "1230.00vg"},
        {1.2e70, "1E+70", "1E+70"},
    });
}

TEST(UtilityCalculationsFormat, BoundariesBetweenPatterns) {
    // The value itself, not its rounded text, picks the number of decimals: 99999.9 is still below
    // 1e5 and gives 100.00k in the long form, while 1e5 gives 100.0k. In the exponent form one
    // digit is kept, so 9.6e70 rounds up to 10 and carries into 1E+71.
    ExpectFormats({
        {999.4, "999", "999"},
        {999.5, "1000", "1000"},
        {1e5, "100k", "100.0k"},
        {99999.9, "100k", "100.00k"},
        {1e6, "1m", "1.00m"},
        {1e8, "100m", "100.0m"},
        {1e15, "1qa", "1.00qa"},
        {1e18, "1qu", "1.00qu"},
        {4.56e21, "4.6sk", "4.56sk"},
        {1e24, "1sp", "1.00sp"},
        {1e27, "1ot", "1.00ot"},
        {1e30, "1nn", "1.00nn"},
        {1e33, "1dc", "1.00dc"},
        {1e36, "1ud", "1.00ud"},
        {1e39, "1dd", "1.00dd"},
        {1e42, "1td", "1.00td"},
        {9.99e44, "999td", "999.0td"},
        {1e48, "1qi", "1.00qi"},
        {1e51, "1sx", "1.00sx"},
        {1e54, "1sd", "1.00sd"},
        {1e57, "1od", "1.00od"},
        {2e60, "2nv", "2.00nv"},
        {5e62, "500nv", "500.0nv"},
        // "vg" has no wide variant: every value up to 1e68 keeps the narrow pattern.
        {1e63, "1vg", "1.00vg"},
        {4.5e65, "450vg", "450.00vg"},
        {9.9994e67, "99994vg", "99994.00vg"},
        {1e68, "1E+68", "1E+68"},
        {9.6e70, "1E+71", "1E+71"},
        {1.5e300, "2E+300", "2E+300"},
    });
}

// The double nearest 1.005 is 1.00499999...; reducing to 15 significant digits first makes it 1.005,
// which then rounds up. Rounding the binary value directly would show 1.00k.
TEST(UtilityCalculationsFormat, RoundsTheDecimalTextNotTheBinaryValue) {
    // 1150 is another such case: 1.15 lies slightly below its decimal value in binary, yet the
    // short form must give 1.2k.
    ExpectFormats({
        {1005, "1k", "1.01k"},
        {1150, "1.2k", "1.15k"},
        {1250, "1.3k", "1.25k"}, // half away from zero, not to even
        {2.675, "3", "3"},
        {100.5, "101", "101"},
        {0.5, "1", "1"},
        {1015e6, "1b", "1.02b"},
    });
}

TEST(UtilityCalculationsFormat, NegativeAndNonFiniteValuesUseThePlainPattern) {
    const double inf = std::numeric_limits<double>::infinity();
    // Negative amounts get no suffix however large they are, so -1234567 is written out in full.
    // Halves still round away from zero, and a result of zero loses its minus sign.
    ExpectFormats({
        {-7.4, "-7", "-7"},
        {-2.5, "-3", "-3"},
        {-1234567, "-1234567", "-1234567"},
        {-0.4, "0", "0"},
        {-0.0, "0", "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN"},
        {inf, "Infinity", "Infinity"},
        {-inf, "-Infinity", "-Infinity"},
    });
}

// A phone set to German must still show "1.2k", not "1,2k".
TEST(UtilityCalculationsFormat, DecimalPointIgnoresTheCLocale) {
    // Copied into a string because later setlocale calls may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocale = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = name;
            break;
        }
    }
    if (commaLocale == nullptr) {
        // Leaving here needs no restore, as a setlocale call that fails does not change the
        // locale.
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const std::string shortText = UtilityCalculations::FormatDoubleShort(1234);
    const std::string longText = UtilityCalculations::FormatDoubleLong(12340);
    // Both texts are made under the comma locale, and the old one returns before the checks, so
    // neither they nor later tests run with it.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(shortText, "1.2k") << commaLocale;
    EXPECT_EQ(longText, "12.34k") << commaLocale;
}

TEST(UtilityCalculationsFormat, MultipliersKeepTwoDecimalsAtMostAndDropTrailingZeros) {
    const struct {
        double Value;
        const char* Text;
    } cases[] = {{1.0, "\u00d71"},      {1.5, "\u00d71.5"}, {2.0, "\u00d72"},      {2.25, "\u00d72.25"},
                 {3.375, "\u00d73.38"}, {10.0, "\u00d710"}, {100.5, "\u00d7100.5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UtilityCalculations::FormatMultiplier(c.Value), c.Text) << c.Value;
    }
}

struct IntPowCase {
    int Value;
    int Power;
    double Expected;
};

TEST(UtilityCalculationsPow, IntegerBaseRaisesToPowerMinusOne) {
    // Pow multiplies Power - 1 factors, so {2, 4} gives 2 * 2 * 2 = 8, and a power of 1 or less
    // gives 1. The sign follows the number of factors: -1 with power 1000000000 has 999999999 of
    // them, an odd count, hence -1. The same rule picks the sign of infinity once the product
    // overflows.
    const std::vector<IntPowCase> cases{
        {2, 1, 1},
        {2, 2, 2},
        {2, 4, 8},
        {3, 0, 1},
        {3, -5, 1},
        {5, 3, 25},
        {-2, 4, -8},
        {-2, 5, 16},
        {0, 1, 1},
        {0, 2, 0},
        {1, 1000000000, 1},
        {-1, 1000000000, -1},
        {-1, 1000000001, 1},
        {2, 1025, std::ldexp(1.0, 1024 - 1) * 2}, // 2^1024 overflows to infinity
        {-2, 1026, -std::numeric_limits<double>::infinity()},
        {-2, 2000000001, std::numeric_limits<double>::infinity()},
    };
    for (const IntPowCase& c : cases) {
        EXPECT_EQ(UtilityCalculations::Pow(c.Value, c.Power), c.Expected) << c.Value << "^" << c.Power;
    }
}

// The product is built step by step in double, so large results carry the same rounding as that loop.
TEST(UtilityCalculationsPow, MatchesTheStepByStepProduct) {
    // Power 20 means 7^19, about 1.14e16, which is past 2^53 and no longer exact in a double. From
    // there on the order of the multiplications can change the last bits, so squaring or std::pow
    // might not match this loop.
    for (int power : {20, 35, 60, 300}) {
        double expected = 1.0;
        for (int step = 2; step <= power; ++step) {
            expected *= 7.0;
        }
        EXPECT_EQ(UtilityCalculations::Pow(7, power), expected) << power;
    }
}

struct FloatPowCase {
    float Value;
    int Power;
    double Expected;
};

TEST(UtilityCalculationsPow, FloatBaseRoundsHalfToEvenFirst) {
    // The base becomes a whole number before any multiplying: 0.5 goes to 0, 1.5 and 2.5 both to
    // 2, and 3.5 to 4. So -2.5 with power 3 is -2 * -2 = 4, not 6.25.
    const std::vector<FloatPowCase> cases{
        {0.5f, 2, 0},  {1.5f, 2, 2}, {2.5f, 2, 2},  {3.5f, 2, 4},  {-1.5f, 2, -2},
        {-2.5f, 3, 4}, {1.5f, 4, 8}, {1.4f, 5, 1},  {1.6f, 3, 4},  {1.665f, 3, 4},
        {2.49f, 3, 4}, {1.5f, 0, 1}, {1.5f, -3, 1}, {7.0f, 3, 49},
    };
    for (const FloatPowCase& c : cases) {
        EXPECT_EQ(UtilityCalculations::Pow(c.Value, c.Power), c.Expected) << c.Value << "^" << c.Power;
    }
    // NaN equals nothing, itself included, so this result needs isnan. With power 1 no factor is
    // multiplied in, and even a NaN base gives 1.
    EXPECT_TRUE(std::isnan(UtilityCalculations::Pow(std::numeric_limits<float>::quiet_NaN(), 3)));
    EXPECT_EQ(UtilityCalculations::Pow(std::numeric_limits<float>::quiet_NaN(), 1), 1.0);
}

} // namespace
} // namespace wf
