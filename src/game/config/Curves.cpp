/*
 * Serves curves from an optional map, where no value means not copied yet. A failed request leaves
 * it unset, while a record with no presets is still copied once and every lookup then fails.
 */
#include "game/config/Curves.h"

#include "game/config/ConfigAssets.h"
#include "platform/core/Log.h"

#include <map>

namespace wf {
namespace {
std::optional<std::map<CurveType, AnimationCurve>>& Presets() {
    static std::optional<std::map<CurveType, AnimationCurve>> presets;
    return presets;
}
} // namespace

std::optional<AnimationCurve> Curves::GetPreset(CurveType type) {
    auto& presets = Presets();
    if (!presets) {
        const ConfigSet* loaded = ConfigAssets::Loaded();
        if (!loaded || !loaded->Curves) {
            Log::Error("[Curves]: Couldn't initialize values! No instance of CurvesConfig found in project.");
            return std::nullopt;
        }
        presets = loaded->Curves->CurvePresets; // a copy: later edits of the record do not leak in
    }
    auto it = presets->find(type);
    if (it == presets->end()) {
        Log::Error("[Curves]: Preset " + EnumName(type) + " is not stated in config.");
        return std::nullopt;
    }
    return it->second;
}

// Needed after a new ConfigAssets::Install, which does not refresh a copy already made; curves
// handed out earlier keep their values.
void Curves::Reset() {
    Presets().reset();
}

} // namespace wf
