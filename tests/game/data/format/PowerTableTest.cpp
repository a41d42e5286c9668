#include "game/data/format/PowerTable.h"

#include "game/data/format/UtilityCalculations.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace wf {
namespace {

bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0; // the very bits: signs of zero and NaN included
}

// Every kept power is the double Pow returns, whatever order the powers are asked in and however
// the base changes between asks: rounded bases, negative ones, overflow, zero, +-1 and NaN.
TEST(PowerTable, GivesWhatPowGivesInAnyOrder) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> bases = {1.5f, 2.5f, -3.0f, 0.4f, -0.6f, 1.0f, -1.0f, 1e10f, -1e10f, 7.0f, nan};
    const std::vector<int> powers = {5, 0, 1, 2, 300, 17, 3, 299, 1000, 40, -4, PowerTable::MaxKept + 3};
    PowerTable table;
    for (int round = 0; round < 2; ++round) { // each base again, after the others replaced its table
        for (float base : bases) {
            for (int power : powers) {
                SCOPED_TRACE(testing::Message() << "base " << base << " power " << power);
                const double expected = UtilityCalculations::Pow(base, power);
                const double got = table.Pow(base, power);
                EXPECT_TRUE(SameDouble(got, expected) || (std::isnan(got) && std::isnan(expected)))
                    << got << " vs " << expected;
            }
        }
    }
}

} // namespace
} // namespace wf
