// Keeps one game at a time on a data folder: an exclusive lock on a file in the folder, held for
// the life of the object.
//
// Two games writing one store would each commit over the other's progress, so a second start must
// stop before it opens anything. The lock is flock(2) on LockFileName, which also holds the pid of
// the game that holds it, for the message the second start gives. The system drops the lock when
// the process ends however it ends, so a killed game never leaves a stale lock behind. Owns the
// open lock file; the file itself stays in the folder.
#pragma once

#include <filesystem>
#include <string>

namespace wf {

class DataFolderLock {
public:
    static constexpr const char* LockFileName = "wayfare.lock";

    // Takes the lock on the folder, which must exist; Ok says whether it is held.
    explicit DataFolderLock(const std::filesystem::path& folder);
    // Releases the lock.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool Ok() const { return _error.empty(); }
    // Why the lock is not held, naming the folder: in use by another game (with its pid when the
    // lock file says it), or the lock file could not be made.
    const std::string& Error() const { return _error; }

private:
    int _fd = -1;
    std::string _error;
};

} // namespace wf
