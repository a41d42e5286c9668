/*
 * Adds each update's delta time to the effect's elapsed time.
 */
#include "platform/pool/ParticleEffect.h"

#include "platform/loop/Time.h"

namespace wf {

void ParticleEffect::OnUpdate() {
    _elapsed += Time::DeltaTime();
}

} // namespace wf
