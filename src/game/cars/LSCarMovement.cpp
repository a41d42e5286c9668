#include "game/cars/LSCarMovement.h"

#include "platform/soa/SoaSystemGroup.h"

namespace wf {

void LSCarMovement::Init(SoaSystemGroup& /*systems*/) {
    _initialized = false;
}

void LSCarMovement::Run(SoaSystemGroup& /*systems*/) {}

void LSCarMovement::EnrollIncome(const glm::vec3& /*position*/, double /*income*/) {}

} // namespace wf
