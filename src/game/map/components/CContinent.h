// The root of the continent map: its id (which names the save record), where a new record
// starts, and how many countries, areas and cities it has (the sizes of the record's arrays).
#pragma once

#include "framework/ecs/EntityComponent.h"

namespace wf {

class CContinent final : public EntityComponent<CContinent> {
public:
    int UniqueID = -1;       // the save record's key is built from it
    int StartCountryId = 0;  // open in a new record
    int StartAreaId = 0;     // open in a new record, and the first LastUnlockedArea
    int CountriesCount = -1; // size of CountriesData
    int AreasCount = -1;     // size of AreasData
    int CitiesCount = -1;    // size of CitiesData; all of them connected makes the continent resettable
};

} // namespace wf
