// LSCarMovement: moves every car that is not waiting along its leg, pays each arrival
// (EnrollIncome), turns the car round at its destination and brings it home, where its city counts
// it back and the car is deleted.
//
// Inert until MMeta can be resolved; resolves it itself, in Run, so the car world never waits on a
// manager that waits on it. The income labels are optional: MIncomeText is looked up when a trip
// pays, and without it trips pay all the same. Keeps only the two manager pointers and its filter;
// a pass allocates nothing.
#pragma once

#include "game/cars/LCCarDelay.h"
#include "game/cars/LCCarMovement.h"
#include "platform/soa/ISoaSystem.h"
#include "platform/soa/SoaWorld.h"

#include <glm/vec3.hpp>
#include <optional>

namespace wf {

class MIncomeText;
class MMeta;
class MSimWorld;

class LSCarMovement final : public ISoaSystem {
public:
    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;

    // Pays one arrival: the income and the same experience, each with its own upgrade, and a label
    // at `position` while the labels are below their limit. Throws std::logic_error before MMeta
    // has been found (before the first Run that found it).
    void EnrollIncome(const glm::vec3& position, double income);

private:
    // The end of a leg: pays there and turns the car round, or, at home, checks it in and deletes it.
    void Arrive(SoaWorld& world, const MSimWorld& simWorld, SoaEntity car, LCCarMovement& movement);
    // Where an arrival at the city pays: the city's position, or the car's when the city is gone.
    static glm::vec3 PayPoint(const MSimWorld& simWorld, int cityId, const glm::vec3& carPosition);

    bool _initialized = false;
    MMeta* _mMeta = nullptr;
    MIncomeText* _mIncomeText = nullptr;
    std::optional<SoaFilter<SoaInclude<LCCarMovement>, SoaExclude<LCCarDelay>>> _moving;
};

} // namespace wf
