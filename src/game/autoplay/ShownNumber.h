// Reads an amount back from the text a label shows it as: the price labels' short form ("1.2k",
// "123k", "1.5m", "1E+70", a payment's "+12.3k") and the money counter's long form ("12.34k"), so the
// autoplayer knows money and prices the way a player does, from the screen.
//
// Owns nothing; pure functions. A short label loses digits ("1249" shows "1.2k"): the value read is
// the one shown, and the autoplayer trusts the label's colour, not this number, for "can I pay".
#pragma once

#include <optional>
#include <string_view>

namespace wf {

class ShownNumber {
public:
    // The amount a label's text stands for; nullopt for a text that is not an amount (empty, a word,
    // an unknown suffix, trailing characters). "qa" names both 1e15 and 1e45: it reads as 1e15.
    static std::optional<double> Parse(std::string_view text);
};

} // namespace wf
