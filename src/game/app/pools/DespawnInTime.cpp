/*
 * Keeps at most one despawn timer pending: enabling replaces it and disabling drops it.
 */
#include "game/app/pools/DespawnInTime.h"

#include "framework/core/CorCol.h"
#include "game/app/pools/MPool.h"

namespace wf {

void DespawnInTime::OnEnabled() {
    _timerDisposable.Clear();
    _timerDisposable.Add(StartRoutine(CorCol::DelayAction(_despawnTime, [this] {
        if (MPool* pool = Managers::Resolve<MPool>()) {
            pool->Despawn(Object());
        } else {
            Log::Warning("[DespawnInTime]: MPool is not registered; " + Object().Name() + " stays out.",
                         Object().Name());
        }
    })));
}

void DespawnInTime::OnDisabled() {
    // The delayed action captures this, so it must not stay pending once the object is off.
    _timerDisposable.Clear();
}

} // namespace wf
