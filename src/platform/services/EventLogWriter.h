// The analytics file written off the frame: lines are queued and an EventLogFile on a thread of its
// own appends them, in order, so a frame that tracks an event never waits for the disk. A stalled
// disk (a frozen file system, a full or hung network mount) holds the writer, never the game: the
// frame goes on and a quit (SIGTERM included) still ends the program.
//
// Owns the writer thread and, with it, the file and the lines not yet written. The writer's failure
// reports come back to the thread that queues lines and are logged there (the log is not shared
// between threads). On its end it waits at most the drain time for the lines queued; the rest are
// reported as not written, and the thread is left to finish them should the disk answer before the
// program ends. Where there are no threads (a browser build without pthreads) lines are written
// inline.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace wf {

class EventLogWriter {
public:
    // How long the end waits for the lines still queued.
    static constexpr std::chrono::milliseconds DrainTime{2000};

    // As EventLogFile's (throws std::invalid_argument on a file name that is not a plain name or a
    // maxBytes of 0); the thread starts at once.
    EventLogWriter(const std::filesystem::path& folder, std::string_view fileName, std::uintmax_t maxBytes);
    ~EventLogWriter();
    EventLogWriter(const EventLogWriter&) = delete;
    EventLogWriter& operator=(const EventLogWriter&) = delete;

    // Queues the line (its newline is added when written) and logs what the writer reported since.
    void Append(std::string line);
    // Waits at most within for every line queued so far to be written or to have failed, then logs
    // what the writer reported; true when none is left.
    bool Drain(std::chrono::milliseconds within);
    // Lines queued and not yet written (or failed).
    std::size_t Pending() const;

    const std::filesystem::path& Path() const { return _path; }
    const std::filesystem::path& RotatedPath() const { return _rotatedPath; }

private:
    struct Shared;
    void LogReports();

    std::filesystem::path _path;
    std::filesystem::path _rotatedPath;
    std::shared_ptr<Shared> _shared; // also the thread's: it may outlive this writer
};

} // namespace wf
