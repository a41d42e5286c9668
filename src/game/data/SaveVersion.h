// The version of the game that wrote a save, set against the version that runs.
//
// The store keeps the writing game's version ("0.1.0") under MData::VersionKey. An older game must
// not write over a newer one's save: it would drop what it does not know and stamp its own,
// older version on what is left. Owns nothing.
#pragma once

#include <string_view>

namespace wf {

class SaveVersion {
public:
    // True when saved names a later version than running. Versions are dot-separated numbers
    // compared one by one, a missing one counting as 0 ("1.2" is "1.2.0"); anything from the
    // first part that is not a number on is not compared, so a save with no version is never newer.
    static bool IsNewer(std::string_view saved, std::string_view running);
};

} // namespace wf
