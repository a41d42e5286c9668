/*
 * Copies the continent's record and the camera's bounds into one JSON object, its keys in the
 * order they are assigned. MapReady gates the rest: the record is not touched until the data
 * manager exists and reports its continent loaded. Without a camera manager the CameraView key is
 * absent, not null.
 */
#include "app/web/GameStateJson.h"

#include "framework/core/Manager.h"
#include "game/camera/MCamera.h"
#include "game/data/MData.h"
#include "platform/loop/Time.h"

#include <nlohmann/json.hpp>

namespace wf {

std::string GameStateJson() {
    nlohmann::ordered_json state;
    const MData* data = Managers::Resolve<MData>();
    state["MapReady"] = data && data->ContinentLoaded();
    if (!state["MapReady"].get<bool>()) {
        return state.dump();
    }
    const ContinentSaveData& record = data->CCData;
    state["PlayTime"] = Time::UnscaledTimeSinceStart();
    state["Money"] = record.Money;
    state["Exp"] = record.CurrentLevelProgress;
    state["Level"] = record.Level;
    state["Keys"] = data->Keys.Value();
    nlohmann::ordered_json cities = nlohmann::ordered_json::array();
    for (size_t id = 0; id < record.CitiesData.size(); ++id) {
        const CitySaveData& city = record.CitiesData[id];
        // Id is the city's index in CitiesData, so the array keeps the record's order.
        cities.push_back({{"Id", id}, {"Grade", city.Grade}, {"Connections", city.ConnectedCities}});
    }
    state["Cities"] = std::move(cities);
    if (const MCamera* camera = Managers::Resolve<MCamera>()) {
        // What the map camera shows (world units: min x, min y, max x, max y): a zoom narrows it.
        const glm::vec2 low = camera->CamMinCullingBound(), high = camera->CamMaxCullingBound();
        state["CameraView"] = {low.x, low.y, high.x, high.y};
    }
    return state.dump();
}

} // namespace wf
