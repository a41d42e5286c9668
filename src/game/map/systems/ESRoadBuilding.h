// ESRoadBuilding: follows a drag from one city to another, draws the selection line along the cities
// it passes, prices the missing pieces and, when the finger is lifted over an affordable target that
// no closed area blocks, prices the chain to that target once more, takes exactly that money and
// queues each missing piece as two one-way roads, which the tutorial counts. Also
// turns every queued road request of a city (its own drags and the saved connections) into a road
// spawned from the road pool.
//
// Owns the selection line renderers (children of its object) and the state of the running drag;
// the cities of the drag are held weakly, so a city destroyed mid-drag (the continent rebuilt)
// drops out of it. The price popup, the city upgrade popup and the haptics are not part of the
// map: the system resolves the interfaces they provide (ICostPopup, ICityUpgradePopup, IVibration)
// when it needs them.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/map/systems/ICostPopup.h"
#include "game/ports/ICityUpgradePopup.h"
#include "game/ports/IVibration.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/LifeFlag.h"

#include <array>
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
    float SelectionLineWidth = 0.24f; // wider than a road, so the drag reads over roads already built
};

class ESRoadBuilding final : public OnEntitySystem {
public:
    static constexpr int MaxHits = 16;
    static constexpr float CityCatchRadius = 0.25f; // cities this close to the line join the chain
    static constexpr float SelectionLineZ = -5.0f;  // in front of the map

    ESRoadBuilding() = default;
    explicit ESRoadBuilding(ESRoadBuildingSettings settings) : _settings(settings) {}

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
    // opposite road when that exists. Nothing when startCity has a road to endCity already (a saved
    // road queued again); logs and does nothing without a road template or pool.
    void SpawnRoad(CCity& startCity, CCity& endCity);
    // True when no road of startCity starts or ends at targetCity.
    static bool CheckIfDisconnected(const CCity& startCity, const CCity& targetCity);

    // State of the running drag, for the views and tests.
    CCity* CityDraggedFrom() const { return _cityDraggedFrom.Get(); }
    CCity* SelectedCity() const { return _selectedCity.Get(); }
    double CurrentCost() const { return _currentCost; }
    bool RoadIsBlocked() const { return _roadIsBlocked; }
    bool CostPopupOpen() const { return _costPopupOpen; }
    // The cities of the current line, origin first (those still there).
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
    // Fills the chain from start towards target: the cities on the line (and within the catch
    // radius of it), cut to the selection segments, and whether a closed area blocks it.
    void TraceChain(glm::vec3 start, glm::vec3 target);
    // The price of the pieces of the chain that do not exist yet.
    double ChainCost() const;
    // Whether every city of the current line is still there.
    bool HitCitiesAlive() const;
    // Counts roads the player bought for the tutorial, until the upgrade tutorial is done. Roads
    // rebuilt from the save at launch are not counted: a restart must not advance the tutorial.
    void CountTutorialRoads(int roads);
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
    WeakRef<CCity> _cityDraggedFrom;
    WeakRef<CCity> _selectedCity;
    int _hitSize = 0;
    std::array<WeakRef<CCity>, MaxHits> _hitResultsCities{};
    double _currentCost = 0.0;
    bool _roadIsBlocked = false;
    bool _costPopupOpen = false;
    Needs<ICostPopup> _costPopup{*this, LogLevel::Info, "road prices are charged without being shown"};
    Needs<ICityUpgradePopup> _upgradePopup{*this, LogLevel::Info, "a road drag closes no upgrade popup"};
    Needs<IVibration> _vibration{*this, LogLevel::Info, "cities snap without a vibration"};
};

} // namespace wf
