// One line of an input script, as read: a pointer or application event at a frame, or an action by
// object (a tap, a drag, a pan, a wait) that the script player resolves when its turn comes.
#pragma once

#include "platform/loop/PlatformEvent.h"

#include <string>
#include <vector>

namespace wf {

// What an action names: a kind ("city", "button", "money") with a number or a name.
struct ScriptSubject {
    std::string Kind;
    double Number = 0.0;
    std::string Name; // empty when the line gave a number
    bool HasName = false;
    // The screen it lies on, by type name ("in" of a tap or a wait): empty for any screen.
    std::string In;

    // "city 12", "button ResetButton in UIPReadyToResetPopup", "money >= 500" (as a condition).
    std::string Describe() const;
    std::string DescribeCondition() const;
};

struct ScriptLine {
    enum class Action { Event, Tap, Drag, Pan, Wait };

    Action What = Action::Event;
    // The frame the line runs at; -1: as soon as the line before it has finished. A line with a frame
    // that comes after an unfinished action waits for it too.
    long long Frame = -1;
    PlatformEvent Event;                // Event: positions in screen fractions
    std::vector<ScriptSubject> Targets; // Tap and Pan: one; Drag: the objects in order, two or more
    ScriptSubject Condition;            // Wait: what must hold; no Kind for a plain pause
    double Seconds = 0.0;               // Wait: the pause, or how long the condition may take at most
    bool Hold = false;                  // Drag: the finger stays down at the end (no lift)
    std::string Where;                  // "file:line", for the messages about this line
};

} // namespace wf
