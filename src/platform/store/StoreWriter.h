// The store's committer: takes the changes of each flush, in the order they were made, and commits
// them one flush per transaction on a thread of its own, so the frame that asks for a save never
// waits for the disk.
//
// Owns that thread and the flushes not yet committed. A flush that fails does not land, and neither
// does any flush made after it until its owner has taken it back: the file never holds a later
// flush without an earlier one. What did not land comes back, as keys, through TakeReturned, for the
// owner to save again with its next flush. Where there are no threads (a browser build without
// pthreads) every flush commits inline, inside Queue, by the same rules.
#pragma once

#include "platform/store/MemoryKeyValueStore.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace wf {

// The changes of one flush, copied out of the working copy when the flush was made.
struct StoreChanges {
    bool DeleteAll = false; // every key is removed before the values below are written
    std::map<std::string, std::optional<StoreValue>, std::less<>> Values; // none: the key is deleted
};

class StoreWriter {
public:
    // Commits one flush in one transaction; false, with the reason in error, when none of it landed.
    using Commit = std::function<bool(const StoreChanges& changes, std::string& error)>;

    // The flushes that did not land since the last TakeReturned, and how many did.
    struct Returned {
        std::set<std::string, std::less<>> Keys;
        bool DeleteAll = false;
        std::string Error; // why the first of them failed; empty when every flush landed
        int Committed = 0;
    };

    // True where a thread can be started.
    static constexpr bool ThreadsAvailable =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        false;
#else
        true;
#endif

    // Commits on its own thread when background is set, inside Queue otherwise.
    explicit StoreWriter(Commit commit, bool background = ThreadsAvailable);
    // Commits (or returns) every flush queued, then ends the thread.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Commits the changes after every flush queued before them.
    void Queue(StoreChanges changes);
    // Returns once every flush queued so far has landed or come back.
    void Wait();
    // Hands over what came back and starts committing again; after a failure, also the flushes still
    // queued behind it, which must not land before it.
    Returned TakeReturned();

private:
    void Run();
    // Commits the changes, or sends them back when a flush before them did not land.
    void Land(const StoreChanges& changes);
    void GiveBack(const StoreChanges& changes);

    Commit _commit;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<StoreChanges> _queue;
    bool _committing = false;
    bool _stopping = false;
    Returned _returned;
    std::thread _thread; // last: it starts once everything it uses exists
};

} // namespace wf
