/*
 * Reads and writes input scripts, text with one JSON object a line. Load reads a file and hands
 * its text to Parse, which checks each line and turns it into either a raw input event or an
 * action (tap, drag, pan, wait) read by ParseAction. In the other direction ScriptRecorder listens
 * to the engine's events and writes each through ToLine in the same format. Positions in a script
 * are fractions of the screen, so the recorder divides pixels by the screen size. Reading stops at
 * the first bad line, with a message that names its source and line.
 */
#include "platform/loop/InputScript.h"

#include "platform/core/JsonNesting.h"
#include "platform/core/Log.h"
#include "platform/core/ReadWholeFile.h"
#include "platform/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace wf {

namespace {

// Pause and resume share one event type, as do focus and blur; Parse sets the flag that tells them
// apart from the word itself.
const std::map<std::string, PlatformEventType>& Types() {
    static const std::map<std::string, PlatformEventType> types{
        {"down", PlatformEventType::PointerDown}, {"move", PlatformEventType::PointerMove},
        {"up", PlatformEventType::PointerUp},     {"cancel", PlatformEventType::PointerCancel},
        {"wheel", PlatformEventType::Wheel},      {"pause", PlatformEventType::Pause},
        {"resume", PlatformEventType::Pause},     {"focus", PlatformEventType::Focus},
        {"blur", PlatformEventType::Focus},       {"quit", PlatformEventType::Quit},
        {"key", PlatformEventType::Key}};
    return types;
}

// Pointer ids are small counters (one per finger); a wheel turns a few notches a frame. Anything
// beyond is a broken line, not an event.
constexpr int MaxPointerId = 1000;
constexpr double MaxWheelDelta = 1000.0;

// The keys a script can press, by the names a person writes them with.
const std::map<std::string, KeyCode>& KeyNames() {
    static const std::map<std::string, KeyCode> keys{{"Escape", KeyCode::Escape},
                                                     {"F1", KeyCode::F1},
                                                     {"F2", KeyCode::F2},
                                                     {"Space", KeyCode::Space},
                                                     {"Enter", KeyCode::Enter}};
    return keys;
}

// Searches by value, because the table is keyed by name; a key outside the table gives an empty
// text.
std::string KeyName(KeyCode key) {
    for (const auto& [name, code] : KeyNames()) {
        if (code == key) {
            return name;
        }
    }
    return "";
}

// The reverse of Types, reading the flag to choose between pause and resume or focus and blur. An
// empty result means a script has no word for the event, and the recorder skips it.
std::string TypeName(const PlatformEvent& e) {
    switch (e.Type) {
    case PlatformEventType::PointerDown:
        return "down";
    case PlatformEventType::PointerMove:
        return "move";
    case PlatformEventType::PointerUp:
        return "up";
    case PlatformEventType::PointerCancel:
        return "cancel";
    case PlatformEventType::Wheel:
        return "wheel";
    case PlatformEventType::Pause:
        return e.Paused ? "pause" : "resume";
    case PlatformEventType::Focus:
        return e.Focused ? "focus" : "blur";
    case PlatformEventType::Quit:
        return "quit";
    case PlatformEventType::Key:
        return "key";
    default:
        return "";
    }
}

} // namespace

namespace {

// The member of an action line that names its subject: the one besides "type", "frame" and the
// line's own settings.
bool SubjectMember(const nlohmann::json& j, std::initializer_list<const char*> settings, std::string& kind,
                   std::string& fault) {
    // Counts every candidate instead of stopping at the second, so the fault can say how many
    // there were. An unknown member counts too: a tap with "city" and a misspelt "timeot" names
    // two things and is refused.
    size_t named = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key != "type" && key != "frame" &&
            std::none_of(settings.begin(), settings.end(), [&](const char* s) { return key == s; })) {
            if (++named == 1) {
                kind = key;
            }
        }
    }
    if (named != 1) {
        fault = "an action names one thing it acts on or waits for (e.g. \"city\": 12), not " +
                std::to_string(named);
        return false;
    }
    return true;
}

// Only a text value sets HasName, which the describing methods below use to choose between Name
// and Number. An empty text is refused, as are lists, objects, booleans and null.
bool ReadSubject(const std::string& kind, const nlohmann::json& value, ScriptSubject& out) {
    out.Kind = kind;
    if (value.is_number()) {
        out.Number = value.get<double>();
        return true;
    }
    if (value.is_string() && !value.get<std::string>().empty()) {
        out.Name = value.get<std::string>();
        out.HasName = true;
        return true;
    }
    return false;
}

