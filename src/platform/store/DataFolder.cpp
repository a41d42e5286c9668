/*
 * Turns an explicit directory or the XDG and HOME variables into folder paths, and makes the data
 * folder ready for use. The choosing functions work on strings alone; Prepare takes the path from
 * Choose, then creates and checks it on disk. Failures come back as message text in the result.
 */
#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace wf {

namespace {

constexpr const char* AppFolder = "wayfare";

// Empty counts as unset: an empty HOME would otherwise give the relative path
// .local/share/wayfare.
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// $XDG_..._HOME/wayfare when it is an absolute path (the XDG rules ignore a relative one), else the
// folder below $HOME the same rules name as its default, else none.
std::filesystem::path XdgFolder(const char* xdgHome, const char* home, const char* belowHome) {
    // With xdgHome "data" and home "/home/u", the relative value fails here and the result falls
    // under /home/u.
    if (IsSet(xdgHome) && std::filesystem::path(xdgHome).is_absolute()) {
        return std::filesystem::path(xdgHome) / AppFolder;
    }
    if (IsSet(home)) {
        return std::filesystem::path(home) / belowHome / AppFolder;
    }
    return {};
}

} // namespace

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

DataFolderEnvironment DataFolderEnvironment::FromProcess() {
    // These are getenv's own pointers, not copies, so use the struct before anything changes the
    // environment.
    return DataFolderEnvironment{std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                 std::getenv("XDG_STATE_HOME"), std::getenv("XDG_CACHE_HOME")};
}

std::filesystem::path DataFolder::Choose(std::string_view explicitDir,
                                         const DataFolderEnvironment& environment) {
    // Taken as given: no AppFolder is appended, and a relative path stays relative to the working
    // directory.
    if (!explicitDir.empty()) {
        return std::filesystem::path(explicitDir);
    }
    return XdgFolder(environment.XdgDataHome, environment.Home, ".local/share");
}

UserFolders DataFolder::ChooseAll(std::string_view explicitDir, const DataFolderEnvironment& environment) {
    if (!explicitDir.empty()) {
        const std::filesystem::path given(explicitDir);
        return {given, given, given};
    }
    return {Choose(explicitDir, environment),
            XdgFolder(environment.XdgStateHome, environment.Home, ".local/state"),
            XdgFolder(environment.XdgCacheHome, environment.Home, ".cache")};
}

DataFolderResult DataFolder::Prepare(std::string_view explicitDir, const DataFolderEnvironment& environment) {
    std::filesystem::path folder = Choose(explicitDir, environment);
    if (folder.empty()) {
        return {{}, "no data folder: neither XDG_DATA_HOME nor HOME is set; give one with --data-dir"};
    }
    std::error_code error;
    // A folder that already exists sets no error, so repeated runs pass.
    std::filesystem::create_directories(folder, error);
    if (error) {
        // Path is filled in on this failure too, so callers must test Ok(), not Path.
        return {folder, "cannot create the data folder " + Quoted(folder) + ": " + error.message()};
    }
    if (!std::filesystem::is_directory(folder, error)) {
        return {folder, "the data folder " + Quoted(folder) + " is not a folder"};
    }
    // Creating files in a folder needs search permission (X_OK) as well as write.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return {folder, "the data folder " + Quoted(folder) +
                            " is not writable: " + std::generic_category().message(errno)};
    }
    return {folder, {}};
}

DataFolderResult DataFolder::Prepare(std::string_view explicitDir) {
    return Prepare(explicitDir, DataFolderEnvironment::FromProcess());
}

} // namespace wf
