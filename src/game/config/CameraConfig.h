// The camera's record. It has no values yet, but the file must be there (MConfig checks for it),
// so camera tuning has a home when it moves out of the scene. content/config/CameraConfig.json.
#pragma once

namespace wf {

struct CameraConfig {
    static constexpr const char* FileName = "CameraConfig.json";

    template <class F> void Fields(F&) {}
};

} // namespace wf
