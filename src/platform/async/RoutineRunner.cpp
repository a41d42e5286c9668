/*
 * Keeps a list of started routines and resumes each in the frame-loop phase that its last yield
 * asked for. Start runs a routine to its first yield at once; later RunPhase picks the entries
 * that are alive and due, and StepEntry resumes them and records the frame, step and clock from
 * which the next wait is measured. Disposing a handle only marks the entry, and RunPhase erases
 * dead entries after its pass.
 */
#include "platform/async/RoutineRunner.h"

#include "platform/core/Log.h"
#include "platform/loop/Time.h"

namespace wf {

RoutineRunner& RoutineRunner::Instance() {
    static RoutineRunner runner;
    return runner;
}

Subscription RoutineRunner::Start(FrameRoutine routine, std::shared_ptr<LifeFlag> life,
                                  std::shared_ptr<int> epoch) {
    auto e = std::make_shared<Entry>();
    e->routine = std::move(routine);
    e->life = std::move(life);
    e->epoch = std::move(epoch);
    e->startEpoch = e->epoch ? *e->epoch : 0;
    _entries.push_back(e);
    StepEntry(e);
    // The handle holds a weak pointer and only sets a flag, so it may outlive the entry, and a
    // routine can dispose its own handle without destroying the frame it is running in.
    std::weak_ptr<Entry> weak = e;
    return Subscription([weak] {
        if (auto entry = weak.lock()) {
            entry->stopped = true;
        }
    });
}

bool RoutineRunner::Alive(const Entry& e) const {
    return !e.stopped && !e.routine.Done() && (!e.life || e.life->alive) &&
           (!e.epoch || *e.epoch == e.startEpoch);
}

bool RoutineRunner::IsDue(const Entry& e, SchedulerPhase phase) const {
    using K = RoutineWait::Kind;
    const RoutineWait& w = e.routine.CurrentWait();
    switch (w.kind) {
    case K::NextFrame:
        return phase == SchedulerPhase::Update && Time::FrameCount() > e.frame;
    case K::NextFixedStep:
        return phase == SchedulerPhase::FixedStep && Time::FixedStepCount() > e.fixedStep;
    case K::EndOfFrame:
        // Yielded in the update pass of frame 10, this is due in frame 10's late pass; yielded in
        // that late pass, it waits for frame 11.
        return phase == SchedulerPhase::Late && (Time::FrameCount() > e.frame || !e.yieldedInLate);
    case K::Frames:
        return phase == SchedulerPhase::Update && Time::FrameCount() >= e.frame + e.framesLeft;
    case K::Seconds: {
        bool fixed = IsFixedTimeScale(w.timeBase);
        SchedulerPhase p = fixed ? SchedulerPhase::FixedStep : SchedulerPhase::Update;
        // At least one step later, even for no time at all (a yield before this frame's update
        // pass must not come due in it).
        bool stepped = fixed ? Time::FixedStepCount() > e.fixedStep : Time::FrameCount() > e.frame;
        return phase == p && stepped && Time::Clock(w.timeBase) >= e.waitUntil - 1e-9;
    }
    }
    return false;
}

void RoutineRunner::StepEntry(const std::shared_ptr<Entry>& e) {
    bool more = false;
    try {
        more = e->routine.Step();
    } catch (const std::exception& ex) {
        Log::Error(std::string("A routine stopped on an error: ") + ex.what());
    } catch (...) {
        Log::Error("A routine stopped on an error (not a std::exception)");
    }
    if (!more) {
        e->stopped = true;
        return;
    }
    e->frame = Time::FrameCount();
    e->fixedStep = Time::FixedStepCount();
    const RoutineWait& w = e->routine.CurrentWait();
    if (w.kind == RoutineWait::Kind::Seconds) {
        e->waitUntil = Time::Clock(w.timeBase) + w.seconds;
    } else if (w.kind == RoutineWait::Kind::Frames) {
        // Counts below 1 become 1, so Frames(0) yielded in frame 10 resumes in frame 11 and
        // Frames(3) in frame 13.
        e->framesLeft = w.frames < 1 ? 1 : w.frames;
    }
    e->yieldedInLate = _inLatePhase;
}

void RoutineRunner::RunPhase(SchedulerPhase phase) {
    _inLatePhase = phase == SchedulerPhase::Late;
    size_t n = _entries.size(); // routines started during this pass wait for their own yield
    for (size_t i = 0; i < n; ++i) {
        // Copy the pointer: a routine that starts another one may make the vector reallocate
        // during the step.
        std::shared_ptr<Entry> e = _entries[i];
        if (Alive(*e) && IsDue(*e, phase)) {
            StepEntry(e);
        }
    }
    std::erase_if(_entries, [this](const std::shared_ptr<Entry>& e) { return !Alive(*e); });
    _inLatePhase = false;
}

void RoutineRunner::StopAll() {
    _entries.clear();
}

} // namespace wf
