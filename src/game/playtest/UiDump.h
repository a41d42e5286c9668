// Everything a finger could meet on the screen now, as JSON for layout checks: every shown UI
// element (an active graphic or button on an open screen) and every tappable map object on the
// screen (a city, an offered buy badge), each as {"name", "rect": [x, y, w, h], "interactive",
// "text"?}. Rects are window points from the top-left corner; a UI element's name is its screen's
// type and its object path below it ("UIWGameplay/UpgradeButtonsParent/SpeedButton"), a map
// object's its kind and id ("city 3", "area 1"). Interactive: a usable button, or a map object.
//
// Read from the UI and the map as they are; Write puts it in a file atomically.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace wf {

class UiDump {
public:
    // The elements shown now, in drawing order of the screens, then the map objects.
    static nlohmann::ordered_json Capture();
    // Captures the elements and writes them to path; false with why (and the file as it was) on failure.
    static bool Write(const std::filesystem::path& path, std::string& why);
};

} // namespace wf
