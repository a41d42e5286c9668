// The states an area of the continent can be in. The values are fixed: they are compared with
// saved data and shown in the developer panel.
#pragma once

namespace wf {

enum class AreaState : int {
    Hidden = 0,            // its country is not open
    Unlocked = 1,          // open: its cities can be connected
    Locked = 2,            // not open, and cannot be opened now
    CanUnlockForMoney = 3, // can be bought now for its UnlockCost
    CanUnlockForFree = 4   // the first area of an open country: opens for free
};

// The state's name as written here, for logs and state dumps.
constexpr const char* AreaStateName(AreaState state) {
    switch (state) {
    case AreaState::Hidden:
        return "Hidden";
    case AreaState::Unlocked:
        return "Unlocked";
    case AreaState::Locked:
        return "Locked";
    case AreaState::CanUnlockForMoney:
        return "CanUnlockForMoney";
    case AreaState::CanUnlockForFree:
        return "CanUnlockForFree";
    }
    return "Unknown";
}

} // namespace wf
