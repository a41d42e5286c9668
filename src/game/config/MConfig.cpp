/*
 * Points the manager at the records of a ConfigSet and lets it register only when the required
 * ones are there. SetRecords has to run before initialisation, which looks at nothing but the
 * pointers it stored.
 */
#include "game/config/MConfig.h"

namespace wf {

void MConfig::SetRecords(const ConfigSet& set) {
    _devConfig = set.Dev.get();
    _coreConfig = set.Core.get();
    _cameraConfig = set.Camera.get();
    _visualConfig = set.Visual.get();
    _urlsConfig = set.Urls.get();
    _curvesConfig = set.Curves.get();
}

AsyncTask<> MConfig::ManagerInitialization() {
    // Every check runs, so one start-up shows every missing record.
    bool failed = false;
    auto require = [&](const void* record, const char* message) {
        if (!record) {
            LogError(message);
            failed = true;
        }
    };
    // The curves record is not among the checks, so a run without it still registers.
    require(_devConfig, "DevConfig is not stated");
    require(_coreConfig, "CoreConfig is not stated");
    require(_cameraConfig, "CameraConfig is not stated");
    require(_visualConfig, "SpriteSetsConfig is not stated");
    require(_urlsConfig, "UrlsConfig is not stated");
    if (failed) {
        LogError("Couldn't initialize due to errors");
        AbortRegistration();
    }
    co_return;
}

} // namespace wf
