/*
 * Starts a countdown whenever the object is enabled and passes the object to MPool::Despawn when
 * it ends; disabling clears the countdown. The effect and the pool are looked up only if they were
 * not set beforehand.
 */
#include "game/app/pools/PoolParticleReturner.h"

#include "framework/core/CorCol.h"
#include "game/app/pools/MPool.h"
#include "platform/pool/ParticleEffect.h"

namespace wf {

float PoolParticleReturner::ReturnDelay() const {
    // Without an effect the fixed time applies even when not overridden, 0 by default.
    if (_overrideReturnTime || !_particleSystem) {
        return _returnTime;
    }
    return _particleSystem->TotalTime();
}

void PoolParticleReturner::OnCreated() {
    if (!_particleSystem) {
        _particleSystem = Object().GetBehaviour<ParticleEffect>();
    }
}

void PoolParticleReturner::OnStart() {
    if (!_mPool) {
        [](PoolParticleReturner* self) -> AsyncTask<> {
            MPool* pool = co_await Managers::ResolveAsync<MPool>();
            // Checked again because SetPool may have run during the wait.
            if (!self->_mPool) {
                self->_mPool = pool;
            }
        }(this)
                                              .Forget();
    }
}

void PoolParticleReturner::OnEnabled() {
    _returnRoutine.Clear();
    _returnRoutine.Add(StartRoutine(CorCol::DelayAction(ReturnDelay(), [this] {
        // The asynchronous lookup from OnStart may still be pending, hence the direct one.
        MPool* pool = _mPool ? _mPool : Managers::Resolve<MPool>();
        if (pool) {
            pool->Despawn(*this);
        } else {
            Log::Warning("[PoolParticleReturner]: MPool is not registered; " + Object().Name() +
                             " stays out.",
                         Object().Name());
        }
    })));
}

void PoolParticleReturner::OnDisabled() {
    _returnRoutine.Clear();
}

} // namespace wf
