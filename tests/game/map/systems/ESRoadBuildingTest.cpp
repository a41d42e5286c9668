// Road building: chains of pieces along the dragged line, what is charged (also when the finger
// reaches the target only as it is lifted), what is never built,
// the selection line and the price popup while the finger moves, a line longer than the selection
// segments allow, and cities destroyed in the middle of a drag.
#include "FakeVibration.h"
#include "RoadSystemsFixture.h"
#include "platform/core/Log.h"
#include "platform/render/components/SpriteRenderer.h"

#include <set>
#include <string>

namespace wf::test {
namespace {

using Pair = std::pair<int, int>;

// The price popup as road building sees it: every price shown and how often it was hidden.
class FakeCostPopup : public ICostPopup {
public:
    std::vector<std::pair<glm::vec3, double>> Shown;
    int Hidden = 0;
    void ShowCost(const glm::vec3& at, double cost) override { Shown.emplace_back(at, cost); }
    void HideWithAnimation() override { ++Hidden; }
};

// The city upgrade popup: a moving drag closes it.
class FakeUpgradePopup : public ICityUpgradePopup {
public:
    int Hides = 0;
    void HideWithAnimation() override { ++Hides; }
    UpgradePopupLayout Layout() const override { return {}; }
};

class ESRoadBuildingTest : public RoadSystemsFixture {
protected:
    double Price(const std::vector<Pair>& pairs) {
        double sum = 0.0;
        for (auto [a, b] : pairs) {
            sum += mMeta->CalculateRoadCost(City(a), City(b));
        }
        return sum;
    }
    int RoadCount() {
        int n = 0;
        for (CCity* c : build.Cities) {
            n += int(c->ConnectedRoads.Count());
        }
        return n;
    }
};

// Areas 0 and 1 hold cities 0 (1, 1.5), 1 (3, 1.5) and 2 (5, 1.5): a drag from 0 to 2 runs over 1.
TEST_F(ESRoadBuildingTest, ADragBuildsAndChargesEveryMissingPieceAlongTheLine) {
    struct Case {
        const char* name;
        float city1Y;             // where city 1 stands (the line runs at y 1.5)
        std::vector<Pair> before; // connections made before the drag
        std::vector<Pair> built;  // the pieces the drag must build and charge
    };
    const std::vector<Case> cases = {
        {"over B", 1.5f, {}, {{0, 1}, {1, 2}}},
        {"A-B exists", 1.5f, {{0, 1}}, {{1, 2}}},
        // The circle's edge passes 0.15 from the line: the line misses it, the catch radius does not.
        {"B beside the line", 1.9f, {}, {{0, 1}, {1, 2}}},
        {"B away from the line", 2.5f, {}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        def = FiveAreas();
        def.Cities[1].Position.y = c.city1Y;
        StartFresh();
        behaviour->UnlockNewArea(Area(1));
        LetCitiesGrowIn();
        for (auto [a, b] : c.before) {
            Connect(a, b);
        }
        const int roadsBefore = RoadCount();
        const double price = Price(c.built);
        ASSERT_GT(price, 0.0);
        Record().Money = 1e6;

        DragTo(0, 2);

        EXPECT_DOUBLE_EQ(Record().Money, 1e6 - price);
        EXPECT_EQ(RoadCount(), roadsBefore + 2 * int(c.built.size()));
        EXPECT_EQ(roadsPool->SpawnedCount(), RoadCount());
        for (auto [a, b] : c.built) {
            EXPECT_TRUE(PairedConnection(a, b)) << a << "-" << b;
            EXPECT_EQ(City(a).Grade.Value(), 1);
            EXPECT_EQ(City(b).Grade.Value(), 1);
        }
        EXPECT_EQ(roadBuilding->CityDraggedFrom(), nullptr);
        EXPECT_EQ(VisibleSelectionLines(), 0);
    }
}

TEST_F(ESRoadBuildingTest, NothingIsBuiltWithoutATargetMoneyOrAnOpenWay) {
    struct Case {
        const char* name;
        std::vector<int> openAreas;
        std::vector<Pair> before;
        int from, to;
        double moneyOverPrice; // money = price of from-to + this
        bool overEmptyMap;     // released between the cities instead of over the target
        bool built;
    };
    const std::vector<Case> cases = {
        {"money exactly the price", {}, {}, 0, 1, 0.0, false, true},
        {"a little short", {}, {}, 0, 1, -0.01, false, false},
        {"released over empty map", {}, {}, 0, 1, 1e6, true, false},
        {"target already connected", {}, {{0, 1}}, 0, 1, 1e6, false, false},
        // City 3 stands in area 2 behind the closed area 1.
        {"through a closed area", {2}, {}, 1, 3, 1e6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        for (int a : c.openAreas) {
            behaviour->UnlockNewArea(Area(a));
        }
        LetCitiesGrowIn();
        for (auto [a, b] : c.before) {
            Connect(a, b);
        }
        const int roadsBefore = RoadCount();
        const double money = Price({{c.from, c.to}}) + c.moneyOverPrice;
        Record().Money = money;
        const glm::vec3 a = CityPos(c.from);
        const glm::vec3 b = CityPos(c.to);
        if (c.overEmptyMap) {
            Drag(c.from, {{b, &City(c.to)}, {(a + b) * 0.5f, nullptr}});
        } else {
            DragTo(c.from, c.to);
        }
        EXPECT_EQ(RoadCount(), roadsBefore + (c.built ? 2 : 0));
        EXPECT_DOUBLE_EQ(Record().Money, c.built ? 0.0 : money);
        EXPECT_EQ(City(c.to).Grade.Value(), c.built ? 1 : 0);
        EXPECT_FALSE(roadBuilding->CostPopupOpen());
        EXPECT_EQ(VisibleSelectionLines(), 0);
    }
}

// A finger moved from city 0 past city 1 into empty map and lifted over city 2: the event system
// tells city 2 the finger entered it only as it is lifted, after the last move traced a line to
// nowhere. The purchase is that of the whole chain to city 2 at its price, or nothing.
TEST_F(ESRoadBuildingTest, LiftingOverACityAfterEmptyMapChargesExactlyTheChainBuilt) {
    struct Case {
        const char* name;
        double moneyOverPrice; // money = price of 0-1 and 1-2 + this
        bool built;
    };
    const std::vector<Case> cases = {
        {"enough money", 1000.0, true},
        {"money exactly the price", 0.0, true},
        {"only the piece passed is affordable", -0.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        ListenToPointers();
        behaviour->UnlockNewArea(Area(1));
        LetCitiesGrowIn();
        const double price = Price({{0, 1}, {1, 2}});
        ASSERT_GT(Price({{0, 1}}), 0.0);
        const double money = price + c.moneyOverPrice;
        Record().Money = money;

        Finger(PlatformEventType::PointerDown, CityPos(0));
        for (float x : {1.5f, 2.5f, 3.5f, 4.0f}) { // past city 1, stopping short of city 2
            Finger(PlatformEventType::PointerMove, {x, 1.5f, 0.0f});
        }
        ASSERT_EQ(roadBuilding->CityDraggedFrom(), &City(0));
        ASSERT_EQ(roadBuilding->SelectedCity(), nullptr);
        Finger(PlatformEventType::PointerUp, CityPos(2));

        EXPECT_EQ(RoadCount(), c.built ? 4 : 0);
        EXPECT_EQ(PairedConnection(0, 1), c.built);
        EXPECT_EQ(PairedConnection(1, 2), c.built);
        EXPECT_DOUBLE_EQ(Record().Money, c.built ? money - price : money);
        EXPECT_EQ(roadBuilding->CityDraggedFrom(), nullptr);
        EXPECT_EQ(VisibleSelectionLines(), 0);
        for (int id : {0, 1, 2}) {
            EXPECT_FALSE(City(id).SelectionSprite->Enabled()) << id;
        }
    }
}

// The tutorial counts the two one-way roads of every piece the player buys, until the upgrade
// tutorial is done; the roads rebuilt from the save at the next launch are not counted again.
TEST_F(ESRoadBuildingTest, OnlyRoadsThePlayerBuysCountForTheTutorial) {
    for (bool upgradeDone : {false, true}) {
        SCOPED_TRACE(upgradeDone);
        StartFresh();
        ListenToPointers();
        mData->UpgradeTutorialCompleted.SetValue(upgradeDone);
        mData->TutorialRoadsBuilt.SetValue(0);
        mData->RoadTutorialCompleted.SetValue(false);
        Record().Money = 1e6;

        FingerDrag(0, 1);
        ASSERT_TRUE(PairedConnection(0, 1));
        const int counted = upgradeDone ? 0 : 2;
        EXPECT_EQ(mData->TutorialRoadsBuilt.Value(), counted);
        EXPECT_EQ(mData->RoadTutorialCompleted.Value(), !upgradeDone);

        Restart();
        LetCitiesGrowIn();
        ASSERT_TRUE(PairedConnection(0, 1)); // rebuilt from the save
        EXPECT_EQ(mData->TutorialRoadsBuilt.Value(), counted);
    }
}

// A launch hears of each city more than once, and each time the city's saved roads are queued
// again: a road asked for again is the one the city has, not a second one.
TEST_F(ESRoadBuildingTest, ARoadQueuedAgainIsTheOneTheCityHas) {
    Start();
    ListenToPointers();
    Record().Money = 1e6;
    FingerDrag(0, 1);
    ASSERT_TRUE(PairedConnection(0, 1));
    for (int again = 0; again < 2; ++again) {
        City(0).RoadsToBuild.Add({&City(0), &City(1)});
        City(1).RoadsToBuild.Add({&City(1), &City(0)});
    }
    Frames(2);
    EXPECT_EQ(RoadCount(), 2);
    EXPECT_TRUE(PairedConnection(0, 1));
    EXPECT_EQ(Record().CitiesData[0].ConnectedCities, std::vector<int>{1});
    EXPECT_EQ(Record().CitiesData[1].ConnectedCities, std::vector<int>{0});
}

// A crash right after a purchase keeps both the roads and the money they cost, or neither.
TEST_F(ESRoadBuildingTest, APurchaseIsSavedWithItsMoneyInOneFlush) {
    Start();
    // Keys awarded before: the award of the area the road completes, which saves too, stays out.
    for (AreaSaveData& area : Record().AreasData) {
        area.AllCitiesConnected = true;
    }
    mData->SaveContinentData();
    Restart();
    LetCitiesGrowIn();
    ListenToPointers();
    Record().Money = 1e6;
    const int flushes = store.FlushCount();
    FingerDrag(0, 1);
    ASSERT_TRUE(PairedConnection(0, 1));
    EXPECT_GT(store.FlushCount(), flushes);
    const auto saved = SavedRecord();
    EXPECT_DOUBLE_EQ(saved->Money, 1e6 - Price({{0, 1}}));
    EXPECT_EQ(saved->CitiesData.at(0).ConnectedCities, std::vector<int>{1});
    EXPECT_EQ(saved->CitiesData.at(1).ConnectedCities, std::vector<int>{0});
}

// A second finger during a road drag makes it a pinch: the price of the road the first finger was
// showing leaves the screen, and lifting the fingers builds nothing.
TEST_F(ESRoadBuildingTest, ASecondFingerTakesThePriceOffTheScreen) {
    StartWithOpenAreas({1});
    ListenToPointers();
    FakeCostPopup costPopup;
    Subscription costProvision = Managers::Provide<ICostPopup>(costPopup);
    Record().Money = 1e6;
    Finger(PlatformEventType::PointerDown, CityPos(0));
    Finger(PlatformEventType::PointerMove, (CityPos(0) + CityPos(1)) * 0.5f);
    Finger(PlatformEventType::PointerMove, CityPos(1));
    ASSERT_TRUE(roadBuilding->CostPopupOpen());
    ASSERT_EQ(costPopup.Shown.size(), 1u);

    const glm::vec2 second(EventAt(CityPos(2) + glm::vec3(0.0f, 2.0f, 0.0f)).Position);
    PushPointer(*backend, PlatformEventType::PointerDown, 101, second);
    Frames(1);
    PushPointer(*backend, PlatformEventType::PointerMove, 101, second + glm::vec2(30.0f, 0.0f));
    Finger(PlatformEventType::PointerMove, CityPos(1) + glm::vec3(0.1f, 0.0f, 0.0f));
    EXPECT_FALSE(roadBuilding->CostPopupOpen());
    EXPECT_EQ(costPopup.Hidden, 1);

    Finger(PlatformEventType::PointerUp, CityPos(1));
    PushPointer(*backend, PlatformEventType::PointerUp, 101, second + glm::vec2(30.0f, 0.0f));
    Frames(1);
    EXPECT_FALSE(roadBuilding->CostPopupOpen());
    EXPECT_FALSE(PairedConnection(0, 1));
    EXPECT_DOUBLE_EQ(Record().Money, 1e6);
    EXPECT_EQ(roadBuilding->CityDraggedFrom(), nullptr);
}

TEST_F(ESRoadBuildingTest, TheLineAndThePriceFollowTheFinger) {
    StartWithOpenAreas({1});
    FakeCostPopup costPopup;
    FakeUpgradePopup upgradePopup;
    Subscription costProvision = Managers::Provide<ICostPopup>(costPopup);
    Subscription upgradeProvision = Managers::Provide<ICityUpgradePopup>(upgradePopup);
    Record().Money = 1e6;

    // Free finger over empty map: the segment after the origin runs to the finger, no price.
    Drag(0, {{CityPos(0) + glm::vec3(0.0f, 2.0f, 0.0f), nullptr}}, false);
    EXPECT_EQ(VisibleSelectionLines(), 1);
    EXPECT_TRUE(costPopup.Shown.empty());
    EXPECT_EQ(upgradePopup.Hides, 1);
    const auto& points = roadBuilding->SelectionLines()[1]->Positions();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].y, 1.5f + roadSettings.LineOffset, 1e-4f);
    EXPECT_NEAR(points[1].y, 3.5f, 1e-3f); // the finger itself: not snapped
    EXPECT_FLOAT_EQ(points[0].z, ESRoadBuilding::SelectionLineZ);

    // On to city 2 over city 1: two snapped segments, three highlighted cities, one price.
    CDraggable& drag = *City(0).Object().GetBehaviour<CDraggable>();
    City(2).Object().GetBehaviour<CHoverable>()->OnMouseEnter.Execute();
    drag.OnDragged.Execute(EventAt(CityPos(2)));
    drag.OnDragged.Execute(EventAt(CityPos(2)));
    EXPECT_EQ(VisibleSelectionLines(), 2);
    EXPECT_EQ(roadBuilding->HitCities(), (std::vector<CCity*>{&City(0), &City(1), &City(2)}));
    for (int id : {0, 1, 2}) {
        EXPECT_TRUE(City(id).SelectionSprite->Enabled()) << id;
    }
    ASSERT_EQ(costPopup.Shown.size(), 1u); // an open popup is not shown again
    EXPECT_EQ(costPopup.Shown[0].first, CityPos(2));
    EXPECT_DOUBLE_EQ(costPopup.Shown[0].second, Price({{0, 1}, {1, 2}}));
    const auto& snapped = roadBuilding->SelectionLines()[1]->Positions();
    EXPECT_NEAR(snapped[1].x, 5.0f - roadSettings.LineOffset, 1e-4f);

    // Leaving the target frees the line again and closes the price.
    City(2).Object().GetBehaviour<CHoverable>()->OnMouseExit.Execute();
    drag.OnDragged.Execute(EventAt(glm::vec3(4.0f, 3.5f, 0.0f)));
    EXPECT_EQ(costPopup.Hidden, 1);
    EXPECT_FALSE(roadBuilding->CostPopupOpen());

    drag.OnDragEnded.Execute(EventAt(glm::vec3(4.0f, 3.5f, 0.0f)));
    EXPECT_EQ(VisibleSelectionLines(), 0);
    for (int id : {0, 1, 2}) {
        EXPECT_FALSE(City(id).SelectionSprite->Enabled()) << id;
    }
    EXPECT_EQ(RoadCount(), 0);
}

TEST_F(ESRoadBuildingTest, ALineLongerThanTheSegmentsIsCutAndOnlyWhatFitsIsBuilt) {
    roadSettings.SelectionLineCount = 3; // origin, one more city, and the last segment
    log.Clear();                         // only the lines from here on
    StartWithOpenAreas({1});
    Record().Money = 1e6;
    DragTo(0, 2);
    EXPECT_TRUE(log.Contains("! -> 3"));
    EXPECT_TRUE(PairedConnection(0, 1));
    EXPECT_EQ(RoadEnds(1), std::vector<int>{0});
    EXPECT_DOUBLE_EQ(Record().Money, 1e6 - Price({{0, 1}}));
}

TEST_F(ESRoadBuildingTest, HoveringAConnectedCityNeverTargetsIt) {
    StartWithOpenAreas({1});
    Connect(0, 1);
    CDraggable& drag = *City(0).Object().GetBehaviour<CDraggable>();
    drag.OnDragStarted.Execute(EventAt(CityPos(0)));
    FakeVibration vibration;
    Subscription provision = Managers::Provide<IVibration>(vibration);
    City(1).Object().GetBehaviour<CHoverable>()->OnMouseEnter.Execute();
    EXPECT_EQ(roadBuilding->SelectedCity(), nullptr);
    EXPECT_EQ(vibration.Count(VibrationsTypes::CitySnap), 0);
    City(2).Object().GetBehaviour<CHoverable>()->OnMouseEnter.Execute(); // not connected: a snap
    EXPECT_EQ(roadBuilding->SelectedCity(), &City(2));
    EXPECT_EQ(vibration.Count(VibrationsTypes::CitySnap), 1);
    drag.OnDragEnded.Execute(EventAt(CityPos(1)));
}

// The drag's cities are held weakly: a city destroyed mid-drag drops out, and the rest of the drag
// neither touches it nor builds or charges anything.
TEST_F(ESRoadBuildingTest, ACityDestroyedMidDragDropsOutOfTheDrag) {
    struct Case {
        const char* name;
        int destroyed;
    };
    const std::vector<Case> cases = {
        {"the target", 2},
        {"a city the line passes", 1},
        {"the city dragged from", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFresh();
        behaviour->UnlockNewArea(Area(1));
        LetCitiesGrowIn();
        Record().Money = 1e6;
        DragTo(0, 2, false); // over city 1, the finger still down on city 2
        ASSERT_EQ(roadBuilding->HitCities().size(), 3u);
        ASSERT_EQ(roadBuilding->SelectedCity(), &City(2));
        CDraggable& drag = *City(0).Object().GetBehaviour<CDraggable>();
        const glm::vec3 target = CityPos(2);
        const glm::vec3 between = (CityPos(1) + target) * 0.5f;
        CCity* survivor = &City(c.destroyed == 0 ? 1 : 0);

        SceneObject::Destroy(City(c.destroyed).Object());
        Frames(1);

        EXPECT_EQ(roadBuilding->HitCities().size(), 2u);
        if (c.destroyed == 0) {
            EXPECT_EQ(roadBuilding->CityDraggedFrom(), nullptr);
            // Its signals went with it: what is left of the drag comes to the system directly.
            roadBuilding->BindDrag(EventAt(between), *survivor);
            roadBuilding->BindSelectCity(*survivor);
            roadBuilding->BindEndDrag(EventAt(target), *survivor);
        } else {
            drag.OnDragEnded.Execute(EventAt(target)); // over the line drawn before the loss
        }
        EXPECT_EQ(roadBuilding->CityDraggedFrom(), nullptr);
        EXPECT_EQ(roadBuilding->SelectedCity(), nullptr);
        EXPECT_TRUE(survivor->ConnectedRoads.Empty());
        EXPECT_EQ(roadsPool->SpawnedCount(), 0);
        EXPECT_DOUBLE_EQ(Record().Money, 1e6);
        EXPECT_EQ(VisibleSelectionLines(), 0);
    }
}

// The whole continent rebuilt under the finger: the old drag ends without a trace and the next one,
// on the new map, builds as usual.
TEST_F(ESRoadBuildingTest, AContinentRebuiltMidDragLeavesNothingOfTheOldDrag) {
    StartWithOpenAreas({1});
    Record().Money = 1e6;
    DragTo(0, 2, false);
    ASSERT_EQ(roadBuilding->HitCities().size(), 3u);

    SceneObject::Destroy(*build.Root);
    Frames(1);
    EXPECT_TRUE(roadBuilding->HitCities().empty());
    EXPECT_EQ(roadBuilding->SelectedCity(), nullptr);
    roadBuilding->TurnOffSelection();

    build = ContinentBuilder().Build(def, ActiveScene());
    mConfig->StartContinent = build.Continent;
    Frames(2); // the new areas hear their state and start growing their cities in
    LetCitiesGrowIn();
    roadBuilding->BindEndDrag(EventAt(CityPos(2)), City(0)); // the old drag's end, heard late
    EXPECT_EQ(RoadCount(), 0);
    EXPECT_DOUBLE_EQ(Record().Money, 1e6);

    DragTo(0, 1);
    EXPECT_TRUE(PairedConnection(0, 1));
    EXPECT_DOUBLE_EQ(Record().Money, 1e6 - Price({{0, 1}}));
}

} // namespace
} // namespace wf::test
