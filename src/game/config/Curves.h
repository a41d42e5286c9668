// The named easing curves (EaseInOut, SlowIn, FastIn), served from the loaded curves record.
//
// Owns a process-wide copy of the presets, taken from ConfigAssets on the first request that finds
// a curves record; until then every request looks again (and logs that none was found).
#pragma once

#include "game/config/ConfigEnums.h"
#include "platform/math/AnimationCurve.h"

#include <optional>

namespace wf {

class Curves {
public:
    static std::optional<AnimationCurve> EaseInOut() { return GetPreset(CurveType::EaseInOut); }
    static std::optional<AnimationCurve> FastIn() { return GetPreset(CurveType::FastIn); }
    // The preset, or nothing (logged) when no curves record is loaded or it lacks this type.
    static std::optional<AnimationCurve> GetPreset(CurveType type);

    // Forgets the copied presets, so the next request reads the installed record again.
    static void Reset();
};

} // namespace wf
