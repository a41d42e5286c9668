/*
 * Passes lines from the calling thread to a detached writer thread through one queue under one
 * mutex. Append pushes a line and wakes Run, which has WriteFront write it and move failure texts
 * into Reports; LogReports later logs those on the calling side. Both sides hold Shared by
 * shared_ptr, so it lives until the last of them lets go. The destructor drains before it sets
 * Stopping, and Run returns only when the queue is empty too. Without threads, Append calls
 * WriteFront itself.
 */
#include "platform/services/EventLogWriter.h"

#include "platform/core/Log.h"
#include "platform/services/EventLogFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace wf {

namespace {
constexpr bool Threads =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    false;
#else
    true;
#endif
} // namespace

struct EventLogWriter::Shared {
    Shared(const std::filesystem::path& folder, std::string_view fileName, std::uintmax_t maxBytes)
        : File(folder, fileName, maxBytes) {}

    EventLogFile File; // touched by the writer thread only (inline: by the one thread there is)
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<std::string> Queue;
    bool Writing = false;
    bool Stopping = false;
    std::vector<std::string> Reports;

    // Writes the queue's lines one by one, with the lock let go while the disk is busy.
    void Run() {
        std::unique_lock lock(Mutex);
        while (true) {
            // Run waits here for work and Drain waits on the same variable for the queue to empty,
            // which is why every change uses notify_all.
            Changed.wait(lock, [&] { return Stopping || !Queue.empty(); });
            if (Queue.empty()) {
                return; // stopping, and nothing left
            }
            WriteFront(lock);
        }
    }
    void WriteFront(std::unique_lock<std::mutex>& lock) {
        std::string line = std::move(Queue.front());
        Queue.pop_front();
        // Marks the line that is in neither the queue nor, yet, the file. Without it Drain would
        // report success while the last line is still being written; with 3 queued and one taken,
        // Pending stays 2 + 1 = 3.
        Writing = true;
        lock.unlock();
        // A line that fails is not queued again; only its report comes back.
        File.Append(line);
        std::vector<std::string> reports = File.TakeReports();
        lock.lock();
        Writing = false;
        for (std::string& r : reports) {
            Reports.push_back(std::move(r));
        }
        Changed.notify_all();
    }
};

EventLogWriter::EventLogWriter(const std::filesystem::path& folder, std::string_view fileName,
                               std::uintmax_t maxBytes)
    : _shared(std::make_shared<Shared>(folder, fileName, maxBytes)) {
    // Copied before the thread starts, so Path() and RotatedPath() never touch File, which the
    // writer is using.
    _path = _shared->File.Path();
    _rotatedPath = _shared->File.RotatedPath();
    if (Threads) {
        // Captures the shared state and not this, since the thread may run on after the writer
        // object is gone.
        std::thread([shared = _shared] { shared->Run(); }).detach();
    }
}

EventLogWriter::~EventLogWriter() {
    if (!Drain(DrainTime)) {
        Log::Warning("[EventLogFile]: " + std::to_string(Pending()) +
                     " analytics lines were not yet written to " + _path.string() +
                     " when the game ended: the disk did not answer");
    }
    std::lock_guard lock(_shared->Mutex);
    _shared->Stopping = true;
    _shared->Changed.notify_all();
}

void EventLogWriter::Append(std::string line) {
    {
        std::unique_lock lock(_shared->Mutex);
        _shared->Queue.push_back(std::move(line));
        if (!Threads) {
            _shared->WriteFront(lock);
        }
        _shared->Changed.notify_all();
    }
    // Called after the block has released the mutex, because LogReports locks it again.
    LogReports();
}

bool EventLogWriter::Drain(std::chrono::milliseconds within) {
    bool done = false;
    {
        std::unique_lock lock(_shared->Mutex);
        done = _shared->Changed.wait_for(lock, within,
                                         [&] { return _shared->Queue.empty() && !_shared->Writing; });
    }
    LogReports();
    return done;
}

std::size_t EventLogWriter::Pending() const {
    std::lock_guard lock(_shared->Mutex);
    return _shared->Queue.size() + (_shared->Writing ? 1 : 0);
}

void EventLogWriter::LogReports() {
    std::vector<std::string> reports;
    {
        std::lock_guard lock(_shared->Mutex);
        // Swapped out under the lock and logged after it, so logging never holds up the writer
        // thread.
        reports.swap(_shared->Reports);
    }
    for (const std::string& r : reports) {
        Log::Warning("[EventLogFile]: " + r);
    }
}

} // namespace wf
