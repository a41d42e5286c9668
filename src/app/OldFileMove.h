// Moves a file that an older Wayfare kept in the data folder to the folder it lives in now (the
// log to the state folder, the painted art to the cache folder), once: after the move the old place
// is empty and later launches find nothing to do.
//
// Nothing of the player's is lost: a log that meets a log already at the new place is added to its
// end; a cache that meets a cache is dropped (it is only painted art, painted again when stale). A
// move across file systems copies, then removes the old file only once the copy is whole.
#pragma once

#include <filesystem>
#include <string>

namespace wf {

class OldFileMove {
public:
    enum class WhenBoth { AppendOld, DropOld };

    // Moves from to to (nothing when from is missing or both name one file). Returns a line for
    // the log saying what was done, empty when nothing was; a failure leaves the old file where it
    // is and says why.
    static std::string Run(const std::filesystem::path& from, const std::filesystem::path& to, WhenBoth both);
};

} // namespace wf
