/*
 * Turns hover and drag events on cities into queued road requests, and queued requests into pooled
 * roads; the two halves meet in each city's RoadsToBuild queue. Hovering picks the target, each
 * drag move traces a chain of cities, draws it and prices it, and lifting the finger traces it
 * again before charging and queueing. The chain is the first _hitSize slots of _hitResultsCities,
 * shared by tracing, drawing, pricing and building. TurnOffSelection finds the highlighted cities
 * through those same slots, so it has to run before a new trace overwrites them.
 */
#include "game/map/systems/ESRoadBuilding.h"

#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/app/pools/MPool.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CDraggable.h"
#include "game/map/components/CHoverable.h"
#include "game/map/components/CRoad.h"
#include "game/map/components/MapLayers.h"
#include "platform/input/EventSystem.h"
#include "platform/physics2d/components/Collider2DBehaviour.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace wf {

void ESRoadBuilding::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CCity, CDraggable, CHoverable>();
}

AsyncTask<> ESRoadBuilding::OnSystemEnable() {
    // The lines are children of this object and survive a disable, so enabling again reuses them
    // instead of adding a second set.
    if (_selectionLines.empty()) {
        // At least two, because TraceChain cuts the chain to one city fewer than there are lines:
        // with a single line every chain would be cut to nothing.
        const int count = std::max(2, _settings.SelectionLineCount);
        for (int i = 0; i < count; ++i) {
            SceneObject& o = Object().CreateChild(fmt::format("SelectionLine_{}", i));
            auto& line = o.AddBehaviour<LineRenderer>();
            line.SetUseWorldSpace(true);
            line.SetWidth(_settings.SelectionLineWidth);
            line.SetEnabled(false);
            _selectionLines.push_back(&line);
        }
    }
    // The manager pointers are null until this wait ends, which is why the handlers below test
    // them before use.
    co_await Managers::ResolveAllAsync(*this, "roads cannot be built", _mCamera, _mPool, _mConfig, _mData,
                                       _mMeta);
}

void ESRoadBuilding::OnEntityRegistered(Entity& entity) {
    CCity* city = entity.EComponent<CCity>();
    CHoverable* hover = entity.EComponent<CHoverable>();
    CDraggable* drag = entity.EComponent<CDraggable>();
    if (!city || !hover || !drag) {
        return;
    }
    // Requests queued before the city registered (its saved roads).
    const std::vector<CCity::RoadRequest> waiting = city->RoadsToBuild.Items();
    // A request with a null end spawns nothing, yet is dropped with the rest by the Clear below.
    for (const auto& [a, b] : waiting) {
        if (a && b) {
            SpawnRoad(*a, *b);
        }
    }
    // Emptied before the subscription starts, since that one handles later additions and would
    // leave these requests in the queue.
    city->RoadsToBuild.Clear();
    AddToEntityDisposable(
        entity, city->RoadsToBuild.ObserveAdd([this, city](const CCity::RoadRequest& request) {
            const CCity::RoadRequest pair = request; // the collection's copy goes with the removal
            if (pair.first && pair.second) {
                SpawnRoad(*pair.first, *pair.second);
            }
            // Removed whether or not a road came of it, so the queue holds no handled requests.
            city->RoadsToBuild.Remove(pair);
        }));
    // These handlers capture a plain city pointer, so they must end with the city's registration;
    // tying them to the entity does that.
    AddToEntityDisposable(entity, hover->OnMouseEnter.Subscribe([this, city] { BindSelectCity(*city); }));
    AddToEntityDisposable(entity, hover->OnMouseExit.Subscribe([this, city] { BindDeselectCity(*city); }));
    AddToEntityDisposable(entity, drag->OnDragStarted.Subscribe(
                                      [this, city](const PointerEventData& e) { BindBeginDrag(e, *city); }));
    AddToEntityDisposable(
        entity, drag->OnDragged.Subscribe([this, city](const PointerEventData& e) { BindDrag(e, *city); }));
    AddToEntityDisposable(entity, drag->OnDragEnded.Subscribe(
                                      [this, city](const PointerEventData& e) { BindEndDrag(e, *city); }));
}

