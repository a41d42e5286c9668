// LSRoadView: draws every laid-out road as a quad in one instanced batch.
//
// Provides IRoadView while it runs, so the road lifecycle system hands it one LCRoadView record
// per road: made not drawn when the road registers, placed and drawn when the road has grown in
// and dropped its line, deleted when the road leaves. Each frame, once MCamera is there, it draws
// every placed road; before that it draws nothing. Every road is drawn: the batch starts with room
// for MaxRoadsCount and grows past it when there are more, and the renderer splits it into calls
// of at most 1023.
//
// Roads are not culled: a long road crosses the view with both ends outside it, so a test of one
// point would hide it, and a test of its extent would cost more than drawing the few off-screen
// quads.
#pragma once

#include "game/cars/InstancedRecordView.h"
#include "game/cars/LCRoadView.h"
#include "game/map/systems/IRoadView.h"

#include <cstddef>
#include <glm/vec4.hpp>
#include <string>

namespace wf {

// The designers' values of the road look.
struct LSRoadViewSettings {
    std::string RoadSprite = "road"; // the art's road sprite, stretched along each road
    glm::vec4 RoadColor{1.0f};
    std::size_t MaxRoadsCount = 1023; // room made at start; more roads grow it
};

class LSRoadView final : public InstancedRecordView<LCRoadView, IRoadView> {
public:
    explicit LSRoadView(LSRoadViewSettings settings = {}) : _settings(std::move(settings)) {}

    void Init(SoaSystemGroup& systems) override;
    void Run(SoaSystemGroup& systems) override;

    // IRoadView.
    void CreateView(CRoad& road) override;
    // Also makes the record of a road that registered before this renderer was there, so a road
    // that drops its line is always drawn.
    void UpdateView(CRoad& road) override;
    void DeleteView(CRoad& road) override;

private:
    LSRoadViewSettings _settings;
};

} // namespace wf
