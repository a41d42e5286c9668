// The four time bases that waits and interpolations count in.
#pragma once

#include <cstdint>

namespace wf {

enum class TimeScaleType : int32_t {
    NORMAL = 0,         // the game's scaled frame time
    UNSCALED = 1,       // real frame time, independent of the time scale
    FIXED = 2,          // the physics step's scaled length
    FIXED_UNSCALED = 3, // the physics step's unscaled length
};

// The two physics-step bases: waits in them advance once per physics step, not per frame.
constexpr bool IsFixedTimeScale(TimeScaleType base) {
    return base == TimeScaleType::FIXED || base == TimeScaleType::FIXED_UNSCALED;
}

} // namespace wf
