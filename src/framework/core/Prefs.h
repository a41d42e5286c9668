// Boolean values in the player's store, written as the integers 1 and 0.
//
// GetBool is true only for a stored 1 (a stored 2 reads as false), unlike the data manager's
// boolean reads, which take any non-zero value as true.
#pragma once

#include <string_view>

namespace wf {

class Prefs {
public:
    static void SetBool(std::string_view key, bool state);
    static bool GetBool(std::string_view key, bool def);
};

} // namespace wf
