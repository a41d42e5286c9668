/*
 * Losing focus and pausing each raise PointersLost, so it can come twice; returning raises
 * nothing.
 */
#include "framework/modules/input/InputSurface.h"

namespace wf {

void InputSurface::OnApplicationFocus(bool focused) {
    if (!focused) {
        PointersLost.Execute();
    }
}

void InputSurface::OnApplicationPause(bool paused) {
    if (paused) {
        PointersLost.Execute();
    }
}

} // namespace wf
