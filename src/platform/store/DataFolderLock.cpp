#include "platform/store/DataFolderLock.h"

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace wf {

namespace {

std::string SystemMessage(int error) {
    return std::generic_category().message(error);
}

// The pid the holder wrote, or empty when the file holds none (it may be writing it right now).
std::string HolderPid(int fd) {
    char text[32] = {};
    ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid;
    for (ssize_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        pid.push_back(text[i]);
    }
    return pid;
}

} // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    // Close-on-exec: a program the game starts must not keep the folder locked after the game ends.
    _folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folderFd < 0) {
        _error = "cannot open the data folder " + Quoted(folder) + " to lock it: " + SystemMessage(errno);
        return;
    }
    const std::filesystem::path path = folder / LockFileName;
    const bool locked = ::flock(_folderFd, LOCK_EX | LOCK_NB) == 0;
    const int lockError = errno;
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (!locked) {
        if (lockError == EWOULDBLOCK) {
            const std::string pid = _fd >= 0 ? HolderPid(_fd) : std::string();
            _error = "the data folder " + Quoted(folder) + " is in use by another Wayfare" +
                     (pid.empty() ? std::string() : " (pid " + pid + ")") +
                     "; close it first, or give this one another folder with --data-dir";
        } else {
            _error = "cannot lock the data folder " + Quoted(folder) + ": " + SystemMessage(lockError);
        }
        Release();
        return;
    }
    if (_fd < 0) {
        _error = "cannot make the lock file " + Quoted(path) + " of the data folder: " + SystemMessage(errno);
        Release();
        return;
    }
    // The pid only names the holder in the other game's message; the lock is what keeps it out.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(_fd, 0) != 0 || ::pwrite(_fd, pid.data(), pid.size(), 0) != ssize_t(pid.size())) {
        Log::Warning("cannot write the pid into " + Quoted(path) + " (" + SystemMessage(errno) +
                     "); the folder is locked all the same");
    }
}

DataFolderLock::~DataFolderLock() {
    Release();
}

void DataFolderLock::Release() {
    for (int* fd : {&_fd, &_folderFd}) {
        if (*fd >= 0) {
            ::close(*fd); // closing the folder's only descriptor releases the lock
            *fd = -1;
        }
    }
}

} // namespace wf
