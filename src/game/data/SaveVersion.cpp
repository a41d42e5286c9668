/*
 * Splits the saved and the running version text into numbers, then lets the first differing pair
 * decide. A malformed text is rejected whole, so the comparison sees only complete lists. No state
 * is kept between calls.
 */
#include "game/data/SaveVersion.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace wf {

namespace {

// The dot-separated numbers of a version text, or nullopt when it is not one.
std::optional<std::vector<std::uint64_t>> Numbers(std::string_view text) {
    std::vector<std::uint64_t> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        std::uint64_t number = 0;
        auto [next, error] = std::from_chars(at, end, number);
        if (error != std::errc()) {
            return std::nullopt; // no digits, or more than 64 bits of them
        }
        numbers.push_back(number);
        // The end is tested first, since a string_view need not have a readable character there.
        if (next == end || *next == '-' || *next == '+') {
            return numbers;
        }
        if (*next != '.') {
            return std::nullopt;
        }
        // After a trailing dot ("1.") this equals end, and the next from_chars fails.
        at = next + 1;
    }
}

} // namespace

SaveVersion::Standing SaveVersion::Of(std::string_view saved, std::string_view running) {
    // Must precede parsing: Numbers finds no digits in an empty text, which would give Unreadable.
    if (saved.empty()) {
        return Standing::NotNewer;
    }
    const std::optional<std::vector<std::uint64_t>> a = Numbers(saved);
    const std::optional<std::vector<std::uint64_t>> b = Numbers(running);
    if (!a || !b) {
        return Standing::Unreadable;
    }
    for (std::size_t i = 0; i < a->size() || i < b->size(); ++i) {
        const std::uint64_t left = i < a->size() ? (*a)[i] : 0;
        const std::uint64_t right = i < b->size() ? (*b)[i] : 0;
        // "1.10" against "1.9": 1 equals 1, then 10 > 9 gives Newer.
        if (left != right) {
            return left > right ? Standing::Newer : Standing::NotNewer;
        }
    }
    return Standing::NotNewer;
}

} // namespace wf
