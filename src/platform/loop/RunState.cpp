#include "platform/loop/RunState.h"

#include "platform/async/RoutineRunner.h"
#include "platform/core/Assert.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace wf {

namespace {
std::vector<RunState::ResetFunction>& Resets() {
    static std::vector<RunState::ResetFunction> resets;
    return resets;
}
} // namespace

RunState::Reset::Reset(ResetFunction reset) {
    auto& r = Resets();
    if (std::find(r.begin(), r.end(), reset) == r.end()) {
        r.push_back(reset);
    }
}

RunState*& RunState::CurrentRun() {
    static RunState* run = nullptr;
    return run;
}

RunState& RunState::Current() {
    WF_ASSERT(CurrentRun(), "RunState::Current() with no engine running");
    return *CurrentRun();
}

RunState::RunState(Engine& engine) : _engine(engine) {
    if (CurrentRun()) {
        throw std::logic_error("only one engine may exist at a time");
    }
    ResetAll();
    CurrentRun() = this;
}

RunState::~RunState() {
    // The engine has stopped every wait while its scenes were there; what its last destructors
    // started meanwhile ends here, and finds no engine any more to reach for.
    CurrentRun() = nullptr;
    _scheduler.CancelAll();
    ResetAll(); // stops the routines too
}

void RunState::StopWaiting() {
    _scheduler.CancelAll();
    RoutineRunner::Instance().StopAll();
}

void RunState::ResetAll() {
    Time::S() = Time::State{};
    RoutineRunner::Instance().StopAll();
    // A reset may touch state whose own reset registers only then: walk by index, so the list may
    // grow underneath without invalidating anything, and the newcomer runs too.
    auto& resets = Resets();
    for (size_t i = 0; i < resets.size(); ++i) {
        resets[i]();
    }
}

} // namespace wf
