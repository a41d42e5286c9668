#include "game/autoplay/steps/StepQueue.h"

#include "game/autoplay/steps/Finger.h"

namespace wf {

StepEnd StepQueue::Advance(StepContext& context) {
    if (_steps.empty()) {
        return StepEnd::Done;
    }
    // Taken out while it runs, with the rest set aside, so the steps it plans land in front.
    std::unique_ptr<AutoplayStep> step = std::move(_steps.front());
    _steps.pop_front();
    std::deque<std::unique_ptr<AutoplayStep>> rest;
    rest.swap(_steps);
    const StepEnd end = step->Run(context);
    if (end == StepEnd::Gone) {
        // The rest was planned on the same look at a world that has changed since.
        _steps.clear();
        context.Hand.Lift();
        return end;
    }
    if (end == StepEnd::Again) {
        _steps.push_front(std::move(step));
    }
    for (std::unique_ptr<AutoplayStep>& later : rest) {
        _steps.push_back(std::move(later));
    }
    return end;
}

} // namespace wf
