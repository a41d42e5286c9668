// A point in time as the saved data keeps it: 100-nanosecond ticks since midnight, 1 January of
// year 1, plus a kind (unspecified, universal or local time).
//
// Owns nothing. The 64-bit binary form is what the preference store holds (as decimal text): the
// low 62 bits are ticks, the top two bits the kind; a local time is stored as the ticks of the same
// instant in universal time with the local kind and turned back into local time when read, so a
// saved local time survives a change of time zone as the same instant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wf {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
    // Ticks of 31 December 9999, 23:59:59.9999999: the last representable moment.
    static constexpr int64_t MaxTicks = 3'652'059LL * TicksPerDay - 1;
    // Ticks of the Unix epoch, 1 January 1970.
    static constexpr int64_t UnixEpochTicks = 719'162LL * TicksPerDay;

    // Midnight, 1 January of year 1, unspecified kind.
    DateTime() = default;
    // Throws std::invalid_argument naming `ticks` outside 0..MaxTicks.
    DateTime(int64_t ticks, DateTimeKind kind);

    // Throws std::invalid_argument naming the first field out of range (year 1..9999 and so on).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    // The current moment in universal time, and in this machine's local time.
    static DateTime UtcNow();
    static DateTime Now();

    int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }

    // The same instant in universal / local time; an unspecified time is taken to be local for
    // ToUniversalTime and universal for ToLocalTime, as the platform's clocks do.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit binary form described above.
    int64_t ToBinary() const;
    // Inverse of ToBinary; nothing when the ticks are out of range or the kind bits are 3.
    static std::optional<DateTime> FromBinary(int64_t binary);

    // Decimal text of the binary form, as stored; and its parse (nothing unless the whole text is a
    // decimal integer that FromBinary accepts).
    std::string ToBinaryText() const;
    static std::optional<DateTime> FromBinaryText(std::string_view text);

    // "YYYY-MM-DDTHH:MM:SS.fffffff" with "Z" for universal time: for logs and the developer panel.
    std::string ToIsoString() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(_ticks / (TicksPerSecond * 3600) % 24); }
    int Minute() const { return int(_ticks / (TicksPerSecond * 60) % 60); }
    int Second() const { return int(_ticks / TicksPerSecond % 60); }

    // Moves by whole ticks; throws std::invalid_argument naming `ticks` when the result is out of range.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(double seconds) const { return AddTicks(int64_t(seconds * double(TicksPerSecond))); }

    // Equal ticks and equal kind.
    bool operator==(const DateTime&) const = default;

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

} // namespace wf
