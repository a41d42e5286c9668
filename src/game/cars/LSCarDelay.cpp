#include "game/cars/LSCarDelay.h"

#include "game/cars/LCCarDelay.h"
#include "platform/soa/SoaSystemGroup.h"

namespace wf {

void LSCarDelay::Run(SoaSystemGroup& /*systems*/) {
    // Built by the car-world change that brings the movement; see LSCarMovement.
}

} // namespace wf
