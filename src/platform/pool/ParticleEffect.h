// A particle effect reduced to its timing: how long it emits and how long its particles live.
//
// Pools use it to know when an effect instance can go back. It starts playing each time its
// object is switched on and counts scaled time while it runs.
#pragma once

#include "platform/scene/Behaviour.h"

namespace wf {

class ParticleEffect : public Behaviour {
public:
    float Duration = 1.0f;         // seconds of emission
    float StartLifetimeMax = 1.0f; // the longest a particle emitted at the end lives, seconds

    // Emission plus the last particle's life: when nothing of the effect is left on screen.
    float TotalTime() const { return Duration + StartLifetimeMax; }
    // Seconds since the effect last started playing.
    float Elapsed() const { return _elapsed; }
    bool IsPlaying() const { return IsActiveAndEnabled() && _elapsed < TotalTime(); }

protected:
    void OnEnabled() override { _elapsed = 0.0f; }
    void OnUpdate() override;

private:
    float _elapsed = 0.0f;
};

} // namespace wf
