// The camera's record. content/config/CameraConfig.json.
#pragma once

namespace wf {

struct CameraConfig {
    static constexpr const char* FileName = "CameraConfig.json";

    // The launch frames what the player must reach (the area's cities and badge) on any screen,
    // zoomed so a city's tap area is at least 44 points across; off, it zooms to the fixed launch
    // size at the badge, whatever the screen's shape.
    bool FitLaunchToScreen = true;

    template <class F> void Fields(F& f) { f("FitLaunchToScreen", FitLaunchToScreen); }
};

} // namespace wf
