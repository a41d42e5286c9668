// ESCarSpawn: car dispatch. Keeps each connected city's count of cars ready to leave in step with
// its grade and, on every physics step, sends a ready car along one of the city's roads, picked at
// random, once the city's random delay has run out. A sent car is an entity of the car world
// (MSimWorld), which moves it, pays its trips and brings it home.
//
// Holds no state of its own beyond the managers it observes; per city it keeps the counters and
// the delay timer on CCity, and every subscription belongs to the city's registration. Each city
// it hears is registered with the car world, so the car records can name their cities by id.
#pragma once

#include "framework/ecs/OnEntitySystem.h"

namespace wf {

class CCity;
class MMeta;
class MSimWorld;

class ESCarSpawn final : public OnEntitySystem {
public:
    // Seconds a city that has just reached grade 1 waits before its first car leaves.
    static constexpr float FirstCarDelay = 1.0f;
    // Cars ride this far in front of the road (towards the camera).
    static constexpr float CarLift = 0.25f;

    // Sends one car of the city along one of its roads, each road equally likely, and counts it out.
    // False, sending nothing, for a city without roads, before the car world exists, or when the
    // road picked is not laid out yet.
    bool SendCar(CCity& city);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;
    void OnSystemFixedUpdate() override;

private:
    MMeta* _mMeta = nullptr;
    MSimWorld* _mSimWorld = nullptr;
};

} // namespace wf
