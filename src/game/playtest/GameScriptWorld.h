// The game's side of scripted play: where a city, an area's or a country's buy badge, or a button
// of the screens is on the screen now, and whether the money, the level, the keys or a shown popup
// or button meet a script's wait. The script player (platform) asks; this reads the map, the camera,
// the UI and the player's data as a player would see them, and changes nothing.
//
// Targets (a tap; a pan drags empty map to bring a map target toward the middle): "city" (its id), "area" and
// "country" (the buy badge the area's or country's state shows now, by id), "button" (the object name of a
// button usable now on open screens; exactly one may be: "in" names the screen's type when two screens
// show buttons of one name). Conditions: "money", "level", "keys" (at least the
// number), "popup" (a shown panel of that type name, e.g. UIPCityUpgradePopup), "button" (shown and usable
// now).
#pragma once

#include "platform/loop/IScriptWorld.h"

#include <glm/vec3.hpp>

namespace wf {

class Button;

class GameScriptWorld final : public IScriptWorld {
public:
    std::vector<std::string> TargetKinds() const override;
    std::vector<std::string> ConditionKinds() const override;
    std::optional<glm::vec2> Locate(const ScriptSubject& target, std::string& why) override;
    std::optional<std::vector<glm::vec2>> PanPath(const ScriptSubject& target, std::string& why) override;
    bool Holds(const ScriptSubject& condition) override;

private:
    // A pan's legs of DragPath::StepsPerLeg frames each: slow enough not to fling the map.
    static constexpr int PanLegs = 5;

    // Where a city or an offered buy badge is on the map; nullopt with why otherwise.
    static std::optional<glm::vec3> MapPoint(const ScriptSubject& target, std::string& why);
    // The one button of that name shown and usable now (on the screen named by In, if any); null
    // with why otherwise.
    static Button* ShownButton(const ScriptSubject& named, std::string& why);
};

} // namespace wf
