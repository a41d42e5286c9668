/*
 * Checks a date-time value built from a tick count and a kind: calendar fields, range limits, zone
 * conversion, and the 64-bit binary form with its decimal text. Local conversions follow the
 * process-wide TZ setting, so tests that depend on them hold a ZoneGuard for as long as the zone
 * matters. Expected values are either worked out from days and seconds or obtained by a round
 * trip.
 */
#include "framework/modules/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace wf::test {
namespace {

// Pins the machine's zone for the test so local times mean the same everywhere.
class ZoneGuard {
public:
    // The old value is copied before setenv, which may overwrite the text getenv points to. _had
    // is kept apart from the text because an unset TZ must later be unset again, not set to
    // something. tzset makes the C library take up the change.
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            _old = old;
            _had = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (_had) {
            setenv("TZ", _old.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string _old;
    bool _had = false;
};

TEST(DateTimeTest, BinaryFormPutsTicksLowAndKindInTheTopTwoBits) {
    DateTime utc = DateTime::FromParts(2024, 3, 1, 12, 30, 15, DateTimeKind::Utc);
    // 2024-03-01T12:30:15Z: 738945 days after 0001-01-01, plus the time of day.
    const int64_t ticks = (738'945LL * 86'400 + 12 * 3600 + 30 * 60 + 15) * DateTime::TicksPerSecond;
    EXPECT_EQ(utc.Ticks(), ticks);
    // Universal time is kind 1, placed just above the ticks. The arithmetic is unsigned because
    // the two kind bits reach the sign bit.
    EXPECT_EQ(utc.ToBinary(), int64_t(uint64_t(ticks) | (uint64_t(1) << 62)));
    EXPECT_EQ(DateTime(ticks, DateTimeKind::Unspecified).ToBinary(), ticks);

    ZoneGuard zone("UTC-3"); // POSIX sign: three hours east of Greenwich
    // 12:30:15 three hours east is 09:30:15 universal, so the stored ticks are 10,800 seconds
    // lower than the local ones.
    DateTime local(ticks, DateTimeKind::Local);
    // A local time is stored as the universal instant, with the local kind: bit 63 set, bit 62 clear.
    const int64_t utcTicks = ticks - 3 * 3600 * DateTime::TicksPerSecond;
    EXPECT_EQ(local.ToBinary(), int64_t(uint64_t(utcTicks) | (uint64_t(2) << 62)));
    // Bit 63 is the sign bit, so the binary form of a local time is negative.
    EXPECT_LT(local.ToBinary(), 0);
}

TEST(DateTimeTest, EveryKindRoundTripsThroughTheStoredText) {
    // A zone with clock changes, so that the local round trip is tried on both sides of them.
    ZoneGuard zone("Europe/Berlin");
    // The fixed seed gives the same sequence in each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    // One day is left free at both ends so that shifting a local time to universal time cannot
    // leave the valid range.
    std::uniform_int_distribution<int64_t> anyTicks(DateTime::TicksPerDay,
                                                    DateTime::MaxTicks - DateTime::TicksPerDay);
    for (int i = 0; i < 2000; ++i) {
        for (auto kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
            DateTime t(anyTicks(rng), kind);
            if (kind == DateTimeKind::Local && t.ToUniversalTime().ToLocalTime() != t) {
                continue; // an hour skipped or repeated by a clock change has no single instant
            }
            auto back = DateTime::FromBinaryText(t.ToBinaryText());
            ASSERT_TRUE(back.has_value()) << t.ToBinaryText();
            EXPECT_EQ(*back, t) << t.ToIsoString();
        }
    }
    // The extremes of the range, sub-second ticks included.
    for (int64_t ticks : {int64_t(0), int64_t(1), DateTime::MaxTicks}) {
        // Universal time needs no zone shift, which could push the first or last tick out of
        // range.
        DateTime t(ticks, DateTimeKind::Utc);
        EXPECT_EQ(DateTime::FromBinary(t.ToBinary()), t);
    }
}

// 20:00 five hours east is 15:00 universal, which is 13:00 two hours west. The POSIX signs are
// reversed, so "UTC-5" is east and "UTC+2" is west. The inner block restores the zone before the
// second guard sets its own.
TEST(DateTimeTest, SavedLocalTimeIsTheSameInstantInAnotherZone) {
    std::string text;
    DateTime utc;
    {
        ZoneGuard zone("UTC-5");
        DateTime local = DateTime::FromParts(2023, 7, 10, 20, 0, 0, DateTimeKind::Local);
        utc = local.ToUniversalTime();
        EXPECT_EQ(utc.Hour(), 15);
        text = local.ToBinaryText();
    }
    ZoneGuard zone("UTC+2");
    auto back = DateTime::FromBinaryText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    EXPECT_EQ(back->Hour(), 13);
    EXPECT_EQ(back->ToUniversalTime(), utc);
}

// The text must be a whole number with nothing before or after it, must fit in 64 bits, and must
// decode to a known kind and a tick count in range. Both top bits set is no kind, and one past
// MaxTicks is out of range.
TEST(DateTimeTest, UnreadableBinaryTextGivesNothing) {
    const int64_t kind3 = int64_t(uint64_t(3) << 62);
    const int64_t pastEnd = DateTime::MaxTicks + 1;
    for (std::string text :
         {std::string(""), std::string("abc"), std::string("12x"), std::string(" 12"),
          std::string("99999999999999999999"), std::to_string(kind3), std::to_string(pastEnd)}) {
        EXPECT_FALSE(DateTime::FromBinaryText(text)) << text;
    }
}

TEST(DateTimeTest, CivilFieldsAndRangeChecks) {
    DateTime leap = DateTime::FromParts(2000, 2, 29, 23, 59, 58);
    EXPECT_EQ(leap.Year(), 2000);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    // Two seconds after 23:59:58 carries through the day into the next month.
    EXPECT_EQ(leap.AddSeconds(2).ToIsoString(), "2000-03-01T00:00:00.0000000");
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 above has one.
    EXPECT_THROW(DateTime::FromParts(1900, 2, 29), std::invalid_argument);
    EXPECT_THROW(DateTime::FromParts(10000, 1, 1), std::invalid_argument);
    EXPECT_THROW(DateTime(-1, DateTimeKind::Utc), std::invalid_argument);
    EXPECT_THROW(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).AddTicks(1), std::invalid_argument);
}

TEST(DateTimeTest, NowIsLocalAndAgreesWithUtcNow) {
    ZoneGuard zone("UTC-9");
    DateTime now = DateTime::Now();
    DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    // Subtracting raw ticks ignores the kinds, so the difference is the zone's nine hours. The
    // five seconds allow for the time between the two clock reads.
    EXPECT_NEAR(double(now.Ticks() - utc.Ticks()) / DateTime::TicksPerSecond, 9 * 3600.0, 5.0);
}

} // namespace
} // namespace wf::test
