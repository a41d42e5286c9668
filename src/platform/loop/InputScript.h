// Scripted pointer input: a journal of pointer events, played back at the frames they were
// recorded at, so a playtest can be replayed exactly (and written by hand for tests).
//
// A script is a JSON-lines file, one event a line:
//   {"frame": 30, "type": "down", "id": 0, "x": 0.5, "y": 0.4}
// types: down, move, up, cancel, wheel (with "delta"), pause, resume, focus, blur, quit, and key
// (with "key": Escape, F1, F2, Space or Enter), e.g. {"frame": 200, "type": "key", "key": "F1"}.
// x and y are fractions of the screen (0..1 from the bottom-left), so a script plays the same on
// any window size. Lines starting with # are comments.
#pragma once

#include "platform/loop/PlatformEvent.h"
#include "platform/reactive/Subscription.h"

#include <cstdio>
#include <string>
#include <vector>

namespace wf {

class Engine;

struct ScriptedEvent {
    long long Frame = 0;
    PlatformEvent Event; // Position in screen fractions
};

class InputScript {
public:
    // Reads a script; on a malformed line gives false with the file, line number and fault in error.
    static bool Load(const std::string& path, std::vector<ScriptedEvent>& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& sourceName, std::vector<ScriptedEvent>& out,
                      std::string& error);
    static std::string ToLine(const ScriptedEvent& e);
};

// Feeds a loaded script into the engine, frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptedEvent> events) : _events(std::move(events)) {}
    // Injects the events of `frame` (call before running that frame).
    void InjectFor(Engine& engine, long long frame);
    bool Finished() const { return _next >= _events.size(); }
    long long LastFrame() const { return _events.empty() ? 0 : _events.back().Frame; }

private:
    std::vector<ScriptedEvent> _events;
    size_t _next = 0;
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
