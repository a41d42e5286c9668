// The map components' defaults, their enable / disable hooks, the input components' signals and
// the badge's recorded scales, on real scene objects in a headless engine.
#include "framework/core/Triggerable.h"
#include "framework/ecs/Entity.h"
#include "game/map/components/AreaState.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CClickable.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/CDraggable.h"
#include "game/map/components/CHoverable.h"
#include "game/map/components/CRoad.h"
#include "game/map/components/CountryState.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/input/EventSystem.h"
#include "platform/input/EventTrigger.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace wf {
namespace {

// Saved records and the developer panel compare these numbers.
static_assert(int(CountryState::Locked) == 0 && int(CountryState::Unlocked) == 1 &&
              int(CountryState::CanUnlock) == 2 && int(CountryState::CanUnlockForFree) == 3);
// The two enums do not line up: Locked is 0 for a country but 2 for an area, while Unlocked is 1
// in both. A raw number can only be read by someone who knows which enum it came from.
static_assert(int(AreaState::Hidden) == 0 && int(AreaState::Unlocked) == 1 && int(AreaState::Locked) == 2 &&
              int(AreaState::CanUnlockForMoney) == 3 && int(AreaState::CanUnlockForFree) == 4);

// googletest builds a new fixture for each test, so an object or component made in one test is
// never reached through the engine of another.
class MapComponentsTest : public testing::Test {
protected:
    MapComponentsTest() : engine(std::make_unique<HeadlessBackend>()) {}

    // The caller gets a reference into the active scene and owns nothing. An object that has to go
    // before its test ends is taken out with SceneObject::Destroy.
    SceneObject& Create(const std::string& name) { return engine.Scenes().ActiveScene().CreateObject(name); }

    // Locals of a test body die before this member does. A component still alive at the end of a
    // test can therefore outlive the counters that its callbacks hold by reference.
    Engine engine;
};

TEST_F(MapComponentsTest, FreshComponentsHoldTheirDocumentedDefaults) {
    // All five kinds sit on one object, so the test also shows that they can share it.
    SceneObject& o = Create("map item");
    auto& continent = o.AddBehaviour<CContinent>();
    auto& country = o.AddBehaviour<CCountry>();
    auto& area = o.AddBehaviour<CArea>();
    auto& city = o.AddBehaviour<CCity>();
    auto& road = o.AddBehaviour<CRoad>();

    EXPECT_EQ(continent.UniqueID, -1);
    EXPECT_EQ(continent.StartCountryId, 0);
    EXPECT_EQ(continent.StartAreaId, 0);
    // -1 cannot be a real count, so a continent whose counts were never filled in differs from one
    // that holds nothing.
    EXPECT_EQ(continent.CountriesCount, -1);
    EXPECT_EQ(continent.AreasCount, -1);
    EXPECT_EQ(continent.CitiesCount, -1);

    EXPECT_EQ(country.UniqueID, -1);
    EXPECT_EQ(country.State.Value(), CountryState::Locked);
    EXPECT_EQ(country.UnlockedStateColor, Color(1.0f));
    EXPECT_EQ(country.UnlockedStateBorderColor, Color(1.0f));

    EXPECT_EQ(area.UniqueID, 0); // unlike the other ids: areas default to the first record
    EXPECT_EQ(area.UnlockedAtLevel, 0);
    EXPECT_EQ(area.State.Value(), AreaState::Hidden);
    EXPECT_EQ(area.UnlockCost.Value(), 0.0);

    EXPECT_EQ(city.UniqueID, -1);
    EXPECT_EQ(city.Grade.Value(), 0);
    EXPECT_TRUE(city.DrawViaMeshInstancing);
    EXPECT_EQ(city.SetColor, SpriteSetColor::Blue);
    EXPECT_TRUE(city.ViewEntity.IsNull());

    // The width on spawning is 2.4 times the static one (0.3 / 0.125), so swapping the two values
    // would fail here.
    EXPECT_FLOAT_EQ(road.RoadsOffset, 0.145f);
    EXPECT_FLOAT_EQ(road.OnSpawnRoadWidth, 0.3f);
    EXPECT_FLOAT_EQ(road.StaticRoadWidth, 0.125f);
    EXPECT_TRUE(road.DrawViaMeshInstancing);
    // A new road joins nothing: both ends of the pair are null until cities are assigned, and
    // whoever reads the pair early has to expect that.
    EXPECT_EQ(road.ConnectedCities.Value(), CRoad::CityPair(nullptr, nullptr));
    EXPECT_EQ(road.PairedRoad, nullptr);

    // Every component found an Entity on its object and is listed there.
    Entity* entity = o.GetBehaviour<Entity>();
    // The test adds no Entity itself; it came along with the components. ASSERT stops here on null
    // because the next lines go through the pointer.
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->EComponent<CCity>(), &city);
    EXPECT_EQ(entity->EComponent<CRoad>(), &road);
}