// Also runs with no drag under way: origin is then null and the hovered city becomes the selected
// one. A drag can therefore start with its own origin selected, which BindDrag and BindEndDrag
// treat as having no target.
void ESRoadBuilding::BindSelectCity(CCity& city) {
    CCity* origin = _cityDraggedFrom.Get();
    if (&city == origin) {
        return;
    }
    if (origin && !CheckIfDisconnected(city, *origin)) {
        return; // already connected to the origin: never the target
    }
    if (IVibration* vibration = _vibration.Get()) {
        vibration->Play(VibrationsTypes::CitySnap);
    }
    _selectedCity = WeakRef<CCity>(&city);
}

// Leaving the origin keeps the target; leaving another city clears it without comparing the two.
// The exit from one city must therefore arrive before the entry into the next, or the new target
// is lost.
void ESRoadBuilding::BindDeselectCity(CCity& city) {
    if (&city != _cityDraggedFrom.Get() && _selectedCity) {
        _selectedCity = {};
    }
}

void ESRoadBuilding::BindBeginDrag(const PointerEventData&, CCity& city) {
    _cityDraggedFrom = WeakRef<CCity>(&city);
}

glm::vec3 ESRoadBuilding::PositionOf(const CCity& city) {
    return city.Object().GetTransform().Position();
}

// Keeps the order of the hits and skips colliders without a CCity, which take no slot: hits of
// city A, some other collider and city B fill slots 0 and 1 and return 2.
int ESRoadBuilding::CastCities(const std::vector<ColliderHit2D>& hits) {
    int count = 0;
    for (const ColliderHit2D& hit : hits) {
        if (count == MaxHits) {
            break;
        }
        CCity* city = hit.Collider ? hit.Collider->Object().GetBehaviour<CCity>() : nullptr;
        if (city) {
            _hitResultsCities[size_t(count++)] = WeakRef<CCity>(city);
        }
    }
    // Slots behind the chain are emptied because TurnOffSelection walks the whole array, not just
    // the first _hitSize entries.
    for (int i = count; i < MaxHits; ++i) {
        _hitResultsCities[size_t(i)] = {};
    }
    return count;
}

// An empty chain counts as alive.
bool ESRoadBuilding::HitCitiesAlive() const {
    for (int i = 0; i < _hitSize; ++i) {
        if (!_hitResultsCities[size_t(i)]) {
            return false;
        }
    }
    return true;
}

// Works in two passes: a thin line finds the last city on the way, then a circle swept from start
// to that city's centre also catches cities slightly beside the line. Ending the sweep at the last
// city keeps the stretch between it and the pointer from catching more. With fewer than two hits
// the first pass stands.
void ESRoadBuilding::TraceChain(glm::vec3 start, glm::vec3 target) {
    _hitSize = CastCities(Physics2D::LineCast(glm::vec2(start), glm::vec2(target), MapLayers::CitiesMask));
    // Tests the whole stretch to the target, so the line is also blocked when just its loose end
    // crosses a closed area.
    _roadIsBlocked =
        !Physics2D::LineCast(glm::vec2(start), glm::vec2(target), MapLayers::BlockingAreasMask).empty();
    if (_hitSize >= 2) {
        const glm::vec2 last(PositionOf(*_hitResultsCities[size_t(_hitSize - 1)].Get()));
        const glm::vec2 toLast = last - glm::vec2(start);
        const float distance = glm::length(toLast);
        // A last city centred exactly on the start gives no direction, and dividing by its
        // distance would produce invalid numbers.
        if (distance > 0.0f) {
            _hitSize = CastCities(Physics2D::CircleCast(glm::vec2(start), CityCatchRadius, toLast / distance,
                                                        distance, MapLayers::CitiesMask));
        }
    }
    const int lines = int(_selectionLines.size());
    // BindDrag draws the loose end with the line at index _hitSize, so that index must exist. With
    // the default 8 lines, 10 hits are cut to 7 cities and the end uses index 7; cities past the
    // cut are neither priced nor built.
    if (_hitSize >= lines) {
        LogError(fmt::format("! -> {}", _hitSize));
        _hitSize = lines - 1;
        for (int i = _hitSize; i < MaxHits; ++i) {
            _hitResultsCities[size_t(i)] = {};
        }
    }
}

