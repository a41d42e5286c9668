// The five-area continent of AreaSystemsFixture with road building, road lifecycle and city
// connections persistence on it, and drags driven
// through the cities' own drag and hover signals with screen positions from the map camera.
#pragma once

#include "AreaSystemsFixture.h"
#include "game/map/components/CDraggable.h"
#include "game/map/components/CHoverable.h"
#include "game/map/components/CRoad.h"
#include "game/map/systems/ESCityData.h"
#include "game/map/systems/ESRoadBehaviour.h"
#include "game/map/systems/ESRoadBuilding.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/render/components/LineRenderer.h"
#include "support/PointerEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace wf::test {

class RoadSystemsFixture : public AreaSystemsFixture {
protected:
    void AddSystems(SceneObject& systems) override {
        roadBuilding = &systems.AddBehaviour<ESRoadBuilding>(roadSettings);
        roadBehaviour = &systems.AddBehaviour<ESRoadBehaviour>(roadBehaviourSettings);
        cityData = &systems.AddBehaviour<ESCityData>();
    }
    bool SystemsReady() const override {
        return roadBuilding->Initialized.Value() && roadBehaviour->Initialized.Value() &&
               cityData->Initialized.Value();
    }

    // Starts and opens the given areas (the start area is open anyway); their cities register.
    void StartWithOpenAreas(std::initializer_list<int> areas) {
        Start();
        for (int a : areas) {
            if (!Record().AreasData[size_t(a)].Unlocked) {
                behaviour->UnlockNewArea(Area(a));
            }
        }
        LetCitiesGrowIn();
    }
    // Shown cities grow in from nothing, and so do their colliders: casts need them at full size.
    void LetCitiesGrowIn() {
        auto grown = [this] {
            for (CCity* c : build.Cities) {
                if (c->Object().ActiveInHierarchy() && c->Object().GetTransform().LocalScale().x < 1.0f) {
                    return false;
                }
            }
            return true;
        };
        for (int i = 0; i < 600 && !grown(); ++i) {
            Frames(1);
        }
        Frames(2);
        ASSERT_TRUE(grown());
    }

    CCity& City(int id) { return *build.Cities[size_t(id)]; }
    // Queues a connection as a saved one would be: both roads at once.
    void Connect(int a, int b) {
        City(a).RoadsToBuild.Add({&City(a), &City(b)});
        City(b).RoadsToBuild.Add({&City(b), &City(a)});
    }
    glm::vec3 CityPos(int id) { return City(id).Object().GetTransform().Position(); }
    PointerEventData EventAt(glm::vec3 world) {
        PointerEventData e;
        e.Position = glm::vec2(mainCamera->Camera().WorldToScreenPoint(world));
        e.Dragging = true;
        return e;
    }

    // Presses on `from`, moves the finger over each world point (entering the city there, if any,
    // and leaving the one before), and lifts it over the last point unless `release` is false.
    void Drag(int from, const std::vector<std::pair<glm::vec3, CCity*>>& path, bool release = true) {
        CDraggable& drag = *City(from).Object().GetBehaviour<CDraggable>();
        drag.OnDragStarted.Execute(EventAt(CityPos(from)));
        CCity* under = nullptr;
        for (const auto& [point, city] : path) {
            if (under != city && under) {
                under->Object().GetBehaviour<CHoverable>()->OnMouseExit.Execute();
            }
            if (city && under != city) {
                city->Object().GetBehaviour<CHoverable>()->OnMouseEnter.Execute();
            }
            under = city;
            drag.OnDragged.Execute(EventAt(point));
        }
        if (release) {
            drag.OnDragEnded.Execute(EventAt(path.empty() ? CityPos(from) : path.back().first));
        }
    }
    // A drag from one city straight to another, released over it.
    void DragTo(int from, int to, bool release = true) {
        const glm::vec3 a = CityPos(from);
        const glm::vec3 b = CityPos(to);
        Drag(from, {{(a + b) * 0.5f, nullptr}, {b, &City(to)}}, release);
    }

    // An event system over the map camera, so pointer events pushed into the backend reach the
    // cities as a finger's would. Call after Start.
    void ListenToPointers() {
        Make("EventSystem").AddBehaviour<EventSystem>();
        mainCamera->Object().AddBehaviour<PhysicsRaycaster>();
    }
    // One finger's press, move or lift at a world point, handled in one frame.
    void Finger(PlatformEventType type, glm::vec3 world) {
        PushPointer(*backend, type, 100, glm::vec2(EventAt(world).Position));
        Frames(1);
    }
    // A finger pressed on one city, moved over the map halfway and onto the other, and lifted there.
    void FingerDrag(int from, int to) {
        Finger(PlatformEventType::PointerDown, CityPos(from));
        Finger(PlatformEventType::PointerMove, (CityPos(from) + CityPos(to)) * 0.5f);
        Finger(PlatformEventType::PointerMove, CityPos(to));
        Finger(PlatformEventType::PointerUp, CityPos(to));
    }

    // The other ends of the roads that start at the city, in order.
    std::vector<int> RoadEnds(int id) {
        std::vector<int> ends;
        for (const CRoad* road : City(id).ConnectedRoads) {
            ends.push_back(road->ConnectedCities.Value().second->UniqueID);
        }
        return ends;
    }
    // Whether a and b are joined by two roads that are each other's twins.
    bool PairedConnection(int a, int b) {
        CRoad* ab = nullptr;
        CRoad* ba = nullptr;
        for (CRoad* r : City(a).ConnectedRoads) {
            ab = r->ConnectedCities.Value().second == &City(b) ? r : ab;
        }
        for (CRoad* r : City(b).ConnectedRoads) {
            ba = r->ConnectedCities.Value().second == &City(a) ? r : ba;
        }
        return ab && ba && ab->PairedRoad == ba && ba->PairedRoad == ab;
    }
    int VisibleSelectionLines() {
        const auto& lines = roadBuilding->SelectionLines();
        return int(std::count_if(lines.begin(), lines.end(), [](LineRenderer* l) { return l->Enabled(); }));
    }

    ESRoadBuildingSettings roadSettings;
    ESRoadBuilding* roadBuilding = nullptr;
    ESRoadBehaviourSettings roadBehaviourSettings;
    ESRoadBehaviour* roadBehaviour = nullptr;
    ESCityData* cityData = nullptr;
};

} // namespace wf::test
