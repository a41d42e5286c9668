// Keeps one game at a time on a data folder: an exclusive lock on the folder itself, held for the
// life of the object.
//
// Two games writing one store would each commit over the other's progress, so a second start must
// stop before it opens anything. The lock is flock(2) on a descriptor of the folder, not of a file
// in it: deleting or replacing any file there (the lock file included) cannot release it, and the
// folder cannot be removed while it holds the player's files (a folder renamed away is another
// path, so a game started on the old path starts on a new folder). LockFileName holds the pid of
// the game that holds the lock, only for the message the second start gives. The system drops the
// lock when the process ends however it ends, so a killed game never leaves a stale lock behind.
// Owns the open folder and lock file; the lock file itself stays in the folder.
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
    void Release();

    int _folderFd = -1;
    int _fd = -1;
    std::string _error;
};

} // namespace wf
