#include "game/data/format/UtilityCalculations.h"

#include "platform/core/Assert.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <string_view>
#include <system_error>

namespace wf {

namespace {

// How one magnitude prints: the digits after the point (MinDecimals of them always, up to MaxDecimals
// when not trailing zeros) and the suffix copied behind the number.
struct NumberPattern {
    int MinDecimals;
    int MaxDecimals;
    std::string_view Suffix;
};

// One magnitude: values from Threshold on are divided by it; from Wide on (three integer digits) the
// narrower second pattern is used.
struct Magnitude {
    double Threshold;
    double Wide;
    std::string_view Suffix;
};

// "qa" names both 1e15 and 1e45; that is the intended table, not a typo.
constexpr std::array<Magnitude, 20> Magnitudes{{
    {1e3, 1e5, "k"},    {1e6, 1e8, "m"},    {1e9, 1e11, "b"},   {1e12, 1e14, "tr"}, {1e15, 1e17, "qa"},
    {1e18, 1e20, "qu"}, {1e21, 1e23, "sk"}, {1e24, 1e26, "sp"}, {1e27, 1e29, "ot"}, {1e30, 1e32, "nn"},
    {1e33, 1e35, "dc"}, {1e36, 1e38, "ud"}, {1e39, 1e41, "dd"}, {1e42, 1e44, "td"}, {1e45, 1e47, "qa"},
    {1e48, 1e50, "qi"}, {1e51, 1e53, "sx"}, {1e54, 1e56, "sd"}, {1e57, 1e59, "od"}, {1e60, 1e62, "nv"},
}};

constexpr double Vigintillion = 1e63;
constexpr double ScientificFrom = 1e68;
constexpr int SignificantDigitCount = 15;

// A finite double cut to 15 significant decimal digits: |value| = 0.D0 D1 ... D14 x 10^(Exponent+1),
// i.e. D0 is the digit at 10^Exponent. Working on these digits (not on the binary double) is what makes
// 1.005 round up to 1.01 the way a player reading "1.005" expects.
struct SignificantDigits {
    bool Negative = false;
    std::array<char, SignificantDigitCount> Digits{};
    int Exponent = 0;
};

SignificantDigits ToSignificantDigits(double value) {
    WF_ASSERT(std::isfinite(value), "only finite numbers are formatted");
    // to_chars, unlike printf, never looks at the locale.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, SignificantDigitCount - 1);
    WF_ASSERT(result.ec == std::errc(), "the buffer holds any double in scientific form");
    // Layout: "d.dddddddddddddde+XX".
    SignificantDigits out;
    out.Negative = std::signbit(value);
    out.Digits[0] = buffer[0];
    for (int i = 1; i < SignificantDigitCount; ++i) {
        out.Digits[static_cast<std::size_t>(i)] = buffer[static_cast<std::size_t>(i) + 1];
    }
    const char* exponentText = buffer.data() + SignificantDigitCount + 2; // past the 'e'
    if (*exponentText == '+') {
        ++exponentText;
    }
    std::from_chars(exponentText, result.ptr, out.Exponent);
    return out;
}

// Adds one to a string of decimal digits, growing it on a carry out of the top digit.
void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| x 10^decimals rounded to an integer, halves away from zero, as decimal digits without
// leading zeros ("0" for zero).
std::string RoundedUnits(const SignificantDigits& number, int decimals) {
    // Digits at 10^-decimals and above are kept.
    const int keep = number.Exponent + decimals + 1;
    std::string units;
    if (keep <= 0) {
        units = (keep == 0 && number.Digits[0] >= '5') ? "1" : "0";
    } else if (keep >= SignificantDigitCount) {
        units.assign(number.Digits.begin(), number.Digits.end());
        units.append(static_cast<std::size_t>(keep - SignificantDigitCount), '0');
    } else {
        units.assign(number.Digits.begin(), number.Digits.begin() + keep);
        if (number.Digits[static_cast<std::size_t>(keep)] >= '5') {
            IncrementDigits(units);
        }
    }
    const auto firstNonZero = units.find_first_not_of('0');
    return firstNonZero == std::string::npos ? std::string("0") : units.substr(firstNonZero);
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string FormatFixed(double value, const NumberPattern& pattern) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    const SignificantDigits number = ToSignificantDigits(value);
    std::string units = RoundedUnits(number, pattern.MaxDecimals);
    const bool isZero = units == "0";
    const auto decimals = static_cast<std::size_t>(pattern.MaxDecimals);
    if (units.size() < decimals + 1) {
        units.insert(0, decimals + 1 - units.size(), '0');
    }
    std::string fraction = units.substr(units.size() - decimals);
    units.resize(units.size() - decimals);
    while (fraction.size() > static_cast<std::size_t>(pattern.MinDecimals) && fraction.back() == '0') {
        fraction.pop_back();
    }
    // A negative amount that rounds to nothing reads "0", not "-0".
    std::string text = (number.Negative && !isZero) ? "-" : "";
    text += units;
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    text += pattern.Suffix;
    return text;
}

// The "0E+0" form: one rounded mantissa digit, the exponent with its sign.
std::string FormatScientific(double value) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    const SignificantDigits number = ToSignificantDigits(value);
    int mantissa = number.Digits[0] - '0';
    int exponent = number.Exponent;
    if (number.Digits[1] >= '5') {
        ++mantissa;
    }
    if (mantissa == 10) {
        mantissa = 1;
        ++exponent;
    }
    return fmt::format("{}{}E{}{}", number.Negative ? "-" : "", mantissa, exponent < 0 ? '-' : '+',
                       std::abs(exponent));
}

std::string FormatAmount(double value, int narrowDecimals, int wideDecimals, bool optionalDecimals) {
    // NaN fails every comparison below and lands in the plain "0" pattern, as it should.
    if (value >= ScientificFrom) {
        return FormatScientific(value);
    }
    if (value >= Vigintillion) {
        const int min = optionalDecimals ? 0 : narrowDecimals;
        return FormatFixed(value / Vigintillion, {min, narrowDecimals, "vg"});
    }
    for (auto it = Magnitudes.rbegin(); it != Magnitudes.rend(); ++it) {
        if (value >= it->Threshold) {
            const int decimals = value >= it->Wide ? wideDecimals : narrowDecimals;
            const int min = optionalDecimals ? 0 : decimals;
            return FormatFixed(value / it->Threshold, {min, decimals, it->Suffix});
        }
    }
    return FormatFixed(value, {0, 0, ""});
}

double PowOfRounded(double base, int power) {
    if (power <= 1) {
        return 1.0;
    }
    // Exactly the step-by-step product, but without looping billions of times once it cannot change:
    // after overflow (or for a base of 0 or +-1) only the sign still moves.
    double result = 1.0;
    for (int step = 2; step <= power; ++step) {
        result *= base;
        if (std::isinf(result) || result == 0.0 || std::fabs(base) == 1.0 || std::isnan(result)) {
            const long long remaining = static_cast<long long>(power) - step;
            if (std::signbit(base) && remaining % 2 == 1) {
                result = -result;
            }
            return result;
        }
    }
    return result;
}

} // namespace

double UtilityCalculations::Pow(int value, int power) {
    return PowOfRounded(static_cast<double>(value), power);
}

double UtilityCalculations::Pow(float value, int power) {
    // Ties to even, independent of the floating-point rounding mode in force.
    double rounded = std::round(static_cast<double>(value));
    if (std::fabs(static_cast<double>(value) - std::trunc(static_cast<double>(value))) == 0.5) {
        rounded = 2.0 * std::round(static_cast<double>(value) / 2.0);
    }
    return PowOfRounded(rounded, power);
}

std::string UtilityCalculations::FormatDoubleShort(double value) {
    return FormatAmount(value, 1, 0, /*optionalDecimals=*/true);
}

std::string UtilityCalculations::FormatDoubleLong(double value) {
    return FormatAmount(value, 2, 1, /*optionalDecimals=*/false);
}

std::string UtilityCalculations::FormatMultiplier(double value) {
    // fmt's fixed form never follows the C locale: "." always.
    std::string text = fmt::format("{:.2f}", value);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return "\u00d7" + text;
}

} // namespace wf
