// The version of the game that wrote a save, set against the version that runs.
//
// The store keeps the writing game's version ("0.1.0") under MData::VersionKey. An older game must
// not write over a newer one's save: it would drop what it does not know and stamp its own,
// older version on what is left. A version this game cannot read is no proof that the save is
// older, so it is left alone too. Owns nothing.
#pragma once

#include <string_view>

namespace wf {

class SaveVersion {
public:
    enum class Standing {
        NotNewer,  // the same or an earlier version, or none at all: this game may write the save
        Newer,     // a later version: leave the save as it is
        Unreadable // not a version this game can read: leave the save as it is
    };

    // Where saved stands against running. A version is dot-separated numbers, each below 2^64,
    // optionally followed by a suffix after '-' or '+' ("0.2-beta"), which is not compared; numbers
    // are compared one by one, a missing one counting as 0 ("1.2" is "1.2.0"). An empty text is a
    // save from before versions were kept.
    static Standing Of(std::string_view saved, std::string_view running);
};

} // namespace wf
