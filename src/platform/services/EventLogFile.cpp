/*
 * Keeps a byte count beside an output stream to decide when the file must be swapped for a fresh
 * one. The constructor only checks and builds the two paths; the first Append opens the file.
 * Append then rotates if the line does not fit, writes and flushes, while Open takes _size from
 * the disk and each good write adds to it. Nothing here locks, so calls must not overlap.
 */
#include "platform/services/EventLogFile.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace wf {

namespace {
std::filesystem::path CheckedName(std::string_view fileName) {
    const std::filesystem::path name{std::string(fileName)};
    // "a/b" differs from its filename() "b", but "." and ".." equal theirs and have to be refused
    // by name.
    if (fileName.empty() || name != name.filename() || name == "." || name == "..") {
        throw std::invalid_argument("EventLogFile: fileName must be a plain file name, not '" +
                                    std::string(fileName) + "'");
    }
    return name;
}
} // namespace

EventLogFile::EventLogFile(const std::filesystem::path& folder, std::string_view fileName,
                           std::uintmax_t maxBytes)
    : _maxBytes(maxBytes) {
    const std::filesystem::path name = CheckedName(fileName);
    if (maxBytes == 0) {
        throw std::invalid_argument("EventLogFile: maxBytes must be positive");
    }
    _path = folder / name;
    // "events.log" has the stem "events" and the extension ".log", which gives "events.1.log".
    _rotatedPath = folder / (name.stem().string() + ".1" + name.extension().string());
}

bool EventLogFile::Append(std::string_view line) {
    if (!_file.is_open() && !Open()) {
        return false;
    }
    const std::uintmax_t lineBytes = line.size() + 1;
    // With a limit of 100 and _size 95, a 4-byte line makes exactly 100 and stays; a 5-byte line
    // makes 101 and rotates.
    if (_size > 0 && _size + lineBytes > _maxBytes && !Rotate()) {
        return false;
    }
    _file << line << '\n';
    _file.flush();
    if (!_file) {
        // The stream keeps its error: the next Append opens the file again.
        _file.close();
        ReportFailure("could not write to " + _path.string());
        return false;
    }
    _size += lineBytes;
    _failureReported = false;
    return true;
}

bool EventLogFile::Open() {
    std::error_code ec;
    const std::uintmax_t existing = std::filesystem::file_size(_path, ec);
    // A missing file counts as empty; one left by an earlier run goes on counting from its size.
    _size = ec ? 0 : existing;
    _file.clear();
    _file.open(_path, std::ios::out | std::ios::app | std::ios::binary);
    if (!_file.is_open()) {
        ReportFailure("could not open " + _path.string());
        return false;
    }
    return true;
}

bool EventLogFile::Rotate() {
    _file.close();
    std::error_code ec;
    std::filesystem::rename(_path, _rotatedPath, ec);
    if (ec) {
        // Lines matter more than the limit: the file grows on until a rotation works.
        ReportFailure("could not rotate " + _path.string() + ": " + ec.message());
    }
    // Reopens in both cases: a new empty file after a rename, the old one with its size after a
    // failed rename.
    return Open();
}

void EventLogFile::ReportFailure(const std::string& what) {
    if (!_failureReported) {
        _reports.push_back(what + "; events are kept in the log only until it works again");
        _failureReported = true;
    }
}

std::vector<std::string> EventLogFile::TakeReports() {
    return std::exchange(_reports, {});
}

} // namespace wf
