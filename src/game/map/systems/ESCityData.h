// ESCityData: keeps each city's grade and road connections in its record of the continent save
// data. A registering city takes its saved grade and queues its saved roads for road building;
// afterwards every grade change and every new road is written back, and the first positive grade
// of each registration counts the city as connected (the continent reset waits for all of them).
//
// Holds no state of its own beyond the managers it observes and a table of the cities by id (weak
// references, checked on use); every subscription belongs to the city's registration.
#pragma once

#include "framework/ecs/OnEntitySystem.h"
#include "platform/scene/LifeFlag.h"

#include <vector>

namespace wf {

class CCity;
class MData;
class MMeta;
struct CitySaveData;

class ESCityData final : public OnEntitySystem {
public:
    // Queues a road from the city to every existing city its record names, in the record's order;
    // ids that match no city, the city's own id and repeats of an id are skipped.
    void LoadCityConnections(CCity& city);
    // Rewrites the city's saved connections from its roads: the other end of each, in road order.
    void SaveCityConnections(CCity& city);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;

private:
    // The city's record, or null (logged) when the record has no such city.
    CitySaveData* Record(const CCity& city);

    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    std::vector<WeakRef<CCity>> _citiesById; // kept between registrations; see LoadCityConnections
};

} // namespace wf
