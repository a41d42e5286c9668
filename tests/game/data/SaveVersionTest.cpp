/*
 * Checks that SaveVersion::IsNewer compares versions number by number, so 0.10.0 beats 0.9.0, and
 * takes missing parts as zero, so 0.1 equals 0.1.0. A suffix after a number is ignored, and text
 * with no number is not newer than 0.1.0.
 */
#include "game/data/SaveVersion.h"

#include <gtest/gtest.h>

namespace wf::test {
namespace {

TEST(SaveVersionTest, OnlyALaterVersionIsNewer) {
    struct Case {
        const char* Saved;
        const char* Running;
        bool Newer;
    };
    const Case cases[] = {
        {"0.2.0", "0.1.0", true},    {"0.1.0", "0.2.0", false},   {"0.1.0", "0.1.0", false},
        {"0.10.0", "0.9.0", true},   {"1.0", "0.9.9", true},      {"0.1.0.1", "0.1.0", true},
        {"0.1", "0.1.0", false},     {"0.1.0", "0.1", false},     {"", "0.1.0", false},
        {"garbage", "0.1.0", false}, {"0.2-beta", "0.1.9", true}, {"0.1.x", "0.1.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Newer, SaveVersion::IsNewer(c.Saved, c.Running)) << c.Saved << " over " << c.Running;
    }
}

} // namespace
} // namespace wf::test
