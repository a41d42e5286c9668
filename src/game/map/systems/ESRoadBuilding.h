// ESRoadBuilding: follows a drag from one city to another, draws the selection line along the cities
// it passes, prices the missing pieces and, when the finger is lifted over an affordable target that
// no closed area blocks, takes the money and queues each missing piece as two one-way roads. Also
// turns every queued road request of a city (its own drags and the saved connections) into a road
// spawned from the road pool.
//
// Owns the selection line renderers (children of its object) and the state of the running drag;
// the cities and roads it touches are observed. The price popup and the city upgrade popup are not
// part of the map: the system reaches them only through RoadBuildingHooks.
#pragma once

#include "framework/ecs/OnEntitySystem.h"
#include "platform/input/PointerEventData.h"

#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

namespace wf {

class CCity;
class LineRenderer;
struct ColliderHit2D;
class MCamera;
class MConfig;
class MData;
class MMeta;
class MPool;

// The designers' values of road building.
struct ESRoadBuildingSettings {
    // Segments of the selection line; one drag passes at most this many cities minus one.
    int SelectionLineCount = 8;
    // Gap between a city centre and a segment end; shorter segments are hidden.
    float LineOffset = 0.575f;
    float SelectionLineWidth = 0.12f;
};

// What road building asks of services built above the map; an empty entry means the service is absent.
struct RoadBuildingHooks {
    // Shows the road price next to the target city (world position).
    std::function<void(const glm::vec3&, double)> ShowCostPopup;
    // Hides the price popup with its animation.
    std::function<void()> HideCostPopup;
    // Hides the city upgrade popup if it is open (a drag that moves closes it).
    std::function<void()> HideUpgradePopup;
    // The "CitySnap" vibration, when the finger reaches a city the drag could connect.
    std::function<void()> PlayCitySnapVibration;
};

class ESRoadBuilding final : public OnEntitySystem {
public:
    static constexpr int MaxHits = 16;
    static constexpr float CityCatchRadius = 0.25f; // cities this close to the line join the chain
    static constexpr float SelectionLineZ = -5.0f;  // in front of the map

    ESRoadBuilding() = default;
    explicit ESRoadBuilding(ESRoadBuildingSettings settings) : _settings(settings) {}

    RoadBuildingHooks Hooks;

    // The pointer entered / left a city (also while a drag from another city passes over it).
    void BindSelectCity(CCity& city);
    void BindDeselectCity(CCity& city);
    // The three drag events, always with the city where the drag began.
    void BindBeginDrag(const PointerEventData& event, CCity& city);
    void BindDrag(const PointerEventData& event, CCity& city);
    void BindEndDrag(const PointerEventData& event, CCity& city);
    // Hides every segment and the highlight of every city on the last line.
    void TurnOffSelection();
    // Spawns one road from startCity to endCity, adds it to startCity's roads and pairs it with the
    // opposite road when that exists. Logs and does nothing without a road template or pool.
    void SpawnRoad(CCity& startCity, CCity& endCity);
    // True when no road of startCity starts or ends at targetCity.
    static bool CheckIfDisconnected(const CCity& startCity, const CCity& targetCity);

    // State of the running drag, for the views and tests.
    CCity* CityDraggedFrom() const { return _cityDraggedFrom; }
    CCity* SelectedCity() const { return _selectedCity; }
    double CurrentCost() const { return _currentCost; }
    bool RoadIsBlocked() const { return _roadIsBlocked; }
    bool CostPopupOpen() const { return _costPopupOpen; }
    // The cities of the current line, origin first.
    std::vector<CCity*> HitCities() const;
    const std::vector<LineRenderer*>& SelectionLines() const { return _selectionLines; }

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;

private:
    void SetSelectionPoint(LineRenderer& line, glm::vec3 start, glm::vec3 end, bool snapped,
                           bool isNotBlocked);
    // Fills _hitResultsCities from casts, nearest first; returns the count.
    int CastCities(const std::vector<ColliderHit2D>& hits);
    void ShowCostPopup(const glm::vec3& at, double cost);
    void HideCostPopup();
    static glm::vec3 PositionOf(const CCity& city);

    ESRoadBuildingSettings _settings;
    std::vector<LineRenderer*> _selectionLines;
    MCamera* _mCamera = nullptr;
    MPool* _mPool = nullptr;
    MConfig* _mConfig = nullptr;
    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    CCity* _cityDraggedFrom = nullptr;
    CCity* _selectedCity = nullptr;
    int _hitSize = 0;
    std::array<CCity*, MaxHits> _hitResultsCities{};
    double _currentCost = 0.0;
    bool _roadIsBlocked = false;
    bool _costPopupOpen = false;
};

} // namespace wf