// Needs _mMeta and a chain whose cities are all alive, as it dereferences both unchecked. For a
// chain A, B, C where A and B are already joined, the result is the price of B to C alone.
double ESRoadBuilding::ChainCost() const {
    double cost = 0.0;
    for (int i = 0; i + 1 < _hitSize; ++i) {
        const CCity& a = *_hitResultsCities[size_t(i)].Get();
        const CCity& b = *_hitResultsCities[size_t(i) + 1].Get();
        if (CheckIfDisconnected(a, b)) {
            cost += _mMeta->CalculateRoadCost(a, b);
        }
    }
    return cost;
}

void ESRoadBuilding::BindDrag(const PointerEventData& event, CCity& city) {
    if (!_cityDraggedFrom || !_mCamera || !_mCamera->MainCamera() || !_mMeta) {
        return;
    }
    if (ICityUpgradePopup* popup = _upgradePopup.Get()) {
        popup->HideWithAnimation();
    }
    // Must come before TraceChain, or cities that dropped off the line would stay highlighted.
    TurnOffSelection();
    if (const EventSystem* events = EventSystem::Current(); events && events->TouchCount() > 1) {
        HideCostPopup(); // a pinch, not a road: no price stays on the screen
        // The origin is kept, so the drag resumes if the extra finger is lifted before the drag
        // ends.
        _currentCost = 0.0;
        return;
    }
    const glm::vec3 end =
        _mCamera->MainCamera()->Camera().ScreenToWorldPoint(glm::vec3(event.Position, -MCamera::CameraZ));
    const glm::vec3 start = PositionOf(city);
    // Within this call nothing is destroyed (destruction waits for the frame's end): plain pointers.
    CCity* selected = _selectedCity.Get();
    const bool targeted = selected && selected != &city;
    const glm::vec3 target = targeted ? PositionOf(*selected) : end;

    TraceChain(start, target);
    if (_hitSize == 0) {
        // The origin is always hit first; without it (a disabled collider) there is no line to draw.
        return;
    }
    for (int i = 0; i + 1 < _hitSize; ++i) {
        SetSelectionPoint(*_selectionLines[size_t(i)], PositionOf(*_hitResultsCities[size_t(i)].Get()),
                          PositionOf(*_hitResultsCities[size_t(i) + 1].Get()), true, !_roadIsBlocked);
    }
    for (int i = 0; i < _hitSize; ++i) {
        if (SpriteRenderer* sprite = _hitResultsCities[size_t(i)]->SelectionSprite) {
            sprite->SetEnabled(true);
        }
    }
    LineRenderer& lastLine = *_selectionLines[size_t(_hitSize)];
    const glm::vec3 lastHit = PositionOf(*_hitResultsCities[size_t(_hitSize - 1)].Get());
    if (!targeted) {
        SetSelectionPoint(lastLine, lastHit, end, false, !_roadIsBlocked);
        // Off a target there is nothing to buy; hiding the popup here also lets the next target
        // open it afresh with its own price.
        _currentCost = 0.0;
        HideCostPopup();
        return;
    }
    // When the chain already ends at the target, this segment has zero length and
    // SetSelectionPoint hides it.
    SetSelectionPoint(lastLine, lastHit, PositionOf(*selected), true, !_roadIsBlocked);

    _currentCost = ChainCost();
    if (_currentCost <= 0.0) {
        return;
    }
    // An open popup keeps its place and price; it follows the money by itself.
    if (!_costPopupOpen && !_roadIsBlocked) {
        ShowCostPopup(PositionOf(*selected), _currentCost);
    }
}

