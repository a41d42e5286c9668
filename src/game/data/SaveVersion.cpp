/*
 * Splits both texts into their leading numbers and lets the first differing pair decide. The
 * comparison is numeric, so "0.10.0" is newer than "0.9.5", and equal versions give false.
 */
#include "game/data/SaveVersion.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace wf {

namespace {

// The leading dot-separated numbers of a version text.
std::vector<std::uint64_t> Numbers(std::string_view text) {
    std::vector<std::uint64_t> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at != end) {
        std::uint64_t number = 0;
        auto [next, error] = std::from_chars(at, end, number);
        // A number too large for 64 bits ends the list just as a non-digit does, and "1..2" yields
        // only 1 because the empty part fails to parse.
        if (error != std::errc()) {
            break;
        }
        numbers.push_back(number);
        if (next == end || *next != '.') {
            break;
        }
        at = next + 1;
    }
    return numbers;
}

} // namespace

bool SaveVersion::IsNewer(std::string_view saved, std::string_view running) {
    const std::vector<std::uint64_t> a = Numbers(saved);
    const std::vector<std::uint64_t> b = Numbers(running);
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::uint64_t left = i < a.size() ? a[i] : 0;
        const std::uint64_t right = i < b.size() ? b[i] : 0;
        if (left != right) {
            return left > right;
        }
    }
    return false;
}

} // namespace wf
