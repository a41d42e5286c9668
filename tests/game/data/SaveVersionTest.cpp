/*
 * Checks how the version kept in a save is ranked against the running one. Each table row pairs
 * two versions with the expected standing, and a single loop asks SaveVersion::Of about each pair
 * and prints the one that fails. NotNewer covers both older and equal versions.
 */
#include "game/data/SaveVersion.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(SaveVersionTest, OnlyALaterVersionIsNewerAndOneThatDoesNotReadIsNotOlder) {
    using S = SaveVersion::Standing;
    struct Case {
        const char* Saved;
        const char* Running;
        S Standing;
    };
    // Parts compare as numbers, so 0.10.0 is later than 0.9.0, and 0.1 equals 0.1.0.
    // 18446744073709551615 is the largest 64-bit value and still reads; more digits make it
    // Unreadable.
    const Case cases[] = {
        {"0.2.0", "0.1.0", S::Newer},
        {"0.1.0", "0.2.0", S::NotNewer},
        {"0.1.0", "0.1.0", S::NotNewer},
        {"0.10.0", "0.9.0", S::Newer},
        {"1.0", "0.9.9", S::Newer},
        {"0.1.0.1", "0.1.0", S::Newer},
        {"0.1", "0.1.0", S::NotNewer},
        {"0.1.0", "0.1", S::NotNewer},
        {"0.2-beta", "0.1.9", S::Newer},
        {"0.1.0+build7", "0.1.0", S::NotNewer},
        {"", "0.1.0", S::NotNewer}, // a save from before versions were kept
        {"18446744073709551615.0.0", "0.1.0", S::Newer},
        // Beyond 64 bits, or not a version at all: possibly newer, so never written over.
        {"99999999999999999999.0.0", "0.1.0", S::Unreadable},
        {"0.99999999999999999999", "0.1.0", S::Unreadable},
        {"garbage", "0.1.0", S::Unreadable},
        {"0.1.x", "0.1.0", S::Unreadable},
        {"0..1", "0.1.0", S::Unreadable},
        {"0.1.", "0.1.0", S::Unreadable},
        {"-1.0", "0.1.0", S::Unreadable},
        {" 0.1.0", "0.1.0", S::Unreadable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Standing, SaveVersion::Of(c.Saved, c.Running)) << c.Saved << " over " << c.Running;
    }
}

} // namespace
} // namespace wf::test
