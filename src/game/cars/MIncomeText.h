// MIncomeText: the manager of the floating income labels: spawns a pooled label where a trip paid,
// up to a limit of labels alive at once, and counts them; LSIncomeText animates and returns them.
#pragma once

#include "framework/core/Manager.h"

#include <glm/vec3.hpp>

namespace wf {

class MIncomeText final : public Manager<MIncomeText> {
public:
    // Labels alive now.
    int CurrentSpawnedTextCount = 0;

    // The most labels alive at once.
    int MaxSpawnedTextCount() const { return _maxSpawnedTextCount; }
    // A label rising from `position` when fewer than the maximum are alive; otherwise nothing (the
    // income is paid all the same). The amount is not shown: the label is a fixed sprite.
    void SpawnIncomeText(const glm::vec3& position, double amount);

private:
    int _maxSpawnedTextCount = 0;
};

} // namespace wf