// Reads a tap, drag or wait line into line; false with the fault otherwise.
bool ParseAction(const nlohmann::json& j, const std::string& type, ScriptLine& line, std::string& fault) {
    std::string kind;
    // A plain wait may hold only "type", "seconds" and perhaps "frame", so its size must be 2, or
    // 3 with a frame. With "city" added the size no longer fits, and SubjectMember then refuses
    // the line for naming two things.
    if (type == "wait" && j.contains("seconds") && j.size() == 2 + size_t(j.contains("frame"))) {
        line.What = ScriptLine::Action::Wait;
        // The type is tested first because get<double>() throws on a text.
        if (!j["seconds"].is_number() || j["seconds"].get<double>() < 0.0) {
            fault = "\"seconds\" must be a number of seconds of 0 or more";
            return false;
        }
        line.Seconds = j["seconds"].get<double>();
        return true;
    }
    // One list of settings serves every action, so none of them is taken for the subject; whether
    // "hold" and "in" suit this action is checked below.
    if (!SubjectMember(j, {"timeout", "in", "hold"}, kind, fault)) {
        return false;
    }
    // j is const, so [] may only be used for a member that exists; SubjectMember has just found
    // this one.
    const nlohmann::json& value = j[kind];
    if (j.contains("hold") && type != "drag") {
        fault = "only a drag can \"hold\" its finger down at the end";
        return false;
    }
    std::string in;
    if (j.contains("in")) {
        if (type != "tap" && type != "wait") {
            fault = "\"in\" names the screen of a tap or a wait, not of a " + type;
            return false;
        }
        if (!j["in"].is_string() || j["in"].get<std::string>().empty()) {
            fault = "\"in\" must name a screen by its type (e.g. \"UIPReadyToResetPopup\")";
            return false;
        }
        in = j["in"].get<std::string>();
    }
    if (type == "tap" || type == "pan") {
        line.What = type == "tap" ? ScriptLine::Action::Tap : ScriptLine::Action::Pan;
        line.Targets.emplace_back();
        if (!ReadSubject(kind, value, line.Targets.back())) {
            fault = "\"" + kind + "\" must be a number or a name";
            return false;
        }
        // Always empty for a pan, since "in" was refused above for anything but a tap or a wait.
        line.Targets.back().In = in;
    } else if (type == "drag") {
        line.What = ScriptLine::Action::Drag;
        if (j.contains("hold")) {
            if (!j["hold"].is_boolean()) {
                fault = "\"hold\" must be true or false";
                return false;
            }
            line.Hold = j["hold"].get<bool>();
        }
        if (!value.is_array() || value.size() < 2) {
            fault = "\"" + kind + "\" of a drag lists where it begins, passes and ends: two or more";
            return false;
        }
        // All the places share one kind, and numbers and names may be mixed: "city": [3, 7]
        // becomes two targets, city 3 and city 7, in the order written.
        for (const nlohmann::json& item : value) {
            line.Targets.emplace_back();
            if (!ReadSubject(kind, item, line.Targets.back())) {
                fault = "\"" + kind + "\" must list numbers or names";
                return false;
            }
        }
    } else {
        line.What = ScriptLine::Action::Wait;
        // For a wait on a condition Seconds holds the timeout, not the length of the wait as in
        // the plain form above. That is why "timeout" must be above 0 while "seconds" may be 0.
        line.Seconds = InputScript::DefaultTimeoutSeconds;
        if (!ReadSubject(kind, value, line.Condition)) {
            fault = "\"" + kind + "\" must be a number or a name";
            return false;
        }
        line.Condition.In = in;
        if (j.contains("timeout")) {
            if (!j["timeout"].is_number() || j["timeout"].get<double>() <= 0.0) {
                fault = "\"timeout\" must be a number of seconds above 0";
                return false;
            }
            line.Seconds = j["timeout"].get<double>();
        }
    }
    return true;
}

bool IsAction(const std::string& type) {
    return type == "tap" || type == "drag" || type == "pan" || type == "wait";
}

} // namespace

