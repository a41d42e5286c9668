#include "game/cars/MIncomeText.h"

namespace wf {

void MIncomeText::SpawnIncomeText(const glm::vec3& /*position*/, double /*amount*/) {}

} // namespace wf
