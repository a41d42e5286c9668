// The camera's record. content/config/CameraConfig.json.
#pragma once

namespace wf {

struct CameraConfig {
    static constexpr const char* FileName = "CameraConfig.json";

    // The launch frames what the player must reach (the area's cities and badge) on any screen,
    // zoomed so a city's tap area is at least 44 points across; off, it zooms to the fixed launch
    // size at the badge, whatever the screen's shape.
    bool FitLaunchToScreen = true;
    // When an upgrade popup closes, the camera goes back from the room it made for the popup
    // (unless the player moved the map meanwhile); off, it stays where the popup needed it.
    bool ReturnAfterUpgradePopup = true;

    template <class F> void Fields(F& f) {
        f("FitLaunchToScreen", FitLaunchToScreen);
        f("ReturnAfterUpgradePopup", ReturnAfterUpgradePopup);
    }
};

} // namespace wf
