// A reveal effect on a UI overlay: a factor from 0 (the overlay invisible) to 1 (fully shown)
// that window transitions drive. The look is a plain fade: the factor becomes the alpha of the
// tint of every graphic at and below the effect's object.
#pragma once

#include "platform/scene/Behaviour.h"

namespace wf {

class TransitionEffect : public Behaviour {
public:
    float EffectFactor() const { return _factor; }
    // Clamped to 0..1 and applied at once.
    void SetEffectFactor(float factor);

protected:
    void OnCreated() override { SetEffectFactor(_factor); }

private:
    float _factor = 0.0f;
};

} // namespace wf
