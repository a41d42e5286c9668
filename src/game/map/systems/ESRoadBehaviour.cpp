#include "game/map/systems/ESRoadBehaviour.h"

#include "framework/core/CorCol.h"
#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/app/pools/MPool.h"
#include "game/camera/MCamera.h"
#include "game/config/Curves.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CRoad.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wf {

void ESRoadBehaviour::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CRoad>();
}

AsyncTask<> ESRoadBehaviour::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "roads are not laid out", _mPool, _mMeta);
}

void ESRoadBehaviour::OnSystemDisable() {
    _appearing.clear();
}

// Null means either that the road does not ask for instancing or that no renderer is there now, so
// callers need only one fallback for both cases.
IRoadView* ESRoadBehaviour::InstancedView(const CRoad& road) const {
    return road.DrawViaMeshInstancing ? _roadView.Get() : nullptr;
}

bool ESRoadBehaviour::IsInstanced(const CRoad& road) const {
    return InstancedView(road) != nullptr;
}

void ESRoadBehaviour::OnEntityRegistered(Entity& entity) {
    CRoad* road = entity.EComponent<CRoad>();
    if (!road) {
        return;
    }
    // The view record is made before the subscription below, because a layout can end in
    // UpdateView, which fills that record.
    if (IRoadView* roadView = InstancedView(*road)) {
        roadView->CreateView(*road);
    }
    AddToEntityDisposable(
        entity, road->ConnectedCities.Subscribe([this, road](const CRoad::CityPair&) { LayOutRoad(*road); }));
    AddToEntityDisposable(entity, road->Delete.Subscribe([this, road] {
        // The animation ends before the road goes back to the pool, so no later step of it can
        // move the line of a despawned road.
        _appearing.erase(road);
        if (_mPool && _mPool->RoadsPool()) {
            _mPool->Despawn(*road, *_mPool->RoadsPool());
        }
    }));
}

void ESRoadBehaviour::OnEntityUnregistered(Entity& entity) {
    CRoad* road = entity.EComponent<CRoad>();
    if (!road) {
        return;
    }
    _appearing.erase(road); // a road back in the pool mid-animation stops animating
    if (IRoadView* roadView = InstancedView(*road)) {
        roadView->DeleteView(*road);
    }
}

void ESRoadBehaviour::LayOutRoad(CRoad& road) {
    const auto [c1, c2] = road.ConnectedCities.Value();
    if (!c1 || !c2) {
        return; // a pooled road before road building gave it its cities
    }
    LineRenderer* line = road.RoadLine;

    glm::vec3 p1 = c1->Object().GetTransform().Position();
    glm::vec3 p2 = c2->Object().GetTransform().Position();
    p1.z = 0.0f;
    p2.z = 0.0f;
    const glm::vec2 delta = glm::vec2(p2) - glm::vec2(p1);
    const float length = glm::length(delta);
    const glm::vec3 d = length > 0.0f ? glm::vec3(delta / length, 0.0f) : glm::vec3(0.0f);
    // To the right of the direction of travel: the twin, heading the other way, lies on the other side.
    const glm::vec3 o = glm::vec3(d.y, -d.x, 0.0f) * road.RoadsOffset;
    road.EndPositions = {p1 + o + d * _settings.RoadOffset, p2 + o - d * _settings.RoadOffset};
    road.TripIncome = _mMeta ? _mMeta->CalculateTripMoney(*c1, *c2) : 0.0;
    road.LaidOut = true;

    if (!line) {
        ReplaceWithLCView(road);
        return;
    }
    const glm::vec3 start = road.StartPos();
    const glm::vec3 finish = road.FinishPos();
    // Far from the screen the road is not seen growing: it lies finished at once (a large map's
    // saved roads would otherwise each run their growth for the first seconds of a launch).
    if (const MCamera* camera = Managers::Resolve<MCamera>();
        camera && !camera->MayShowSoon(ViewRect{glm::min(glm::vec2(start), glm::vec2(finish)),
                                                glm::max(glm::vec2(start), glm::vec2(finish))})) {
        _appearing.erase(&road); // a growth begun for the road's earlier cities ends here
        const glm::vec3 points[2] = {start, finish};
        line->SetPositions(points);
        line->SetWidth(road.StaticRoadWidth);
        line->SetEnabled(true);
        ReplaceWithLCView(road);
        return;
    }
    line->SetEnabled(true);
    const float fromWidth = road.OnSpawnRoadWidth;
    const float toWidth = road.StaticRoadWidth;
    const glm::vec3 first[2] = {start, start};
    line->SetPositions(first);
    line->SetWidth(fromWidth);
    CRoad* r = &road;
    const AnimationCurve curve = _settings.AppearCurve.value_or(
        Curves::FastIn().value_or(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)));
    _appearing[r] = StartRoutine(CorCol::LerpValue01(
        _settings.AppearDuration, curve,
        [line, start, finish, fromWidth, toWidth](float t) {
            const glm::vec3 points[2] = {start, start + (finish - start) * std::clamp(t, 0.0f, 1.0f)};
            line->SetPositions(points);
            line->SetWidth(fromWidth + (toWidth - fromWidth) * t);
        },
        [this, r, line, start, finish, toWidth] {
            const glm::vec3 points[2] = {start, finish};
            line->SetPositions(points);
            line->SetWidth(toWidth);
            ReplaceWithLCView(*r);
        }));
}

void ESRoadBehaviour::ReplaceWithLCView(CRoad& road) {
    // The quad is placed whatever draws the road: the instanced renderer reads it when it takes over.
    if (Transform* square = road.SquareT) {
        const glm::vec3 along = road.FinishPos() - road.StartPos();
        const float length = glm::length(glm::vec2(along));
        const glm::vec3 d = length > 0.0f ? along / length : glm::vec3(1.0f, 0.0f, 0.0f);
        // A road from x = 0.3 to x = 3.7 gets a quad from 0.2 to 3.8, so its centre is 2.0 and its
        // x scale 3.6.
        const glm::vec3 s = road.StartPos() - d * QuadOverhang;
        const glm::vec3 e = road.FinishPos() + d * QuadOverhang;
        const glm::vec3 mid = (s + e) * 0.5f;
        square->SetPosition({mid.x, mid.y, square->Position().z}); // keeps its drawing depth
        square->SetLocalScale({glm::distance(s, e), road.StaticRoadWidth, 1.0f});
        square->SetLocalRotation(glm::angleAxis(std::atan2(d.y, d.x), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    IRoadView* roadView = InstancedView(road);
    if (!roadView) {
        return; // the finished line stays the road's look
    }
    if (road.RoadLine) {
        road.RoadLine->SetEnabled(false);
    }
    roadView->UpdateView(road);
}

} // namespace wf