void ESRoadBuilding::BindEndDrag(const PointerEventData&, CCity& city) {
    if (const EventSystem* events = EventSystem::Current(); events && events->TouchCount() > 1) {
        // The drag became a pinch: it builds nothing, and nothing of it stays.
        HideCostPopup();
        _cityDraggedFrom = {};
        _selectedCity = {};
        TurnOffSelection();
        return;
    }
    CCity* selected = _selectedCity.Get();
    // A line drawn over a city that is gone since (the continent rebuilt) is not built.
    const bool buildable = selected && selected != &city && CheckIfDisconnected(city, *selected) && _mData &&
                           _mMeta && HitCitiesAlive();
    if (buildable) {
        // The finger may have entered the target only as it was lifted, after the last move traced
        // a line to empty map: trace the chain to the target again, so the price is that of exactly
        // the pieces built now.
        TurnOffSelection();
        // Traced from centre to centre, independent of where the finger was lifted. This also
        // refreshes _roadIsBlocked, so the test below judges the new line.
        TraceChain(PositionOf(city), PositionOf(*selected));
        _currentCost = ChainCost();
    }
    // Money equal to the price is enough and leaves zero.
    if (buildable && !_roadIsBlocked && _currentCost <= _mData->CCData.Money) {
        // The roads, the money they cost and the tutorial step they complete reach the store in
        // one flush: a crash never keeps one without the others (a road stage marked done without
        // its road would leave the player with neither the road nor the hint to build one).
        const auto together = _mData->SaveTogether();
        _mData->CCData.Money -= _currentCost;
        int pieces = 0;
        for (int i = 0; i + 1 < _hitSize; ++i) {
            CCity& a = *_hitResultsCities[size_t(i)].Get();
            CCity& b = *_hitResultsCities[size_t(i) + 1].Get();
            // The same test as in ChainCost, so the pieces built are the ones charged for.
            if (!CheckIfDisconnected(a, b)) {
                continue;
            }
            // Each city gets its own outgoing request because SpawnRoad adds a road to its start
            // city's list alone. Both lists need an entry for CheckIfDisconnected to see the link
            // from either side.
            a.RoadsToBuild.Add({&a, &b});
            b.RoadsToBuild.Add({&b, &a});
            ++pieces;
            // A city's first road makes it grade 1.
            if (a.Grade.Value() <= 0) {
                a.Grade.SetValue(1);
            }
            if (b.Grade.Value() <= 0) {
                b.Grade.SetValue(1);
            }
        }
        // Two one-way roads per piece: a chain A, B, C with A and B already joined has one new
        // piece and counts 2.
        CountTutorialRoads(2 * pieces);
        _mData->SaveContinentData();
    }
    // Reached whether or not anything was built. The chain and _currentCost are not reset, so
    // HitCities and CurrentCost still describe the last line after the drag.
    HideCostPopup();
    _cityDraggedFrom = {};
    _selectedCity = {};
    TurnOffSelection();
}

// Relies on the caller having checked _mData. A count of zero does not complete the road step.
void ESRoadBuilding::CountTutorialRoads(int roads) {
    if (roads <= 0 || _mData->UpgradeTutorialCompleted.Value()) {
        return;
    }
    _mData->TutorialRoadsBuilt.SetValue(_mData->TutorialRoadsBuilt.Value() + roads);
    _mData->RoadTutorialCompleted.SetValue(true);
}

// Trims the start by LineOffset, and the end too when it is snapped to a city. With the default
// 0.575, centres at x = 0 and x = 3 give a line from 0.575 to 2.425, while a loose end reaches the
// pointer itself.
void ESRoadBuilding::SetSelectionPoint(LineRenderer& line, glm::vec3 start, glm::vec3 end, bool snapped,
                                       bool isNotBlocked) {
    const glm::vec2 delta = glm::vec2(end) - glm::vec2(start);
    const float distance = glm::length(delta);
    // With a positive LineOffset this also keeps a zero distance out of the division below.
    if (distance < _settings.LineOffset) {
        line.SetEnabled(false);
        return;
    }
    if (_mConfig) {
        const VisualConfig& visuals = _mConfig->Visuals();
        line.Colors =
            isNotBlocked ? visuals.RoadBuildingLineCanBuildGradient : visuals.RoadBuildingLineBlockedGradient;
    }
    line.SetEnabled(true);
    const glm::vec3 d(delta / distance, 0.0f);
    glm::vec3 points[2] = {start + d * _settings.LineOffset, snapped ? end - d * _settings.LineOffset : end};
    points[0].z = SelectionLineZ;
    points[1].z = SelectionLineZ;
    line.SetPositions(points);
}

