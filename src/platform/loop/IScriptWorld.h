// What a script's lines by object need from the game above the engine: where a named object is on
// the screen now, and whether a named condition holds. The engine knows no city, button or money;
// the game provides this and the program hands it to the script player.
#pragma once

#include "platform/loop/ScriptLine.h"

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace wf {

class IScriptWorld {
public:
    virtual ~IScriptWorld() = default;

    // The kinds of object a tap or a drag may name ("city", ...).
    virtual std::vector<std::string> TargetKinds() const = 0;
    // The kinds of condition a wait may name ("money", ...).
    virtual std::vector<std::string> ConditionKinds() const = 0;
    // The object's place on the screen now, in pixels; nullopt with why when a finger cannot reach it
    // there (no such object, hidden, off the screen).
    virtual std::optional<glm::vec2> Locate(const ScriptSubject& target, std::string& why) = 0;
    // A finger's path (pixels) over empty map that drags the object toward the middle of the
    // screen, at most as far as the screen allows; nullopt with why when there is none.
    virtual std::optional<std::vector<glm::vec2>> PanPath(const ScriptSubject& target, std::string& why) = 0;
    // Whether the condition holds now.
    virtual bool Holds(const ScriptSubject& condition) = 0;
};

} // namespace wf
