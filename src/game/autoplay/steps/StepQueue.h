// The autoplayer's plan: the steps its finger takes, one a frame, in order. A step that runs plans
// its follow-ups in front of everything queued before it ran (it looked, and what it saw decides
// them); a step that finds what it acts on gone ends the whole plan, the finger lifted, and the
// autoplayer chooses again at its next look.
//
// Owns the queued steps.
#pragma once

#include "game/autoplay/steps/AutoplayStep.h"

#include <deque>
#include <memory>
#include <utility>

namespace wf {

class StepQueue {
public:
    // Appends a step; while a step runs, in front of everything queued before it ran.
    void Then(std::unique_ptr<AutoplayStep> step) { _steps.push_back(std::move(step)); }
    template <class T, class... Args> void Then(Args&&... args) {
        Then(std::make_unique<T>(std::forward<Args>(args)...));
    }
    bool Empty() const { return _steps.empty(); }
    // Runs the first step; Gone when it ended the plan.
    StepEnd Advance(StepContext& context);

private:
    std::deque<std::unique_ptr<AutoplayStep>> _steps;
};

} // namespace wf