// The g format drops needless decimals, so 12.0 reads "city 12"; a screen in In is added as " in "
// and its name.
std::string ScriptSubject::Describe() const {
    return Kind + " " + (HasName ? Name : fmt::format("{:g}", Number)) + (In.empty() ? "" : " in " + In);
}

// A named condition is about something being shown, a numbered one about an amount reached: Kind
// "money" with 500 reads "money >= 500".
std::string ScriptSubject::DescribeCondition() const {
    return HasName ? Describe() + " shown" : fmt::format("{} >= {:g}", Kind, Number);
}

// Appends to out as it goes, so after a false return out still holds the lines before the faulty
// one.
bool InputScript::Parse(const std::string& text, const std::string& sourceName, std::vector<ScriptLine>& out,
                        std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Starting at 0 also refuses a negative frame on the first line.
    long long lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The carriage return is skipped as well, so an empty line in a file with Windows line
        // ends counts as blank. Skipped lines still count in lineNo, which keeps messages in step
        // with the file.
        size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        ScriptLine e;
        e.Where = sourceName + ":" + std::to_string(lineNo);
        auto where = [&] { return e.Where + ": "; };
        // Checked on the raw text, before the parser builds anything from it.
        if (const std::optional<std::string> deep = JsonNestingFault(line)) {
            error = where() + "not a JSON object: " + *deep;
            return false;
        }
        // The last argument turns exceptions off: broken text gives a discarded value, tested
        // next.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where() + "not a JSON object";
            return false;
        }
        // A type that is absent or not a text becomes empty, which neither table knows, so the
        // check below refuses it with the same message as an unknown word.
        const std::string type =
            j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
        // The message lists the words by hand, so a new entry in Types or IsAction has to be added
        // there too.
        if (!Types().count(type) && !IsAction(type)) {
            error = where() + "\"type\" must be one of down, move, up, cancel, wheel, pause, resume, focus, "
                              "blur, quit, key, tap, drag, pan, wait";
            return false;
        }
        const bool action = IsAction(type);
        // An event must have a frame, an action may leave it out. A frame that is given must not
        // go back: after 30, another 30 passes and 29 is refused.
        if ((!action || j.contains("frame")) && (!j.contains("frame") || !j["frame"].is_number_integer() ||
                                                 j["frame"].get<long long>() < lastFrame)) {
            error = where() + "\"frame\" must be a whole number, not below the previous line's";
            return false;
        }
        // An action without a frame leaves lastFrame alone, so the next line is compared with the
        // last frame actually written.
        if (j.contains("frame")) {
            e.Frame = lastFrame = j["frame"].get<long long>();
        }
        if (action) {
            std::string fault;
            if (!ParseAction(j, type, e, fault)) {
                error = where() + fault;
                return false;
            }
            out.push_back(std::move(e));
            continue;
        }
        e.Event.Type = Types().at(type);
        // Both flags are set whatever the type, but they carry meaning only for pause and resume,
        // or focus and blur.
        e.Event.Paused = type == "pause";
        e.Event.Focused = type != "blur";
        bool pointer =
            e.Event.Type == PlatformEventType::PointerDown ||
            e.Event.Type == PlatformEventType::PointerMove || e.Event.Type == PlatformEventType::PointerUp ||
            e.Event.Type == PlatformEventType::PointerCancel || e.Event.Type == PlatformEventType::Wheel;
        if (pointer) {
            // The accepted range reaches half a screen past each edge, which lets through a
            // pointer outside the window: 100 pixels left of a 1000-pixel-wide screen is -0.1.
            for (const char* axis : {"x", "y"}) {
                if (!j.contains(axis) || !j[axis].is_number() || j[axis].get<double>() < -0.5 ||
                    j[axis].get<double>() > 1.5) {
                    error = where() + "\"" + axis + "\" must be a screen fraction (0 to 1)";
                    return false;
                }
            }
            // Still a fraction of the screen here, not the pixels that the engine's own events
            // carry.
            e.Event.Position = {j["x"].get<float>(), j["y"].get<float>()};
            // Checked before they are read: a text or a number beyond an int would throw or wrap.
            if (j.contains("id") && !(j["id"].is_number_integer() && j["id"].get<double>() >= 0.0 &&
                                      j["id"].get<double>() <= double(MaxPointerId))) {
                error = where() + "\"id\" must be a whole number from 0 to " + std::to_string(MaxPointerId);
                return false;
            }
            if (j.contains("delta") &&
                !(j["delta"].is_number() && std::abs(j["delta"].get<double>()) <= MaxWheelDelta)) {
                error = where() + "\"delta\" must be a number from -" + std::to_string(int(MaxWheelDelta)) +
                        " to " + std::to_string(int(MaxWheelDelta));
                return false;
            }
            e.Event.PointerId = j.value("id", 0);
            // Only a wheel turns: a delta on any other line is kept out of its event, as the
            // recorder writes it only for the wheel.
            e.Event.WheelDelta = e.Event.Type == PlatformEventType::Wheel ? j.value("delta", 0.0f) : 0.0f;
        }
        if (e.Event.Type == PlatformEventType::Key) {
            // Once this passes, the at() below cannot throw. The names in the message repeat
            // KeyNames and must change with it.
            if (!j.contains("key") || !j["key"].is_string() ||
                !KeyNames().count(j["key"].get<std::string>())) {
                error = where() + "\"key\" must be one of Escape, F1, F2, Space, Enter";
                return false;
            }
            e.Event.Key = KeyNames().at(j["key"].get<std::string>());
        }
        out.push_back(std::move(e));
    }
    return true;
}

