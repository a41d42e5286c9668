// One step of the autoplayer's finger: a pointer event, a wait, a look at the screen. A step keeps
// what it acts on across frames by WeakRef or id, never by a raw pointer: the frame it runs in may
// come after a scene load destroyed its city or popup, and then it says so (Gone) instead of
// touching it.
#pragma once

namespace wf {

class AutoplayNotes;
class Engine;
class Finger;
class StepQueue;

enum class StepEnd {
    Done,  // finished: the next step runs next frame
    Again, // runs again next frame
    Gone,  // what it acts on is gone: the plan it belongs to ends
};

// What a step acts through: the engine (events other than the finger's), the finger, the queue
// (a step that looks before it acts plans its follow-ups there, in front of what was queued), and
// what the player noted (prices, purchases).
struct StepContext {
    Engine& Game;
    Finger& Hand;
    StepQueue& Queue;
    AutoplayNotes& Notes;
};

class AutoplayStep {
public:
    virtual ~AutoplayStep() = default;
    virtual StepEnd Run(StepContext& context) = 0;
};

} // namespace wf
