// LSCityView: draws the white circles of the cities in one instanced batch, culled by the camera.
//
// Provides ICityView while it runs, so the city view system hands it one LCCityView record per
// city (CreateView / UpdateView / DeleteView) and switches the cities' own circle renderers off.
// Each frame, once MCamera is there, it draws every city that asked for instanced drawing and lies
// inside the camera's culling rectangle (edges included); before that it draws nothing and touches
// no record. Every visible city is drawn: the batch starts with room for MaxCitiesCount and grows
// past it when a frame needs more, and the renderer splits it into calls of at most 1023.
#pragma once

#include "game/cars/InstancedRecordView.h"
#include "game/cars/LCCityView.h"
#include "game/map/systems/ICityView.h"

#include <cstddef>
#include <glm/vec4.hpp>
#include <string>

namespace wf {

// The designers' values of the circle look.
struct LSCityViewSettings {
    std::string CircleSprite = "white_circle";
    glm::vec4 CircleColor{1.0f};
    std::size_t MaxCitiesCount = 256; // room made at start; more visible cities grow it
};

class LSCityView final : public InstancedRecordView<LCCityView, ICityView> {
public:
    explicit LSCityView(LSCityViewSettings settings = {}) : _settings(std::move(settings)) {}

    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;

    // ICityView.
    void CreateView(CCity& city) override;
    void UpdateView(CCity& city) override;
    void DeleteView(CCity& city) override;

private:
    LSCityViewSettings _settings;
};

} // namespace wf
