// Number utilities shared by the economy and the screens: the integer power behind every price growth,
// and the two texts an amount of money or experience is shown as ("1.2k" on price labels, "1.23k" in
// the top panel).
//
// Owns nothing; every function is pure. The texts always use "." as the decimal separator, whatever
// the process's C locale says, so a label never changes with the device's language settings.
#pragma once

#include <string>

namespace wf {

class UtilityCalculations {
public:
    // value^(power - 1), built by multiplying 1.0 by value (in double) once per step from 2 to power;
    // 1 for every power <= 1. Pow(2, 1) = 1, Pow(2, 4) = 8.
    static double Pow(int value, int power);

    // As the integer form, after rounding value to the nearest integer with ties to even
    // (0.5 -> 0, 1.5 -> 2, 2.5 -> 2). NaN and infinities pass through the multiplication as they are.
    static double Pow(float value, int power);

    // Price-label text: below 1000 the rounded integer, then one optional decimal and a magnitude
    // suffix ("1.2k", "12.3k", "123k", "1.5m" ... "1230vg"), from 1e68 scientific ("1E+70").
    static std::string FormatDoubleShort(double value);

    // Money-counter text: as the short form but with two decimals below three integer digits and one
    // from there ("1.00k", "12.34k", "123.5k").
    static std::string FormatDoubleLong(double value);

    // A multiplier as the screens show it: "×" and at most two decimals, trailing zeros dropped
    // ("×1.5", "×2", "×2.25").
    static std::string FormatMultiplier(double value);
};

} // namespace wf
