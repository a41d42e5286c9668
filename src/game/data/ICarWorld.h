// The car world's side of a continent reset: the cars of the old run must go with their roads.
//
// Provided by the car world once it is built; without it there are no cars to delete.
#pragma once

#include "platform/soa/SoaEntity.h"

namespace wf {

class ICarWorld {
public:
    virtual ~ICarWorld() = default;
    // Deletes one car entity (and its look) from the car world.
    virtual void DeleteCarEntity(SoaEntity car) = 0;
};

} // namespace wf
