/*
 * Stores a clamped fade factor and overwrites, rather than multiplies, the tint alpha of the
 * graphics it finds.
 */
#include "platform/ui/TransitionEffect.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace wf {

void TransitionEffect::SetEffectFactor(float factor) {
    _factor = std::clamp(factor, 0.0f, 1.0f);
    for (Graphic* g : Object().GetBehavioursInChildren<Graphic>(true)) {
        g->Tint.a = _factor;
    }
}

} // namespace wf
