// Any script text either parses into events or is refused with the line and its fault: never a
// crash or undefined behaviour. Parsed events written back as lines (as the recorder writes them)
// must parse to the same events, so a recorded playtest replays exactly.
#include "fuzz/FuzzCheck.h"
#include "platform/loop/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace wf;
using wf::fuzz::FuzzCheck;

namespace {

bool SameEvent(const ScriptedEvent& a, const ScriptedEvent& b) {
    const PlatformEvent& x = a.Event;
    const PlatformEvent& y = b.Event;
    return a.Frame == b.Frame && x.Type == y.Type && x.PointerId == y.PointerId && x.Position == y.Position &&
           x.WheelDelta == y.WheelDelta && x.Paused == y.Paused && x.Focused == y.Focused && x.Key == y.Key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptLine> lines;
    std::string error;
    if (!InputScript::Parse(text, "fuzz.script", lines, error)) {
        FuzzCheck(!error.empty(), "a script that does not parse names its line and fault");
        return 0;
    }
    // The recorder writes events, never actions: every event line written back reads as itself.
    std::vector<ScriptedEvent> events;
    std::string written;
    for (const ScriptLine& line : lines) {
        if (line.What == ScriptLine::Action::Event) {
            events.push_back(ScriptedEvent{line.Frame, line.Event});
            written += InputScript::ToLine(events.back()) + "\n";
        }
    }
    std::vector<ScriptLine> again;
    FuzzCheck(InputScript::Parse(written, "rewritten.script", again, error), "written events parse again");
    FuzzCheck(again.size() == events.size(), "written events parse to as many events");
    for (std::size_t i = 0; i < events.size() && i < again.size(); ++i) {
        FuzzCheck(again[i].What == ScriptLine::Action::Event &&
                      SameEvent(events[i], ScriptedEvent{again[i].Frame, again[i].Event}),
                  "written events parse to the same events");
    }
    return 0;
}