void ESRoadBuilding::TurnOffSelection() {
    for (LineRenderer* line : _selectionLines) {
        line->SetEnabled(false);
    }
    for (const WeakRef<CCity>& hit : _hitResultsCities) {
        if (CCity* city = hit.Get(); city && city->SelectionSprite) {
            city->SelectionSprite->SetEnabled(false);
        }
    }
}

void ESRoadBuilding::SpawnRoad(CCity& startCity, CCity& endCity) {
    // A city's saved roads are queued each time the city data system hears of it, and it hears of
    // every city more than once in a launch: the road it already has is the one asked for.
    if (!CheckIfDisconnected(startCity, endCity)) {
        return;
    }
    const ObjectTemplate* roadTemplate = _mConfig ? _mConfig->Core().RoadTemplate() : nullptr;
    ObjectPool* pool = _mPool ? _mPool->RoadsPool() : nullptr;
    if (!roadTemplate || !pool) {
        LogError(fmt::format("No road template or road pool: the road {} -> {} is not built",
                             startCity.UniqueID, endCity.UniqueID));
        return;
    }
    CRoad* road = _mPool->Spawn(*roadTemplate, *pool).Object().GetBehaviour<CRoad>();
    if (!road) {
        LogError("The road template has no CRoad");
        return;
    }
    // Both cities go in as one value, because the road behaviour system lays the road out when
    // this changes and skips a road lacking either city.
    road->ConnectedCities.SetValue({&startCity, &endCity});
    startCity.ConnectedRoads.Add(road);
    // The first road of a pair finds no twin here. When B to A follows A to B, it finds that road
    // in A's list and links both ways.
    for (CRoad* other : endCity.ConnectedRoads) {
        if (other && other->ConnectedCities.Value() == CRoad::CityPair{&endCity, &startCity}) {
            road->PairedRoad = other;
            other->PairedRoad = road;
            break;
        }
    }
}

// Looks at startCity's list alone, so the order of arguments matters: with just A to B spawned, A
// to B reads as connected but B to A does not, which lets the return road spawn.
bool ESRoadBuilding::CheckIfDisconnected(const CCity& startCity, const CCity& targetCity) {
    for (const CRoad* road : startCity.ConnectedRoads) {
        if (!road) {
            continue;
        }
        const auto& [from, to] = road->ConnectedCities.Value();
        if (from == &targetCity || to == &targetCity) {
            return false;
        }
    }
    return true;
}

// Cities that are gone are skipped, so the result can be shorter than _hitSize.
std::vector<CCity*> ESRoadBuilding::HitCities() const {
    std::vector<CCity*> cities;
    for (int i = 0; i < _hitSize; ++i) {
        if (CCity* city = _hitResultsCities[size_t(i)].Get()) {
            cities.push_back(city);
        }
    }
    return cities;
}

void ESRoadBuilding::ShowCostPopup(const glm::vec3& at, double cost) {
    // Set even when no popup is provided, so the drag logic runs the same with or without one.
    _costPopupOpen = true;
    if (ICostPopup* popup = _costPopup.Get()) {
        popup->ShowCost(at, cost);
    }
}

void ESRoadBuilding::HideCostPopup() {
    // BindDrag calls this on each move without a target; the flag keeps the hide animation from
    // being requested again each time.
    if (!_costPopupOpen) {
        return;
    }
    _costPopupOpen = false;
    if (ICostPopup* popup = _costPopup.Get()) {
        popup->HideWithAnimation();
    }
}

} // namespace wf
