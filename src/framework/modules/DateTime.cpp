/*
 * Converts a tick count to and from calendar fields, local time and the packed 64-bit form.
 * Calendar work goes through a day number counted from 1 January 1970, which 719'162 shifts to a
 * count from year 1; the fields are worked out from the ticks again at each call. Zone conversions
 * ask the machine for its offset and clamp the result into range, whereas construction and
 * AddTicks throw, and parsing a stored value returns nothing when it does not fit.
 */
#include "framework/modules/DateTime.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace wf {
namespace {

constexpr uint64_t TicksMask = (uint64_t(1) << 62) - 1;

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so the leap day falls at its end and shifts no other month.
    // 1 January 1970 becomes year 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil: 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which is
// January, so the year moves on from 1969 to 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp + (mp < 10 ? 3 : -9);
    return {int(y + (m <= 2)), int(m), int(d)};
}

Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / DateTime::TicksPerDay - 719'162);
}

// This machine's offset from universal time, in seconds, at the given universal instant.
int64_t LocalOffsetSeconds(int64_t utcTicks) {
    std::time_t seconds = std::time_t((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm local{};
    // An instant the platform cannot convert gets offset 0, so local time then equals universal
    // time.
    if (!localtime_r(&seconds, &local)) {
        return 0;
    }
    return local.tm_gmtoff;
}

// Near either end of the range an offset can push the ticks outside it, where the constructor
// would throw.
int64_t Clamp(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

} // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw std::invalid_argument("ticks");
    }
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999) {
        throw std::invalid_argument("year");
    }
    if (month < 1 || month > 12) {
        throw std::invalid_argument("month");
    }
    // 2000 is a leap year, 1900 is not. The month must already be checked, as it indexes Days.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int monthDays = Days[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > monthDays) {
        throw std::invalid_argument("day");
    }
    if (hour < 0 || hour > 23) {
        throw std::invalid_argument("hour");
    }
    if (minute < 0 || minute > 59) {
        throw std::invalid_argument("minute");
    }
    if (second < 0 || second > 59) {
        throw std::invalid_argument("second");
    }
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + 719'162;
    int64_t secs = days * 86'400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DateTime(secs * TicksPerSecond, kind);
}

DateTime DateTime::UtcNow() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, TicksPerSecond>>>(since);
    return DateTime(Clamp(UnixEpochTicks + ticks.count()), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) {
        return *this;
    }
    // The offset depends on the instant we are looking for: guess with the local ticks, then correct.
    int64_t guess = _ticks - LocalOffsetSeconds(_ticks) * TicksPerSecond;
    // Matters near an offset change. If +2 h becomes +1 h at 01:00 universal, local 01:30 first
    // reads +1 h and guesses 00:30; the offset there is +2 h, giving 23:30 the day before.
    int64_t utc = _ticks - LocalOffsetSeconds(Clamp(guess)) * TicksPerSecond;
    return DateTime(Clamp(utc), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) {
        return *this;
    }
    return DateTime(Clamp(_ticks + LocalOffsetSeconds(_ticks) * TicksPerSecond), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
    int64_t ticks = _kind == DateTimeKind::Local ? ToUniversalTime().Ticks() : _ticks;
    // MaxTicks is below 2^62, so the kind bits never overlap the ticks. Local sets the top bit,
    // making the number negative; -1 would need kind 3, so it is never produced.
    return int64_t(uint64_t(ticks) | (uint64_t(_kind) << 62));
}

std::optional<DateTime> DateTime::FromBinary(int64_t binary) {
    uint64_t bits = uint64_t(binary);
    int64_t ticks = int64_t(bits & TicksMask);
    int kind = int(bits >> 62);
    // Checked before constructing, so a bad stored value gives nothing instead of an exception.
    if (kind == 3 || ticks > MaxTicks) {
        return std::nullopt;
    }
    if (kind == int(DateTimeKind::Local)) {
        return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    }
    return DateTime(ticks, DateTimeKind(kind));
}

std::string DateTime::ToBinaryText() const {
    return std::to_string(ToBinary());
}

std::optional<DateTime> DateTime::FromBinaryText(std::string_view text) {
    int64_t binary = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // Trailing characters, as in "12x", leave end short of the text; a number too large for 64
    // bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return FromBinary(binary);
}

std::string DateTime::ToIsoString() const {
    Civil c = CivilOf(_ticks);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", c.year, c.month, c.day, Hour(),
                       Minute(), Second(), _ticks % TicksPerSecond, _kind == DateTimeKind::Utc ? "Z" : "");
}

int DateTime::Year() const {
    return CivilOf(_ticks).year;
}
int DateTime::Month() const {
    return CivilOf(_ticks).month;
}
int DateTime::Day() const {
    return CivilOf(_ticks).day;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // The upper bound is tested by subtraction, so the sum is not formed first: at MaxTicks,
    // adding 1 throws.
    if ((ticks > 0 && _ticks > MaxTicks - ticks) || (ticks < 0 && _ticks < -ticks)) {
        throw std::invalid_argument("ticks");
    }
    return DateTime(_ticks + ticks, _kind);
}

} // namespace wf
