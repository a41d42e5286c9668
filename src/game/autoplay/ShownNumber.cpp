#include "game/autoplay/ShownNumber.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace wf {

namespace {

// The magnitude suffixes the labels use, from the thousands up.
constexpr std::array<std::pair<std::string_view, double>, 21> Suffixes{{
    {"k", 1e3},   {"m", 1e6},   {"b", 1e9},   {"tr", 1e12}, {"qa", 1e15}, {"qu", 1e18}, {"sk", 1e21},
    {"sp", 1e24}, {"ot", 1e27}, {"nn", 1e30}, {"dc", 1e33}, {"ud", 1e36}, {"dd", 1e39}, {"td", 1e42},
    {"qi", 1e48}, {"sx", 1e51}, {"sd", 1e54}, {"od", 1e57}, {"nv", 1e60}, {"vg", 1e63}, {"", 1.0},
}};

} // namespace

std::optional<double> ShownNumber::Parse(std::string_view text) {
    // "+12.3k": a payment shows its sign; the amount is the same.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    if (end < text.size() && text[end] == '-') {
        ++end;
    }
    const std::size_t digitsFrom = end;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) {
        ++end;
    }
    if (end == digitsFrom) {
        return std::nullopt;
    }
    // "1E+70": the scientific form the labels switch to past the last suffix.
    if (end + 1 < text.size() && text[end] == 'E' && (text[end + 1] == '+' || text[end + 1] == '-')) {
        end += 2;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
        }
        if (end != text.size()) {
            return std::nullopt;
        }
    }
    // from_chars reads neither a leading '+' nor the locale's separator: "." always, as the labels.
    double value = 0.0;
    const std::string number(text.substr(0, end));
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || stop != number.data() + number.size()) {
        return std::nullopt;
    }
    const std::string_view suffix = text.substr(end);
    for (const auto& [name, scale] : Suffixes) {
        if (suffix == name) {
            return value * scale;
        }
    }
    return std::nullopt;
}

} // namespace wf
