// LSCarMovement: moves every car that is not waiting along its leg, pays each arrival
// (EnrollIncome) and brings cars home.
//
// Inert until MMeta (and, for the labels, MIncomeText) can be resolved; resolves them itself so
// the car world never waits on a manager that waits on it.
#pragma once

#include "platform/soa/SoaSystem.h"

#include <glm/vec3.hpp>

namespace wf {

class LSCarMovement final : public ISoaSystem {
public:
    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;

    // Pays one arrival: the income and the same experience, and a label at `position` while the
    // labels are below their limit.
    void EnrollIncome(const glm::vec3& position, double income);

private:
    bool _initialized = false;
};

} // namespace wf
