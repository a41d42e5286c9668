#include "platform/store/StoreWriter.h"

namespace wf {

StoreWriter::StoreWriter(Commit commit, bool background) : _commit(std::move(commit)) {
    if (background) {
        _thread = std::thread([this] { Run(); });
    }
}

StoreWriter::~StoreWriter() {
    if (!_thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    _thread.join(); // the thread empties the queue before it ends: a quit drops no flush
}

void StoreWriter::Queue(StoreChanges changes) {
    if (!_thread.joinable()) {
        Land(changes);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(changes));
    }
    _changed.notify_all();
}

void StoreWriter::Wait() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _queue.empty() && !_committing; });
}

StoreWriter::Returned StoreWriter::TakeReturned() {
    std::lock_guard lock(_mutex);
    if (!_returned.Error.empty()) {
        // Queued after the failure, so they may only land after it: they go back with it.
        for (const StoreChanges& changes : _queue) {
            GiveBack(changes);
        }
        _queue.clear();
    }
    Returned taken = std::move(_returned);
    _returned = {};
    return taken;
}

void StoreWriter::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) {
            return; // stopping, and nothing left to commit
        }
        StoreChanges changes = std::move(_queue.front());
        _queue.pop_front();
        _committing = true;
        lock.unlock();
        Land(changes);
        lock.lock();
        _committing = false;
        _changed.notify_all();
    }
}

void StoreWriter::Land(const StoreChanges& changes) {
    {
        std::lock_guard lock(_mutex);
        if (!_returned.Error.empty()) {
            GiveBack(changes);
            return;
        }
    }
    // Only this thread commits, so no failure can be recorded while the lock is released.
    std::string error;
    const bool landed = _commit(changes, error);
    std::lock_guard lock(_mutex);
    if (landed) {
        ++_returned.Committed;
        return;
    }
    _returned.Error = error.empty() ? "the commit failed" : std::move(error);
    GiveBack(changes);
}

void StoreWriter::GiveBack(const StoreChanges& changes) {
    _returned.DeleteAll = _returned.DeleteAll || changes.DeleteAll;
    for (const auto& [key, value] : changes.Values) {
        _returned.Keys.insert(key);
    }
}

} // namespace wf
