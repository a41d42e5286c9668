// One loaded copy of every configuration record: what the content folder's config/ files gave.
//
// Owns the records. A record whose file was absent (or unreadable) is null; MConfig reports the
// ones it needs.
#pragma once

#include "game/config/CameraConfig.h"
#include "game/config/CoreConfig.h"
#include "game/config/CurvesConfig.h"
#include "game/config/DevConfig.h"
#include "game/config/SoundsConfig.h"
#include "game/config/UrlsConfig.h"
#include "game/config/VibrationsConfig.h"
#include "game/config/VisualConfig.h"

#include <memory>

namespace wf {

struct ConfigSet {
    std::unique_ptr<DevConfig> Dev;
    std::unique_ptr<CoreConfig> Core;
    std::unique_ptr<CameraConfig> Camera;
    std::unique_ptr<VisualConfig> Visual;
    std::unique_ptr<UrlsConfig> Urls;
    std::unique_ptr<SoundsConfig> Sounds;
    std::unique_ptr<VibrationsConfig> Vibrations;
    std::unique_ptr<CurvesConfig> Curves;

    // Calls f(slot) for each record slot (a std::unique_ptr<R>&), in file order.
    template <class F> void ForEachSlot(F&& f) {
        f(Dev);
        f(Core);
        f(Camera);
        f(Visual);
        f(Urls);
        f(Sounds);
        f(Vibrations);
        f(Curves);
    }
};

} // namespace wf
