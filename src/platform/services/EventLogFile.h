// An append-only file of text lines in one folder, rotated when it would grow past a size limit:
// the local end of the analytics service, where every event becomes one line.
//
// Owns the open file. The path is the given folder and a plain file name, nothing else, so no
// designer or saved text can point a write anywhere outside the player's data folder. Rotation is
// one rename (the full file replaces the previous ".1" copy atomically), so a crash mid-rotation
// leaves the lines in one file or the other, never lost in between; a rotation that fails lets the
// file grow on. A failed write is reported once until writing works again (TakeReports: the file
// may be written on a thread that must not log) and never stops the game. The game writes it
// through EventLogWriter, off the frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class EventLogFile {
public:
    // Throws std::invalid_argument when fileName is empty or not a plain name (a separator, "." or
    // ".."), or maxBytes is 0.
    EventLogFile(const std::filesystem::path& folder, std::string_view fileName, std::uintmax_t maxBytes);

    // Appends line and a newline and flushes it, rotating first when the file would pass the limit
    // (a single line longer than the limit gets a file of its own). False when it was not written.
    bool Append(std::string_view line);

    // What went wrong since the last call, one line each, for the owner to log.
    std::vector<std::string> TakeReports();

    const std::filesystem::path& Path() const { return _path; }
    // Where the previous full file is kept: the file name with ".1" before its extension.
    const std::filesystem::path& RotatedPath() const { return _rotatedPath; }

private:
    bool Open();
    bool Rotate();
    void ReportFailure(const std::string& what);

    std::filesystem::path _path;
    std::filesystem::path _rotatedPath;
    std::uintmax_t _maxBytes;
    std::uintmax_t _size = 0;
    std::ofstream _file;
    bool _failureReported = false;
    std::vector<std::string> _reports;
};

} // namespace wf
