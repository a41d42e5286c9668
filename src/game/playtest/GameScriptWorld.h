// The game's side of scripted play: where a city, an area's or a country's buy badge, or a button
// of the screens is on the screen now, and whether the money, the level, the keys or a shown popup
// or button meet a script's wait. The script player (platform) asks; this reads the map, the camera,
// the UI and the player's data as a player would see them, and changes nothing.
//
// Targets: "city" (its id), "area" and "country" (the buy badge the area's or country's state shows
// now, by id), "button" (the object name of a button shown and usable now; exactly one may be).
// Conditions: "money", "level", "keys" (at least the number), "popup" (a shown panel of that type
// name, e.g. UIPCityUpgradePopup), "button" (shown and usable now).
#pragma once

#include "platform/loop/IScriptWorld.h"

namespace wf {

class Button;

class GameScriptWorld final : public IScriptWorld {
public:
    std::vector<std::string> TargetKinds() const override;
    std::vector<std::string> ConditionKinds() const override;
    std::optional<glm::vec2> Locate(const ScriptSubject& target, std::string& why) override;
    bool Holds(const ScriptSubject& condition) override;

private:
    // The one button of that name shown and usable now; null with why otherwise.
    static Button* ShownButton(const std::string& name, std::string& why);
};

} // namespace wf
