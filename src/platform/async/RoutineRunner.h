// Steps every running FrameRoutine at the moment each asked to be resumed.
//
// A routine belongs to a behaviour: it stops as soon as that behaviour's object is switched off or
// destroyed (the owner's activation epoch moves on), or when its handle is disposed. An error
// inside a routine is logged and ends that routine only.
#pragma once

#include "platform/async/FrameRoutine.h"
#include "platform/async/Scheduler.h"
#include "platform/reactive/Subscription.h"
#include "platform/scene/LifeFlag.h"

#include <memory>
#include <vector>

namespace wf {

class RoutineRunner {
public:
    static RoutineRunner& Instance();

    // Starts the routine (runs it to its first yield now). `epoch` is the owner's activation
    // epoch: the routine lives while its value stays what it is now and `life` stays alive.
    Subscription Start(FrameRoutine routine, std::shared_ptr<LifeFlag> life, std::shared_ptr<int> epoch);

    void RunPhase(SchedulerPhase phase);
    void StopAll();
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        FrameRoutine routine;
        std::shared_ptr<LifeFlag> life;
        std::shared_ptr<int> epoch;
        int startEpoch = 0;
        bool stopped = false;
        long long frame = 0;     // frame of the last step
        long long fixedStep = 0; // physics step of the last step
        double waitUntil = 0.0;  // Seconds: clock value to reach
        int framesLeft = 0;
        bool yieldedInLate = false; // an end-of-frame wait from the late pass means the next frame's
    };
    bool Alive(const Entry& e) const;
    bool IsDue(const Entry& e, SchedulerPhase phase) const;
    void StepEntry(const std::shared_ptr<Entry>& e);

    std::vector<std::shared_ptr<Entry>> _entries;
    bool _inLatePhase = false;
};

} // namespace wf
