/*
 * Plays the lines of a script into the engine, frame by frame. Each InjectFor call works on from
 * _next: an event line is injected at once, while an action line goes through Begin, which starts
 * a wait's clock or has the world turn objects into screen points. Plan spreads those points over
 * coming frames as one event each, queued in _plan. _begun and _readyAt carry an unfinished line,
 * or the earliest frame for the next one, over to later calls. Check is a separate pass that looks
 * only at the kinds of object and condition the lines name.
 */
#include "platform/loop/ScriptPlayer.h"

#include "platform/loop/DragPath.h"
#include "platform/loop/Engine.h"

#include <algorithm>
#include <fmt/format.h>

namespace wf {

namespace {

std::string Joined(const std::vector<std::string>& kinds) {
    std::string out;
    for (const std::string& kind : kinds) {
        out += (out.empty() ? "" : ", ") + kind;
    }
    return out.empty() ? "none" : out;
}

bool Knows(const std::vector<std::string>& kinds, const std::string& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

// Stops at the first unknown kind. Whether the named object can be reached is found out only when
// Begin asks the world for it.
bool ScriptPlayer::Check(const IScriptWorld& world, std::string& error) const {
    const std::vector<std::string> targets = world.TargetKinds();
    const std::vector<std::string> conditions = world.ConditionKinds();
    for (const ScriptLine& line : _lines) {
        // The first target stands for all of them, as a drag line gives its objects under one
        // member and so one kind.
        if (!line.Targets.empty() && !Knows(targets, line.Targets.front().Kind)) {
            error = line.Where + ": a tap, a drag or a pan names one of " + Joined(targets) + ", not \"" +
                    line.Targets.front().Kind + "\"";
            return false;
        }
        if (line.What == ScriptLine::Action::Wait && !line.Condition.Kind.empty() &&
            !Knows(conditions, line.Condition.Kind)) {
            error = line.Where + ": a wait names one of " + Joined(conditions) + " or seconds, not \"" +
                    line.Condition.Kind + "\"";
            return false;
        }
    }
    return true;
}

void ScriptPlayer::InjectFor(Engine& engine, long long frame, IScriptWorld* world) {
    const glm::vec2 screen = glm::vec2(engine.GetBackend().ScreenSize());
    const double now = engine.GetBackend().RealTimeSeconds();
    while (!Failed() && !Finished()) {
        const ScriptLine& line = _lines[_next];
        // A line already begun skips this gate, so its wait or gesture goes on. A line without a
        // frame holds -1 and is held back by _readyAt alone.
        if (!_begun && (frame < _readyAt || frame < line.Frame)) {
            return;
        }
        if (line.What == ScriptLine::Action::Event) {
            PlatformEvent e = line.Event;
            // Script positions are fractions and the engine takes pixels: x 0.5 on a screen 1280
            // wide becomes 640.
            e.Position *= screen;
            engine.InjectEvent(e);
            ++_next;
            continue;
        }
        if (!_begun && !Begin(line, frame, now, world)) {
            return;
        }
        _begun = true;
        if (line.What == ScriptLine::Action::Wait) {
            const double waited = now - _waitStart;
            // The small slack lets a pause end on time when the clock's sum of frame times falls a
            // hair short. A condition is tested before its timeout, so one that holds at the
            // deadline still passes.
            const bool done =
                line.Condition.Kind.empty() ? waited + 1e-9 >= line.Seconds : world->Holds(line.Condition);
            if (!done) {
                if (!line.Condition.Kind.empty() && waited >= line.Seconds) {
                    Fail(line, fmt::format("waited {:g} s, and still not {}", line.Seconds,
                                           line.Condition.DescribeCondition()));
                }
                return;
            }
            _readyAt = frame; // what follows a wait may run in the frame its condition held in
        } else {
            // Every event due by now goes out in order, so a jump in frame numbers delays events
            // but loses none.
            while (!_plan.empty() && _plan.front().Frame <= frame) {
                engine.InjectEvent(_plan.front().Event);
                _plan.pop_front();
            }
            if (!_plan.empty()) {
                return;
            }
            _readyAt = frame + 1; // the gesture's last event is handled before the next line acts
        }
        _begun = false;
        ++_next;
    }
}

// Runs once per action, so objects are located where they are now and later movement is not
// followed.
bool ScriptPlayer::Begin(const ScriptLine& line, long long frame, double now, IScriptWorld* world) {
    const bool needsWorld = line.What != ScriptLine::Action::Wait || !line.Condition.Kind.empty();
    if (needsWorld && !world) {
        Fail(line, "this run has nothing that knows the map and the screens");
        return false;
    }
    if (line.What == ScriptLine::Action::Wait) {
        _waitStart = now;
        return true;
    }
    std::vector<glm::vec2> points;
    if (line.What == ScriptLine::Action::Pan) {
        std::string why;
        std::optional<std::vector<glm::vec2>> path = world->PanPath(line.Targets.front(), why);
        if (!path || path->size() < 2) {
            Fail(line, "cannot pan to " + line.Targets.front().Describe() + ": " + why);
            return false;
        }
        Plan(line, *path, frame);
        return true;
    }
    for (const ScriptSubject& target : line.Targets) {
        std::string why;
        std::optional<glm::vec2> at = world->Locate(target, why);
        if (!at) {
            Fail(line, "cannot reach " + target.Describe() + ": " + why);
            return false;
        }
        points.push_back(*at);
    }
    Plan(line, points, frame);
    return true;
}

void ScriptPlayer::Plan(const ScriptLine& line, const std::vector<glm::vec2>& points, long long frame) {
    const bool tap = line.What == ScriptLine::Action::Tap;
    auto add = [&](PlatformEventType type, glm::vec2 at) {
        PlatformEvent e;
        e.Type = type;
        e.PointerId = tap ? TapFinger : DragFinger;
        e.Position = at;
        // Counts up the by-value parameter, giving each event its own frame: a tap begun at frame
        // 30 presses at 30 and lifts at 31, and the next line may run from 32.
        _plan.push_back({frame++, e});
    };
    add(PlatformEventType::PointerDown, points.front());
    for (const glm::vec2 at : DragPath::Moves(points)) {
        add(PlatformEventType::PointerMove, at);
    }
    if (!line.Hold) {
        add(PlatformEventType::PointerUp, points.back());
    }
}

void ScriptPlayer::Fail(const ScriptLine& line, const std::string& why) {
    _error = line.Where + ": " + why;
}

} // namespace wf
