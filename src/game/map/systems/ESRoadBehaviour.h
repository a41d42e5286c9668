// ESRoadBehaviour: gives every road that registers its geometry beside its twin and its trip
// income, grows it in as a narrowing line, then hands its look to the instanced renderer, and
// returns the road to the road pool when its Delete signal fires.
//
// Owns the running appearance animation of each road (ended when the road leaves or is laid out
// again); the roads, their cities and the managers are observed. The instanced renderer is reached
// through the IRoadView it provides, resolved at each use: without it a finished road keeps its
// line as its look.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/map/systems/IRoadView.h"
#include "platform/math/AnimationCurve.h"
#include "platform/reactive/Subscription.h"

#include <map>
#include <optional>

namespace wf {

class CRoad;
class MMeta;
class MPool;

// The designers' values of the road look.
struct ESRoadBehaviourSettings {
    float RoadOffset = 0.3f;                   // how far each road end stops short of the city centre
    float AppearDuration = 1.25f;              // seconds the line takes to grow from start to end
    std::optional<AnimationCurve> AppearCurve; // the FastIn preset when left empty
};

class ESRoadBehaviour final : public OnEntitySystem {
public:
    static constexpr float QuadOverhang = 0.1f; // the instanced quad reaches this far past each end

    ESRoadBehaviour() = default;
    explicit ESRoadBehaviour(ESRoadBehaviourSettings settings) : _settings(std::move(settings)) {}

    // Sets the road's ends beside the line between its cities, its trip income, and starts the
    // appearance animation. Nothing for a road without both cities.
    void LayOutRoad(CRoad& road);
    // Places the road's quad along the finished road; an instanced road then drops its line.
    void ReplaceWithLCView(CRoad& road);
    // Whether the road's look is handed to the instanced renderer once it has appeared.
    bool IsInstanced(const CRoad& road) const;

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnSystemDisable() override;
    void OnEntityRegistered(Entity& entity) override;
    void OnEntityUnregistered(Entity& entity) override;

private:
    // The instanced renderer, when the road is drawn by it; null otherwise.
    IRoadView* InstancedView(const CRoad& road) const;

    ESRoadBehaviourSettings _settings;
    MPool* _mPool = nullptr;
    MMeta* _mMeta = nullptr;
    std::map<CRoad*, Subscription> _appearing;
    Needs<IRoadView> _roadView{*this, LogLevel::Info, "finished roads keep their line as their look"};
};

} // namespace wf