// The path doubles as the source name, so a fault in the third line reads "path:3: ...". Files
// beyond MaxFileBytes are not read.
bool InputScript::Load(const std::string& path, std::vector<ScriptLine>& out, std::string& error) {
    std::string fault;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileWithin(path, MaxFileBytes, fault);
    if (!bytes) {
        // Compares the exact wording that ReadFileWithin gives for a folder; if that text changes,
        // the general message is used instead.
        error =
            path + ": " + (fault == "is a folder" ? "is a folder, not a script file" : "the script " + fault);
        return false;
    }
    return Parse(std::string(bytes->begin(), bytes->end()), path, out, error);
}

// Expects the position already as a fraction, because Parse refuses pixel values. The ordered JSON
// type keeps members as inserted, so each line begins with its frame and type.
std::string InputScript::ToLine(const ScriptedEvent& e) {
    nlohmann::ordered_json j;
    j["frame"] = e.Frame;
    j["type"] = TypeName(e.Event);
    if (e.Event.Type == PlatformEventType::Key) {
        j["key"] = KeyName(e.Event.Key);
    } else if (e.Event.Type != PlatformEventType::Pause && e.Event.Type != PlatformEventType::Focus &&
               e.Event.Type != PlatformEventType::Quit) {
        // Pause, focus and quit skip this part: their word in "type" already says everything Parse
        // needs.
        j["id"] = e.Event.PointerId;
        j["x"] = e.Event.Position.x;
        j["y"] = e.Event.Position.y;
        if (e.Event.Type == PlatformEventType::Wheel) {
            j["delta"] = e.Event.WheelDelta;
        }
    }
    return j.dump();
}

ScriptRecorder::ScriptRecorder(Engine& engine, const std::string& path) {
    _file = std::fopen(path.c_str(), "w");
    // Without a file nothing is subscribed, so the recorder stays idle and the game runs on.
    if (!_file) {
        Log::Error("Cannot write the input recording " + path);
        return;
    }
    // Begins with #, so Parse passes over it as a comment.
    std::fputs("# Wayfare input recording: replay with --script\n", _file);
    Engine* eng = &engine;
    // The engine keeps quit, pause and focus to itself and offers the rest to its overlay first,
    // so what arrives here is what the overlay let through. The callback holds plain pointers to
    // the recorder and the engine, and both must be alive whenever it runs.
    _sub = engine.PlatformEvents().Subscribe([this, eng](const PlatformEvent& e) {
        if (TypeName(e).empty()) {
            return;
        }
        ScriptedEvent s{_frame, e};
        // Changes the copy, not the event other listeners get: (960, 270) on a 1920 by 1080 screen
        // becomes (0.5, 0.25). The lower bound of 1 prevents a division by zero when the screen
        // has no size.
        s.Event.Position /= glm::max(glm::vec2(eng->GetBackend().ScreenSize()), glm::vec2(1.0f));
        std::fputs((InputScript::ToLine(s) + "\n").c_str(), _file);
    });
}

ScriptRecorder::~ScriptRecorder() {
    // Ends the subscription before the file is closed, so no late event is written to a closed
    // file.
    _sub.Dispose();
    if (_file) {
        std::fclose(_file);
    }
}

} // namespace wf