// Each bag that a component clears when it is disabled, and only then.
TEST_F(MapComponentsTest, DisablingClearsTheBagsThatLiveWithTheCurrentState) {
    struct Case {
        std::string Name;
        std::function<SubscriptionBag&(SceneObject&)> Attach; // adds the component, returns its bag
    };
    // The lambdas spell out their return type. Without it they would return the bag by value, and
    // the loop could not work on the bag inside the component.
    const std::vector<Case> cases = {
        {"area state",
         [](SceneObject& o) -> SubscriptionBag& { return o.AddBehaviour<CArea>().StateDisposable; }},
        {"country state",
         [](SceneObject& o) -> SubscriptionBag& { return o.AddBehaviour<CCountry>().StateDisposable; }},
        {"city upgrade animation",
         [](SceneObject& o) -> SubscriptionBag& {
             return o.AddBehaviour<CCity>().UpgradeAnimationDisposable;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneObject& o = Create(c.Name);
        SubscriptionBag& bag = c.Attach(o);
        int ended = 0;
        // A plain function in the bag takes the place of a subscription's end: clearing the bag
        // calls it, so `ended` counts the clearings that found something.
        bag.Add(std::function<void()>([&ended] { ++ended; }));
        // The frame gives the component a chance to run while switched on. A count still at 0
        // afterwards shows that neither the start nor a frame clears the bag.
        engine.RunFrames(1);
        EXPECT_EQ(ended, 0) << "a running component keeps its state's subscriptions";
        o.SetActive(false);
        EXPECT_EQ(ended, 1);
        EXPECT_TRUE(bag.Empty());
        // This second function goes in while the object is off. If enabling cleared the bag as
        // disabling does, `ended` would reach 2.
        bag.Add(std::function<void()>([&ended] { ++ended; }));
        o.SetActive(true);
        EXPECT_EQ(ended, 1) << "enabling must not clear a bag filled while switched off";
        // The bag still holds a function that counts into `ended`: the object goes before it does.
        SceneObject::Destroy(o);
        // The frame runs inside the loop body, while `ended` still exists, so a removal that is
        // put off until the next frame can still call the function.
        engine.RunFrames(1);
    }
}

TEST_F(MapComponentsTest, EnablingACityDropsRoadRequestsQueuedWhileItWasOff) {
    SceneObject& a = Create("A");
    SceneObject& b = Create("B");
    auto& cityA = a.AddBehaviour<CCity>();
    auto& cityB = b.AddBehaviour<CCity>();
    // One request goes in while the city is on and one while it is off. Enabling has to drop both:
    // what counts is being in the queue at that moment, not when the request was made.
    cityA.RoadsToBuild.Add({&cityA, &cityB});
    a.SetActive(false);
    cityA.RoadsToBuild.Add({&cityA, &cityB});
    int removals = 0;
    // The observer joins after both requests were added and before the enable, so the 2 removals
    // it counts can only come from switching the city on.
    auto sub = cityA.RoadsToBuild.ObserveRemove([&removals](const CCity::RoadRequest&) { ++removals; });
    a.SetActive(true);
    EXPECT_TRUE(cityA.RoadsToBuild.Empty());
    EXPECT_EQ(removals, 2) << "each dropped request is announced, so listeners stay in step";
    // Disabling does not touch the queue: a request made just before a switch-off waits for the enable.
    cityA.RoadsToBuild.Add({&cityA, &cityB});
    a.SetActive(false);
    EXPECT_EQ(cityA.RoadsToBuild.Count(), 1u);
}

TEST_F(MapComponentsTest, APooledRoadForgetsItsTwinButKeepsItsComponent) {
    SceneObject& ab = Create("road A-B");
    SceneObject& ba = Create("road B-A");
    auto& road = ab.AddBehaviour<CRoad>();
    auto& twin = ba.AddBehaviour<CRoad>();
    // The roads point at each other, so the test can tell a road clearing its own pointer from one
    // that also reaches into its twin.
    road.PairedRoad = &twin;
    twin.PairedRoad = &road;
    // The first position of the pair is the start and the second the finish; the six coordinates
    // are chosen so that a swap shows.
    road.EndPositions = {{1.0f, 2.0f, 0.0f}, {3.0f, 4.0f, 0.0f}};
    EXPECT_EQ(road.StartPos(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(road.FinishPos(), glm::vec3(3.0f, 4.0f, 0.0f));

    ab.SetActive(false); // back to the pool
    EXPECT_EQ(road.PairedRoad, nullptr);
    EXPECT_EQ(twin.PairedRoad, &road)
        << "only the returned road forgets; the twin is the road system's to fix";
    ab.SetActive(true); // spawned again
    // Two lookups are checked because they may part ways: the entity's component, and the list of
    // active roads. The place in that list is left open, since the twin is in it too and coming
    // back may change the order.
    EXPECT_EQ(ab.GetBehaviour<Entity>()->EComponent<CRoad>(), &road);
    EXPECT_GE(CRoad::GetAllComponents().GetIndex(&road), 0) << "and is among the active roads again";
}

// Which signal each pointer event raises on a city carrying all three input components.
TEST_F(MapComponentsTest, PointerEventsOnACityRaiseTheirOwnSignalOnly) {
    // With all three components on one object, each event passes two that must stay silent.
    // Testing them one at a time would miss a component that answers to another's event.
    SceneObject& o = Create("city");
    auto& clickable = o.AddBehaviour<CClickable>();
    auto& draggable = o.AddBehaviour<CDraggable>();
    auto& hoverable = o.AddBehaviour<CHoverable>();
    std::vector<std::string> heard;
    std::vector<glm::vec2> positions;
    // The inner lambda takes `what` by value because the parameter is gone once `note` returns.
    // The two vectors are held by reference, so every handler writes to the same record.
    auto note = [&](const char* what) {
        return [&heard, &positions, what](const PointerEventData& e) {
            heard.push_back(what);
            positions.push_back(e.Position);
        };
    };
    std::vector<Subscription> subs;
    subs.push_back(clickable.OnClicked.Subscribe(note("click")));
    subs.push_back(draggable.OnDragStarted.Subscribe(note("begin")));
    subs.push_back(draggable.OnDragged.Subscribe(note("drag")));
    subs.push_back(draggable.OnDragEnded.Subscribe(note("end")));
    // The hover signals hand over no event, so these handlers note no position and the position
    // loop below has nothing to check for enter and exit.
    subs.push_back(hoverable.OnMouseEnter.Subscribe([&heard] { heard.push_back("enter"); }));
    subs.push_back(hoverable.OnMouseExit.Subscribe([&heard] { heard.push_back("exit"); }));

    struct Case {
        PointerEventType Type;
        std::vector<std::string> Expected;
    };
    // Press and release are listed with no expected signal: a click is reported by its own event
    // and must not also be raised by either half of it.
    const std::vector<Case> cases = {
        {PointerEventType::PointerClick, {"click"}}, {PointerEventType::BeginDrag, {"begin"}},
        {PointerEventType::Drag, {"drag"}},          {PointerEventType::EndDrag, {"end"}},
        {PointerEventType::PointerEnter, {"enter"}}, {PointerEventType::PointerExit, {"exit"}},
        {PointerEventType::PointerDown, {}},         {PointerEventType::PointerUp, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Type));
        heard.clear();
        positions.clear();
        PointerEventData e;
        // The position is not the origin, so a signal that passed on a default event instead of
        // this one would be noticed.
        e.Position = {120.0f, 340.0f};
        EventSystem::Execute(o, c.Type, e); // as the event system delivers it
        EXPECT_EQ(heard, c.Expected);
        for (const glm::vec2& p : positions) {
            EXPECT_EQ(p, e.Position) << "the signal carries the event itself";
        }
    }
}

TEST_F(MapComponentsTest, AnAssignedTapTargetRaisesTheSignalInsteadOfTheOwnObject) {
    SceneObject& city = Create("city");
    SceneObject& target = Create("tap target");
    auto& triggerable = target.AddBehaviour<Triggerable>();
    city.SetActive(false); // the designer's reference is in place before the component is created
    auto& clickable = city.AddBehaviour<CClickable>();
    // The target has to be set before the city is switched on. A clickable that already has one by
    // then puts no Triggerable on its own object.
    clickable.SetTriggerable(triggerable);
    city.SetActive(true);
    int clicks = 0;
    auto sub = clickable.OnClicked.Subscribe([&clicks](const PointerEventData&) { ++clicks; });

    // The click goes to the target object, never to the city, so the count can only rise through
    // the link between the two.
    EventSystem::Execute(target, PointerEventType::PointerClick, {});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(city.GetBehaviour<Triggerable>(), nullptr) << "no second tap target on the city";
    EXPECT_EQ(clickable.GetTriggerable(), &triggerable);
}

TEST_F(MapComponentsTest, EventsAfterAnInputComponentIsGoneReachNobody) {
    SceneObject& o = Create("city");
    auto& hoverable = o.AddBehaviour<CHoverable>();
    auto& clickable = o.AddBehaviour<CClickable>();
    hoverable.Destroy();
    clickable.Destroy();
    // The frame completes the removal of the two components; the ASSERT below makes sure of it
    // before events are sent.
    engine.RunFrames(1);
    ASSERT_EQ(o.GetBehaviour<CHoverable>(), nullptr);
    // The test never added a trigger: it came with the input components and stays on the object
    // after they are gone.
    EventTrigger* trigger = o.GetBehaviour<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The trigger keeps the click entry; it must not reach the freed signal (ASan watches).
    EXPECT_FALSE(EventSystem::Execute(o, PointerEventType::PointerEnter, {}));
    // No expectation follows. The call passes by returning without touching freed memory.
    trigger->Dispatch(PointerEventType::PointerClick, {});
}

TEST_F(MapComponentsTest, TheBadgeRecordsTheAuthoredScalesOfItsLooksWhenCreated) {
    SceneObject& badge = Create("badge");
    // The badge is off while its children are made and its fields assigned, so the first switch-on
    // already finds the looks it has to measure.
    badge.SetActive(false);
    SceneObject& locked = badge.CreateChild("locked");
    SceneObject& money = badge.CreateChild("money");
    locked.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    // x and y differ here, and both differ from the locked look, so mixed-up axes or looks would
    // show.
    money.GetTransform().SetLocalScale({1.2f, 1.1f, 1.0f});
    auto& unlock = badge.AddBehaviour<CAreaUnlock>();
    unlock.LockedGO = &locked;
    unlock.UnlockForMoneyGO = &money; // the free look is left unset
    badge.SetActive(true);

    EXPECT_EQ(unlock.LockedDefaultScale, glm::vec3(0.8f, 0.8f, 1.0f));
    EXPECT_EQ(unlock.UnlockForMoneyDefaultScale, glm::vec3(1.2f, 1.1f, 1.0f));
    // A look that was never assigned has no scale to read and must be skipped; its recorded scale
    // is 1.
    EXPECT_EQ(unlock.UnlockForFreeDefaultScale, glm::vec3(1.0f));
    // The view animates the looks from zero; the recorded sizes must not follow.
    locked.GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Recording again on each enable would now store 0 for the locked look, and its authored size
    // of 0.8 would be lost.
    badge.SetActive(false);
    badge.SetActive(true);
    EXPECT_EQ(unlock.LockedDefaultScale, glm::vec3(0.8f, 0.8f, 1.0f));
}

TEST_F(MapComponentsTest, SwitchedOffCitiesLeaveTheListOfActiveCities) {
    SceneObject& a = Create("A");
    SceneObject& b = Create("B");
    auto& cityA = a.AddBehaviour<CCity>();
    auto& cityB = b.AddBehaviour<CCity>();
    // The list is reached through a static call, not through this engine, so an exact 2 also needs
    // every city of earlier tests to have left it.
    ASSERT_EQ(CCity::GetAllComponents().Count(), 2);
    a.SetActive(false);
    // ASSERT, because the next line indexes the list and needs one entry to be there.
    ASSERT_EQ(CCity::GetAllComponents().Count(), 1);
    EXPECT_EQ(CCity::GetAllComponents()[0], &cityB);
    EXPECT_EQ(a.GetBehaviour<Entity>()->EComponent<CCity>(), &cityA) << "listing is by existence";
}

} // namespace
} // namespace wf
