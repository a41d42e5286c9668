// Returns a pooled particle effect to the main pool once it has finished: after the effect's
// duration plus its particles' longest start lifetime, or after a fixed time when overridden.
//
// Observes the effect on the same object and MPool (resolved when the object first starts). The
// return is a routine on this object, so switching the object off first cancels it.
#pragma once

#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class MPool;
class ParticleEffect;

class PoolParticleReturner : public Behaviour {
public:
    // A fixed return time instead of the effect's own (scene set-up).
    void SetOverrideReturnTime(bool overrideTime, float returnTime) {
        _overrideReturnTime = overrideTime;
        _returnTime = returnTime;
    }
    void SetParticleSystem(ParticleEffect* effect) { _particleSystem = effect; }
    void SetPool(MPool* pool) { _mPool = pool; }

    // Seconds from switching on to returning.
    float ReturnDelay() const;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    ParticleEffect* _particleSystem = nullptr;
    bool _overrideReturnTime = false;
    float _returnTime = 0.0f;
    MPool* _mPool = nullptr;
    SubscriptionBag _returnRoutine;
};

} // namespace wf
