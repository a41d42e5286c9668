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
    // Sets the seconds one leg takes (the same both ways) with its reciprocal, so the passes read a
    // car's progress with a multiply: the division was the head of every car's latency chain.
    void SetTravelTime(float seconds) {
        _travelTime = seconds;
        _inverseTravelTime = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    }
    float TravelTime() const { return _travelTime; }
    // How far through its leg the car is, unclamped; a leg of no length is over at once.
    float Progress() const {
        return _inverseTravelTime > 0.0f ? CurrentTravelTime * _inverseTravelTime : 1.0f;
    }

    glm::vec3 Position{0.0f};  // written by every movement step
    glm::vec3 StartPos{0.0f};  // start of the current leg
    glm::vec3 FinishPos{0.0f}; // end of the current leg
    float CurrentTravelTime = 0.0f;

private:
    // Next to the progress clock, in the gap before the income, so the record keeps its size and
    // the view pass finds the clock and the reciprocal in the line it reads the position from.
    float _travelTime = 1.0f;
    float _inverseTravelTime = 1.0f;

public:
    double TripIncome = 0.0;    // what each arrival pays before upgrades
    bool BackTrip = false;      // on the way home
    float BackTripDelay = 1.0f; // seconds waited at the destination before returning
    glm::vec3 BackTripStartPos{0.0f};
    glm::vec3 BackTripFinishPos{0.0f};
    int ParentCity = -1; // UniqueID of the city that sent the car
    int TripCity = -1;   // UniqueID of the destination
};

} // namespace wf
