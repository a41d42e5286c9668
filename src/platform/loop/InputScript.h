// Scripted input: a journal of pointer events played back at the frames they were recorded at, so a
// playtest can be replayed exactly, and actions by object, so a hand-written script survives a new
// map or window size.
//
// A script is a JSON-lines file, one line an object; lines starting with # are comments.
//
// Event lines, as the recorder writes them:
//   {"frame": 30, "type": "down", "id": 0, "x": 0.5, "y": 0.4}
// types: down, move, up, cancel, wheel (with "delta"), pause, resume, focus, blur, quit, and key
// (with "key": Escape, F1, F2, Space or Enter), e.g. {"frame": 200, "type": "key", "key": "F1"}.
// x and y are fractions of the screen (0..1 from the bottom-left), so a script plays the same on
// any window size. Frames never go down from one event line to the next.
//
// Action lines name what they act on by one member besides "type" (and an optional "frame"); the
// game says which kinds it knows and where each object is when the line's turn comes:
//   {"type": "tap", "city": 12}                  press and lift on city 12 (a frame each)
//   {"type": "tap", "area": 3}                   the buy badge of area 3
//   {"type": "tap", "button": "ResetButton"}     the button of that name shown on the screen
//   {"type": "tap", "button": "ResetButton", "in": "UIPReadyToResetPopup"}
//                                                the one of that name on that screen (by its type),
//                                                where other screens show one of the same name
//   {"type": "drag", "city": [0, 4, 2]}          from city 0 through city 4 to city 2, ten frames
//                                                a leg, lifted on the last ("hold": true keeps
//                                                the finger down there: what follows sees the drag)
//   {"type": "pan", "area": 1}                   a slow drag over empty map bringing area 1's badge
//                                                toward the middle (as far as one drag on the
//                                                screen goes: pan again for a longer way)
//   {"type": "wait", "money": 500}               until the money is at least 500 (also "level",
//   {"type": "wait", "popup": "UIPCostPopup"}    "keys", and a "popup" or a "button" shown; a
//                                                button's wait takes an "in" as a tap does)
//   {"type": "wait", "seconds": 2.5}             a pause
// A wait gives up after "timeout" seconds (default 3600) and fails the script, naming its line.
// A line without "frame" runs once the line before it has finished (the frame after a gesture's
// last event; the same frame a wait's condition holds on); one with a frame runs at that frame, or
// later when an action before it is still running. Seconds are the backend's clock: simulated
// headless, so the same script reaches the same game moment on every run.
#pragma once

#include "platform/loop/PlatformEvent.h"
#include "platform/loop/ScriptLine.h"
#include "platform/reactive/Subscription.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wf {

class Engine;

// An event line: the event (positions in screen fractions) and its frame, as the recorder writes it.
struct ScriptedEvent {
    long long Frame = 0;
    PlatformEvent Event;
};

class InputScript {
public:
    // How long a wait for a condition lasts at most when its line gives no "timeout".
    static constexpr double DefaultTimeoutSeconds = 3600.0;

    // The largest script read, in bytes: a recorded hour of play is a few megabytes, and a script
    // of gigabytes (or /dev/zero) is refused before it fills the memory.
    static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

    // Reads a script; on a malformed line gives false with the file, line number and fault in error.
    static bool Load(const std::string& path, std::vector<ScriptLine>& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& sourceName, std::vector<ScriptLine>& out,
                      std::string& error);
    static std::string ToLine(const ScriptedEvent& e);
};

// Writes every pointer event the engine sees to a script file.
class ScriptRecorder {
public:
    ScriptRecorder(Engine& engine, const std::string& path);
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    bool Ok() const { return _file != nullptr; }
    void SetFrame(long long frame) { _frame = frame; }

private:
    std::FILE* _file = nullptr;
    long long _frame = 0;
    Subscription _sub;
};

} // namespace wf
