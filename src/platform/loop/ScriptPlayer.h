// Plays a loaded script into the engine, frame by frame: event lines at their frames, actions by
// object in turn (see InputScript.h for the format). Objects and conditions are resolved through
// the IScriptWorld the caller hands in, so the engine never learns what a city is.
//
// A line that cannot be played (no world, an object a finger cannot reach, a wait that timed out)
// stops the script: Failed() turns true and Error() names the line and why. Nothing after it runs.
#pragma once

#include "platform/loop/IScriptWorld.h"
#include "platform/loop/ScriptLine.h"

#include <deque>
#include <string>
#include <vector>

namespace wf {

class Engine;

class ScriptPlayer {
public:
    // The fingers taps and drags use (a drag's moves are DragPath's).
    static constexpr int DragFinger = 100;
    static constexpr int TapFinger = 101;

    explicit ScriptPlayer(std::vector<ScriptLine> lines) : _lines(std::move(lines)) {}

    // Every kind the script names is one the world knows; else false with the first line that
    // names another and the kinds known.
    bool Check(const IScriptWorld& world, std::string& error) const;
    // Injects what is due at `frame` (call before running that frame, with rising frames).
    void InjectFor(Engine& engine, long long frame, IScriptWorld* world = nullptr);

    bool Finished() const { return _next >= _lines.size(); }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

private:
    struct Timed {
        long long Frame = 0;
        PlatformEvent Event; // in pixels
    };
    // Starts the current action line; false when it failed.
    bool Begin(const ScriptLine& line, long long frame, double now, IScriptWorld* world);
    // The gesture of a tap or a drag from the frame on.
    void Plan(const ScriptLine& line, const std::vector<glm::vec2>& points, long long frame);
    void Fail(const ScriptLine& line, const std::string& why);

    std::vector<ScriptLine> _lines;
    size_t _next = 0;
    bool _begun = false;     // the current action line has started
    std::deque<Timed> _plan; // the current gesture's events still to inject
    double _waitStart = 0.0; // when the current wait began, on the backend's clock
    long long _readyAt = 0;  // the first frame the next line may run at
    std::string _error;
};

} // namespace wf
