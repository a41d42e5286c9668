// The states a country of the continent can be in. The values are fixed: they are compared with
// saved data and shown in the developer panel.
#pragma once

namespace wf {

enum class CountryState : int {
    Locked = 0,          // before the first evaluation; shown like a hidden country
    Unlocked = 1,        // open
    CanUnlock = 2,       // another country is open; this one can be bought with keys
    CanUnlockForFree = 3 // no country is open; this one opens for free
};

// The state's name as written here, for logs and state dumps.
constexpr const char* CountryStateName(CountryState state) {
    switch (state) {
    case CountryState::Locked:
        return "Locked";
    case CountryState::Unlocked:
        return "Unlocked";
    case CountryState::CanUnlock:
        return "CanUnlock";
    case CountryState::CanUnlockForFree:
        return "CanUnlockForFree";
    }
    return "Unknown";
}

} // namespace wf
