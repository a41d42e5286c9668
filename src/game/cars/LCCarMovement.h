// LCCarMovement: where a car is on its round trip, what each arrival pays and whose car it is.
//
// A plain record of the car world, read and written by the movement pass every frame; kept small
// and free of owning members so the pass streams through dense memory. The cities are named by
// their UniqueID and resolved through MSimWorld::FindCity when a trip pays, so a record never
// holds a pointer to a scene object.
#pragma once

#include <glm/vec3.hpp>

namespace wf {

struct LCCarMovement {
    glm::vec3 Position{0.0f};  // written by every movement step
    glm::vec3 StartPos{0.0f};  // start of the current leg
    glm::vec3 FinishPos{0.0f}; // end of the current leg
    float TravelTime = 1.0f;   // seconds one leg takes (the same both ways)
    float CurrentTravelTime = 0.0f;
    double TripIncome = 0.0;    // what each arrival pays before upgrades
    bool BackTrip = false;      // on the way home
    float BackTripDelay = 1.0f; // seconds waited at the destination before returning
    glm::vec3 BackTripStartPos{0.0f};
    glm::vec3 BackTripFinishPos{0.0f};
    int ParentCity = -1; // UniqueID of the city that sent the car
    int TripCity = -1;   // UniqueID of the destination
};

} // namespace wf
