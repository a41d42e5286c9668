// Returns its object to the main pool a fixed time after the object is switched on.
//
// Owns its timer (in _timerDisposable). Switching the object off cancels a pending timer, so an
// instance despawned early and spawned again is never taken back by the old timer.
#pragma once

#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class DespawnInTime : public Behaviour {
public:
    // Seconds of scaled time from switching on to despawning; takes effect at the next switch-on.
    void SetDespawnTime(float seconds) { _despawnTime = seconds; }
    float DespawnTime() const { return _despawnTime; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float _despawnTime = 1.0f;
    SubscriptionBag _timerDisposable;
};

} // namespace wf
