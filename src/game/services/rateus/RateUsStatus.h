// The player's answer to the rate-us prompt, as MData keeps it (an int under "RateUsStatus").
#pragma once

#include <optional>

namespace wf {

enum class RateUsStatus : int { NeverShown = 0, Rated5 = 1, RatedLessThan5 = 2, Closed = 3 };

// The status a stored number stands for; nothing for a number outside the enumeration (a
// store written by another version, or edited by hand).
inline std::optional<RateUsStatus> RateUsStatusFrom(int stored) {
    if (stored < int(RateUsStatus::NeverShown) || stored > int(RateUsStatus::Closed)) {
        return std::nullopt;
    }
    return RateUsStatus(stored);
}

// A rating, of either kind, is final: the prompt never asks again by itself.
inline bool HasRated(int stored) {
    return stored == int(RateUsStatus::Rated5) || stored == int(RateUsStatus::RatedLessThan5);
}

} // namespace wf
