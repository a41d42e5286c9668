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
    std::vector<ScriptedEvent> events;
    std::string error;
    if (!InputScript::Parse(text, "fuzz.script", events, error)) {
        FuzzCheck(!error.empty(), "a script that does not parse names its line and fault");
        return 0;
    }
    std::string lines;
    for (const ScriptedEvent& e : events) {
        lines += InputScript::ToLine(e) + "\n";
    }
    std::vector<ScriptedEvent> again;
    FuzzCheck(InputScript::Parse(lines, "rewritten.script", again, error), "written events parse again");
    FuzzCheck(again.size() == events.size(), "written events parse to as many events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        FuzzCheck(SameEvent(events[i], again[i]), "written events parse to the same events");
    }
    return 0;
}
