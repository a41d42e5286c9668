// The continent builder on the two-city fixture and on the default continent: the hierarchy, the
// ids and references filled from the data, what the map systems will find, depths and the art.
#include "game/map/scene/ContinentBuilder.h"

#include "framework/core/Triggerable.h"
#include "framework/ecs/Entity.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/art/SpriteCatalog.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CClickable.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/CDraggable.h"
#include "game/map/components/CHoverable.h"
#include "game/map/components/CRoad.h"
#include "game/map/components/MapDepth.h"
#include "game/map/components/MapLayers.h"
#include "game/map/data/MapGeometry.h"
#include "game/map/data/MapLoader.h"
#include "platform/art/ArtAtlas.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/input/EventSystem.h"
#include "platform/input/PhysicsRaycaster.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/components/CircleCollider2D.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/physics2d/components/PolygonCollider2D.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/render/components/PolygonRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/SourceDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wf {
namespace {

const std::filesystem::path SourceDir = test::SourceDir();

// A load error is recorded with ADD_FAILURE instead of an ASSERT, since a fatal assertion returns
// without a value and does not compile in a function that returns one. The caller then goes on
// with an empty MapDefinition, but its test is already marked as failed.
MapDefinition LoadMap(const std::string& relative) {
    MapLoadResult result = MapLoader::LoadFile(SourceDir / relative);
    if (!result.Ok()) {
        ADD_FAILURE() << result.Error;
        return {};
    }
    return *result.Map;
}

// Collects the entities of one archetype the way the map systems will receive them.
template <class... C> class Receiver : public OnEntitySystem {
public:
    // The pointers are not owned; the entities belong to the scene. Entries come in the order of
    // registration, so compare them as a set unless the order matters.
    std::vector<Entity*> Registered;

protected:
    // The whole pack goes into one declaration, so Receiver<CCity, CDraggable, CHoverable> asks
    // for entities with that combination, not for three separate lists.
    void DeclareSystem(SystemDeclarations& d) const override { d.OnEntitiesWithComponents<C...>(); }
    void OnEntityRegistered(Entity& e) override { Registered.push_back(&e); }
};

// Looks at direct children, not at deeper descendants, and returns the first one with the name or
// nullptr. The layering test dereferences the result at once, so "Sea" has to stay a direct child
// of the continent root.
SceneObject* FindChild(SceneObject& parent, const std::string& name) {
    for (Transform* child : parent.GetTransform().Children()) {
        if (child->Object().Name() == name) {
            return &child->Object();
        }
    }
    return nullptr;
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own engine and
// scene. The exact counts taken from GetAllComponents() rely on no continent being left over from
// another test.
class ContinentBuilderTest : public testing::Test {
protected:
    ContinentBuilderTest() : engine(std::make_unique<HeadlessBackend>()) {}

    Scene& Active() { return engine.Scenes().ActiveScene(); }

    Engine engine;
};

TEST_F(ContinentBuilderTest, TwoCitiesBuildIntoOneCountryOneAreaTwoCities) {
    const MapDefinition map = LoadMap("tests/fixtures/map/two_cities.json");
    // The builder is a temporary and is gone after this statement. The returned ContinentBuild
    // holds pointers into the scene, so it can be used as long as the fixture's engine keeps those
    // objects.
    const ContinentBuild build = ContinentBuilder().Build(map, Active());

    ASSERT_NE(build.Continent, nullptr);
    EXPECT_EQ(build.Root->Name(), "Continent_0");
    EXPECT_EQ(build.Continent->UniqueID, 0);
    EXPECT_EQ(build.Continent->StartCountryId, 0);
    EXPECT_EQ(build.Continent->StartAreaId, 0);
    EXPECT_EQ(build.Continent->CountriesCount, 1);
    EXPECT_EQ(build.Continent->AreasCount, 1);
    EXPECT_EQ(build.Continent->CitiesCount, 2);
    ASSERT_EQ(build.Countries.size(), 1u);
    ASSERT_EQ(build.Areas.size(), 1u);
    ASSERT_EQ(build.Cities.size(), 2u);

    CCountry& country = *build.Countries[0];
    CArea& area = *build.Areas[0];
    // Pointers are compared, not ids: the country must list the very CArea that the build returns,
    // and the area must point back to that same country.
    EXPECT_EQ(country.ChildAreas, std::vector<CArea*>{&area});
    EXPECT_EQ(area.ParentCountry, &country);
    EXPECT_EQ(area.Cities, (std::vector<CCity*>{build.Cities[0], build.Cities[1]}));
    EXPECT_TRUE(area.NeighbourAreas.empty());
    EXPECT_EQ(country.UnlockedStateColor, map.Countries[0].UnlockedStateColor);
    EXPECT_EQ(country.UnlockedStateBorderColor, map.Countries[0].UnlockedStateBorderColor);
    EXPECT_EQ(build.TutorialCities[0], build.Cities[0]);
    EXPECT_EQ(build.TutorialCities[1], build.Cities[1]);

    // The scene tree follows the ownership: continent -> country -> area -> city.
    EXPECT_TRUE(country.GetTransform().Parent() == &build.Root->GetTransform());
    EXPECT_TRUE(area.GetTransform().Parent() == &country.GetTransform());
    // The id indexes both build.Cities and map.Cities, so this also pins the rule that a city sits
    // in the build result at the position of its UniqueID.
    for (int id = 0; id < 2; ++id) {
        SCOPED_TRACE(id);
        CCity& city = *build.Cities[id];
        const CityDefinition& def = map.Cities[id];
        EXPECT_EQ(city.UniqueID, id);
        EXPECT_EQ(city.Object().Name(), "City_" + std::to_string(id));
        EXPECT_EQ(city.ParentArea, &area);
        EXPECT_TRUE(city.GetTransform().Parent() == &area.GetTransform());
        EXPECT_EQ(city.SetColor, def.SetColor);
        EXPECT_EQ(city.SpriteSetNum, def.SpriteSetNum);
        EXPECT_EQ(city.GetTransform().Position(), glm::vec3(def.Position, 0.0f)) << "roads are laid at z 0";
        EXPECT_EQ(city.Object().Layer(), MapLayers::Cities);
        EXPECT_EQ(city.Grade.Value(), 0);
        // The view's references are the city's own children.
        ASSERT_NE(city.WhiteCircleT, nullptr);
        // The circle is two levels deep: its transform hangs directly under WhiteCircleParent, and
        // that one lies somewhere below the city. The renderer and the transform kept in the view
        // must belong to the same object, or moving one would not move the other.
        EXPECT_TRUE(city.WhiteCircleT->Parent() == city.WhiteCircleParent);
        EXPECT_TRUE(city.WhiteCircleParent->IsChildOf(city.GetTransform()));
        EXPECT_EQ(&city.WhiteCircleSR->GetTransform(), city.WhiteCircleT);
        EXPECT_EQ(&city.BuildingRenderer->GetTransform(), city.BuildingTransform);
        EXPECT_TRUE(city.BuildingTransform->IsChildOf(city.GetTransform()));
        EXPECT_FALSE(city.SelectionSprite->Enabled()) << "the drag highlight starts off";
    }
}

TEST_F(ContinentBuilderTest, EveryMapSystemFindsItsEntitiesAndCityInputReachesTheSignals) {
    SceneObject& systems = Active().CreateObject("Systems");
    // The receivers are added before the continent is built and their lists are read after two
    // frames, so they get the entities through the running engine, as a real system would.
    auto& roadBuilding = systems.AddBehaviour<Receiver<CCity, CDraggable, CHoverable>>();
    auto& cityClick = systems.AddBehaviour<Receiver<CCity, CClickable>>();
    auto& areas = systems.AddBehaviour<Receiver<CArea>>();
    auto& countries = systems.AddBehaviour<Receiver<CCountry>>();
    const ContinentBuild build =
        ContinentBuilder().Build(LoadMap("tests/fixtures/map/two_cities.json"), Active());
    engine.RunFrames(2);

    // Reduces the entities to the set of their scene objects, which makes the comparison
    // independent of the order in which they were registered.
    auto objectsOf = [](const std::vector<Entity*>& entities) {
        std::set<const SceneObject*> out;
        for (Entity* e : entities) {
            out.insert(&e->Object());
        }
        return out;
    };
    const std::set<const SceneObject*> cities = {&build.Cities[0]->Object(), &build.Cities[1]->Object()};
    EXPECT_EQ(objectsOf(roadBuilding.Registered), cities);
    EXPECT_EQ(objectsOf(cityClick.Registered), cities);
    EXPECT_EQ(objectsOf(areas.Registered), std::set<const SceneObject*>{&build.Areas[0]->Object()});
    EXPECT_EQ(objectsOf(countries.Registered), std::set<const SceneObject*>{&build.Countries[0]->Object()});
    // This has to be an ASSERT: the next line reads element 0, which does not exist if the list is
    // empty.
    ASSERT_EQ(CContinent::GetAllComponents().Count(), 1);
    EXPECT_EQ(CContinent::GetAllComponents()[0], build.Continent);

    // The city is its own tap target and drag source.
    CCity& city = *build.Cities[1];
    int clicks = 0;
    int drags = 0;
    int enters = 0;
    // Declared after the counters that the callbacks capture by reference. Locals are destroyed in
    // reverse order, so the subscriptions go before the counters do.
    std::vector<Subscription> subs;
    subs.push_back(city.GetEntity()->EComponent<CClickable>()->OnClicked.Subscribe(
        [&clicks](const PointerEventData&) { ++clicks; }));
    subs.push_back(city.GetEntity()->EComponent<CDraggable>()->OnDragStarted.Subscribe(
        [&drags](const PointerEventData&) { ++drags; }));
    subs.push_back(
        city.GetEntity()->EComponent<CHoverable>()->OnMouseEnter.Subscribe([&enters] { ++enters; }));
    // The events are executed on the city object itself, with no camera or raycaster involved.
    // This isolates the link from the object to its component signals; the path from a screen
    // position is covered by ATapAndADragOnTheMapReachTheCitiesSignals.
    EXPECT_TRUE(EventSystem::Execute(city.Object(), PointerEventType::PointerClick, {}));
    EXPECT_TRUE(EventSystem::Execute(city.Object(), PointerEventType::BeginDrag, {}));
    EXPECT_TRUE(EventSystem::Execute(city.Object(), PointerEventType::PointerEnter, {}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(enters, 1);
    // Three components take input from this object, yet it must carry a single Triggerable.
    EXPECT_EQ(city.Object().GetBehaviours<Triggerable>().size(), 1u);
}

TEST_F(ContinentBuilderTest, BadgesAreWiredToTheirOwnLooksAndStartInTheLockedLook) {
    const ContinentBuild build =
        ContinentBuilder().Build(LoadMap("tests/fixtures/map/two_cities.json"), Active());
    CAreaUnlock* unlock = build.Areas[0]->AreaUnlock;
    ASSERT_NE(unlock, nullptr);
    // The x and y come from the map data's badge position, and the z is replaced by the badge
    // depth, so the badge is drawn in front of the map items below it.
    EXPECT_EQ(unlock->GetTransform().Position(), glm::vec3(0.0f, 2.5f, MapDepth::Badge));
    // The three looks are siblings directly under the badge, so each can be switched on or off
    // without affecting the others.
    for (SceneObject* look : {unlock->LockedGO, unlock->UnlockForMoneyGO, unlock->UnlockForFreeGO}) {
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->GetTransform().Parent() == &unlock->GetTransform());
    }
    // The button sits on the same object as its look, so deactivating the look takes the button
    // away with it. CollidersSitOnTheLayersTheQueriesFilterBy depends on this when it expects no
    // hit on a locked badge.
    EXPECT_EQ(&unlock->UnlockForMoneyButton->Object(), unlock->UnlockForMoneyGO);
    EXPECT_EQ(&unlock->UnlockForFreeButton->Object(), unlock->UnlockForFreeGO);
    // The money look holds two variants, enough and not enough money, and each has its own price
    // label inside it. Switching a variant therefore switches its label too, and a price update
    // has to reach both labels.
    EXPECT_TRUE(
        unlock->EnoughButtonObject->GetTransform().IsChildOf(unlock->UnlockForMoneyGO->GetTransform()));
    EXPECT_TRUE(
        unlock->NotEnoughButtonObject->GetTransform().IsChildOf(unlock->UnlockForMoneyGO->GetTransform()));
    EXPECT_TRUE(
        unlock->EnoughCostLabel->GetTransform().IsChildOf(unlock->EnoughButtonObject->GetTransform()));
    EXPECT_TRUE(
        unlock->NotEnoughCostLabel->GetTransform().IsChildOf(unlock->NotEnoughButtonObject->GetTransform()));
    EXPECT_TRUE(unlock->LockedGO->ActiveSelf());
    EXPECT_FALSE(unlock->UnlockForMoneyGO->ActiveSelf());
    EXPECT_FALSE(unlock->UnlockForFreeGO->ActiveSelf());
    EXPECT_EQ(unlock->LockedDefaultScale, glm::vec3(1.0f)) << "recorded once the badge was created";

    // The country badge follows the same nesting as the area badge, with the references kept on
    // CCountry itself. It has no locked look to show, so both of its objects start inactive.
    CCountry& country = *build.Countries[0];
    ASSERT_NE(country.UnlockGO, nullptr);
    EXPECT_EQ(&country.UnlockButton->Object(), country.UnlockGO);
    EXPECT_EQ(&country.UnlockForFreeButton->Object(), country.UnlockForFreeGO);
    EXPECT_TRUE(
        country.UnlockButtonEnoughMoneyVariantGO->GetTransform().IsChildOf(country.UnlockGO->GetTransform()));
    EXPECT_TRUE(country.EnoughCostLabel->GetTransform().IsChildOf(
        country.UnlockButtonEnoughMoneyVariantGO->GetTransform()));
    EXPECT_TRUE(country.NotEnoughCostLabel->GetTransform().IsChildOf(
        country.UnlockButtonNotEnoughMoneyVariantGO->GetTransform()));
    EXPECT_NE(country.EnoughCostLabel, country.NotEnoughCostLabel);
    EXPECT_FALSE(country.UnlockGO->ActiveSelf()) << "a Locked country offers nothing";
    EXPECT_FALSE(country.UnlockForFreeGO->ActiveSelf());
}

// The sorted renderer draws larger z first: every kind of item must lie behind the next one.
TEST_F(ContinentBuilderTest, MapItemsAreLayeredFromTheSeaToTheBadges) {
    const ContinentBuild build =
        ContinentBuilder().Build(LoadMap("tests/fixtures/map/two_cities.json"), Active());
    CArea& area = *build.Areas[0];
    CCity& city = *build.Cities[0];
    // The road is made from the registered template, because roads are not part of what Build
    // returns.
    SceneObject& road = TemplateRegistry::Instantiate(ContinentBuilder().RegisterRoadTemplate());
    // Position() is in world space, so items at different levels of the hierarchy can be compared
    // with each other.
    auto z = [](const Behaviour& b) { return b.GetTransform().Position().z; };
    struct Layer {
        std::string Name;
        float Z;
    };
    // The list order is the rule under test, so a new kind of map item belongs at its place
    // between two neighbours. The badge and price label rows read the money look while it is
    // inactive; their depth comes from the transforms, so it is valid even when nothing is shown.
    const std::vector<Layer> backToFront = {
        {"sea", z(*FindChild(*build.Root, "Sea")->GetBehaviour<SpriteRenderer>())},
        {"area fill", z(*area.AreaSprites.at(0))},
        {"area outline", z(*area.AreaOutlineSprites.at(0))},
        {"decoration", z(*area.DecorSprites.at(0))},
        {"road", road.GetBehaviour<CRoad>()->SquareT->Position().z},
        {"city circle", z(*city.WhiteCircleSR)},
        {"selection ring", z(*city.SelectionSprite)},
        {"building", z(*city.BuildingRenderer)},
        {"area badge", z(*area.AreaUnlock->EnoughButtonObject->GetBehaviourInChildren<SpriteRenderer>(true))},
        {"price label", z(*area.AreaUnlock->EnoughCostLabel)},
    };
    // Comparing each item with the one before it is enough for the whole order: ten layers give
    // nine strict comparisons. Equal depths fail too, since two items at the same z would have no
    // defined order.
    for (std::size_t i = 1; i < backToFront.size(); ++i) {
        EXPECT_GT(backToFront[i - 1].Z, backToFront[i].Z)
            << backToFront[i - 1].Name << " must lie behind " << backToFront[i].Name;
    }
    // A freshly built area is closed, so its outline has to start at the depth for closed
    // outlines.
    EXPECT_EQ(z(*area.AreaOutlineSprites.at(0)), MapDepth::ClosedOutline);
}

// Real pointer input through the event system and the map camera reaches the cities' signals the
// way road building listens to them: the drag stays with its origin, the hover goes to the target.
TEST_F(ContinentBuilderTest, ATapAndADragOnTheMapReachTheCitiesSignals) {
    const ContinentBuild build =
        ContinentBuilder().Build(LoadMap("tests/fixtures/map/two_cities.json"), Active());
    SceneObject& cameraObject = Active().CreateObject("MapCamera");
    // Larger z lies farther back, so the camera is placed at a negative z, on the near side of the
    // map.
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddBehaviour<CameraBehaviour>();
    camera.Camera().SetOrthographicSize(5.0f);
    cameraObject.AddBehaviour<PhysicsRaycaster>();
    Active().CreateObject("EventSystem").AddBehaviour<EventSystem>();
    engine.RunFrames(1);

    CCity& a = *build.Cities[0];
    CCity& b = *build.Cities[1];
    // Both cities write to one list, so the checks cover the order of signals between the cities
    // and not just how often each one fired.
    std::vector<std::string> heard;
    std::vector<Subscription> subs;
    // The name is captured by value because the string made from "A" or "B" ends with the call,
    // while the callbacks run later. The list is captured by reference and outlives the
    // subscriptions, which are declared after it.
    auto listen = [&](CCity& city, const std::string& name) {
        Entity& e = *city.GetEntity();
        subs.push_back(e.EComponent<CClickable>()->OnClicked.Subscribe(
            [&heard, name](const PointerEventData&) { heard.push_back(name + " click"); }));
        subs.push_back(e.EComponent<CDraggable>()->OnDragStarted.Subscribe(
            [&heard, name](const PointerEventData&) { heard.push_back(name + " begin"); }));
        subs.push_back(e.EComponent<CDraggable>()->OnDragEnded.Subscribe(
            [&heard, name](const PointerEventData&) { heard.push_back(name + " end"); }));
        subs.push_back(e.EComponent<CHoverable>()->OnMouseEnter.Subscribe(
            [&heard, name] { heard.push_back(name + " enter"); }));
        subs.push_back(e.EComponent<CHoverable>()->OnMouseExit.Subscribe(
            [&heard, name] { heard.push_back(name + " exit"); }));
    };
    listen(a, "A");
    listen(b, "B");
    auto screenOf = [&](const CCity& city) {
        return glm::vec2(camera.Camera().WorldToScreenPoint(city.GetTransform().Position()));
    };
    // Sends one event and runs one frame, so each step is handled before the next one is injected.
    // The pointer id stays the same, which ties the down, the moves and the up into one gesture.
    auto pointer = [&](PlatformEventType type, glm::vec2 at) {
        PlatformEvent e;
        e.Type = type;
        e.PointerId = 100;
        e.Position = at;
        engine.InjectEvent(e);
        engine.RunFrames(1);
    };

    // Press and release happen at the same point, so no movement is measured and the gesture
    // counts as a click. The finger's press brings the enter, and its release ends the hover.
    pointer(PlatformEventType::PointerDown, screenOf(a));
    pointer(PlatformEventType::PointerUp, screenOf(a));
    EXPECT_EQ(heard, (std::vector<std::string>{"A enter", "A click", "A exit"}));

    heard.clear();
    // The drag begins while the finger is still over A, then moves on to B.
    const glm::vec2 insideA = glm::vec2(
        camera.Camera().WorldToScreenPoint(a.GetTransform().Position() + glm::vec3(0.15f, 0.0f, 0.0f)));
    // Guards the setup: the 0.15 world units must come out as more pixels than the drag threshold.
    // With a smaller offset the drag would not begin on the first move, and "A begin" would no
    // longer come while the finger is over A.
    ASSERT_GT(insideA.x - screenOf(a).x, EventSystem::DefaultDragThreshold);
    // Traced step by step: the press gives "A enter", the short move "A begin", the move to B "A
    // exit" and "B enter", and the release "A end" and "B exit". The end goes to A although the
    // finger is over B, and there is no click because the gesture became a drag.
    pointer(PlatformEventType::PointerDown, screenOf(a));
    pointer(PlatformEventType::PointerMove, insideA);
    pointer(PlatformEventType::PointerMove, screenOf(b));
    pointer(PlatformEventType::PointerUp, screenOf(b));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"A enter", "A begin", "A exit", "B enter", "A end", "B exit"}));
}

// What road building and pointer events will hit, each on its own layer.
TEST_F(ContinentBuilderTest, CollidersSitOnTheLayersTheQueriesFilterBy) {
    const ContinentBuild build =
        ContinentBuilder().Build(LoadMap("tests/fixtures/map/two_cities.json"), Active());
    engine.RunFrames(1);
    CCity& a = *build.Cities[0];
    CCity& b = *build.Cities[1];
    const glm::vec2 pa(a.GetTransform().Position());
    const glm::vec2 pb(b.GetTransform().Position());

    // Cities: the line from A to B starts inside A and ends inside B, and every hit carries a CCity.
    const std::vector<ColliderHit2D> cities = Physics2D::LineCast(pa, pb, MapLayers::CitiesMask);
    // The hits are ordered along the line and indexed below, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[0].Collider->Object().GetBehaviour<CCity>(), &a) << "the origin city is the first hit";
    EXPECT_EQ(cities[1].Collider->Object().GetBehaviour<CCity>(), &b);
    const auto* circle = dynamic_cast<CircleCollider2D*>(cities[0].Collider);
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(circle->Shape().Radius, MapRules::CityRadius);
    // A point 0.05 beyond the radius must miss, so the collider is no larger in the world than its
    // shape says, for example through a scaled transform.
    EXPECT_TRUE(
        Physics2D::OverlapPoint(pa + glm::vec2(MapRules::CityRadius + 0.05f, 0.0f), MapLayers::CitiesMask)
            .empty());

    // The closed area blocks the same line; opening it (collider off) clears the way.
    CArea& area = *build.Areas[0];
    const std::vector<ColliderHit2D> blocking = Physics2D::LineCast(pa, pb, MapLayers::BlockingAreasMask);
    ASSERT_EQ(blocking.size(), 1u);
    EXPECT_EQ(blocking[0].Collider, area.BlockingCollider);
    // The collider uses the same points as the drawn fill, so what blocks a road is exactly what
    // the player sees as closed.
    EXPECT_EQ(area.BlockingCollider->Shape().Paths.at(0), area.AreaSprites[0]->Points());
    // Just the collider is switched off, not its object. No frame runs before the next query, so
    // the physics query must see the change at once.
    area.BlockingCollider->SetEnabled(false);
    EXPECT_TRUE(Physics2D::LineCast(pa, pb, MapLayers::BlockingAreasMask).empty());
    for (const ColliderHit2D& hit : Physics2D::LineCast(pa, pb, MapLayers::CitiesMask)) {
        EXPECT_NE(hit.Collider->Object().Layer(), MapLayers::BlockingAreas);
    }

    // Badge buttons answer only while their look is shown.
    CAreaUnlock& unlock = *area.AreaUnlock;
    const glm::vec2 badge(unlock.GetTransform().Position());
    // MapButtons is a layer number and has to be turned into a mask for the query, unlike
    // CitiesMask and BlockingAreasMask, which already are masks.
    const std::uint32_t buttons = LayerMaskOf(MapLayers::MapButtons);
    EXPECT_TRUE(Physics2D::OverlapPoint(badge, buttons).empty()) << "the locked look has no button";
    // Activates the look by hand. The free look stays hidden, so exactly one button may answer at
    // the badge's position, and it must do so without a frame in between.
    unlock.UnlockForMoneyGO->SetActive(true);
    const std::vector<Collider2DBehaviour*> hit = Physics2D::OverlapPoint(badge, buttons);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(&hit[0]->Object(), &unlock.UnlockForMoneyButton->Object());
}

TEST_F(ContinentBuilderTest, TheDefaultContinentKeepsEveryIdAndReference) {
    const MapDefinition map = LoadMap("content/map/continent_0.json");
    // The counts here and below describe the shipped content file, so they have to be changed
    // together with it.
    ASSERT_EQ(map.CitiesCount(), 125);
    const ContinentBuild build = ContinentBuilder().Build(map, Active());
    engine.RunFrames(1);

    EXPECT_EQ(build.Continent->CountriesCount, 5);
    EXPECT_EQ(build.Continent->AreasCount, 30);
    EXPECT_EQ(build.Continent->CitiesCount, 125);
    // The global component lists must match the build result, which shows that no country, area or
    // city was created twice or left unregistered.
    EXPECT_EQ(CCountry::GetAllComponents().Count(), 5);
    EXPECT_EQ(CArea::GetAllComponents().Count(), 30);
    EXPECT_EQ(CCity::GetAllComponents().Count(), 125);

    for (const CountryDefinition& def : map.Countries) {
        // The build lists are indexed by UniqueID. at() throws on an id outside the list, so a bad
        // id fails the test instead of reading past the end.
        CCountry& country = *build.Countries.at(def.UniqueID);
        EXPECT_EQ(country.UniqueID, def.UniqueID);
        EXPECT_EQ(country.UnlockCost, def.UnlockCost);
        ASSERT_EQ(country.ChildAreas.size(), def.ChildAreas.size());
        for (std::size_t i = 0; i < def.ChildAreas.size(); ++i) {
            EXPECT_EQ(country.ChildAreas[i]->UniqueID, def.ChildAreas[i]) << "designer order kept";
        }
    }
    for (const AreaDefinition& def : map.Areas) {
        SCOPED_TRACE("area " + std::to_string(def.UniqueID));
        CArea& area = *build.Areas.at(def.UniqueID);
        EXPECT_EQ(area.UniqueID, def.UniqueID);
        // The data names the parent by id, and the builder has to turn it into a pointer to the
        // component built for that id. Neighbours, cities and child areas are resolved in the same
        // way.
        EXPECT_EQ(area.ParentCountry, build.Countries.at(def.ParentCountry));
        // The sizes are asserted first because the loop indexes both lists by the same i.
        ASSERT_EQ(area.NeighbourAreas.size(), def.NeighbourAreas.size());
        for (std::size_t i = 0; i < def.NeighbourAreas.size(); ++i) {
            EXPECT_EQ(area.NeighbourAreas[i]->UniqueID, def.NeighbourAreas[i])
                << "the unlock rule walks this order";
        }
        ASSERT_EQ(area.Cities.size(), def.Cities.size());
        for (std::size_t i = 0; i < def.Cities.size(); ++i) {
            EXPECT_EQ(area.Cities[i]->UniqueID, def.Cities[i]);
        }
        EXPECT_EQ(area.DecorSprites.size(), def.Decorations.size());
        ASSERT_EQ(area.AreaSprites.size(), 1u);
        ASSERT_EQ(area.AreaOutlineSprites.size(), 1u);
        EXPECT_EQ(area.AreaSprites[0]->Points(), def.Outline);
        EXPECT_FALSE(area.AreaSprites[0]->Triangles().empty()) << "the fill triangulates";
        ASSERT_NE(area.BlockingCollider, nullptr);
        EXPECT_EQ(area.BlockingCollider->Object().Layer(), MapLayers::BlockingAreas);
        ASSERT_NE(area.AreaUnlock, nullptr);
        // Compared in x and y alone, since the z of the badge is a drawing depth and not part of
        // the map data.
        EXPECT_EQ(glm::vec2(area.AreaUnlock->GetTransform().Position()), def.BadgePosition);
    }
    for (const CityDefinition& def : map.Cities) {
        CCity& city = *build.Cities.at(def.UniqueID);
        ASSERT_EQ(city.UniqueID, def.UniqueID);
        EXPECT_EQ(city.ParentArea, build.Areas.at(def.ParentArea));
        EXPECT_EQ(city.Object().Layer(), MapLayers::Cities);
        EXPECT_NE(city.Object().GetBehaviour<CircleCollider2D>(), nullptr);
        // In world space the city lies inside the drawn fill of its own area.
        const glm::vec3 p = city.GetTransform().Position();
        // The fill's points are tested against the city's world position with no conversion, so
        // they have to be in world coordinates as well. An offset or scale on a country or area
        // would move the cities away from their fill and fail here.
        EXPECT_TRUE(MapGeometry::Contains(city.ParentArea->AreaSprites[0]->Points(), glm::vec2(p)))
            << "city " << def.UniqueID;
    }
}

TEST_F(ContinentBuilderTest, AnInvalidMapIsRefusedAndBuildsNothing) {
    MapDefinition map = LoadMap("tests/fixtures/map/two_cities.json");
    // The reference is broken after loading, so the refusal has to come from the builder's own
    // check and not from the loader.
    map.Cities[1].ParentArea = 7; // no such area
    // Counted before the attempt and compared afterwards, so a continent root created before the
    // map was checked would be noticed.
    const std::size_t rootsBefore = Active().RootObjects().size();
    try {
        ContinentBuilder().Build(map, Active());
        // FAIL() records the failure and returns from the test; it does not throw, so the handler
        // below does not catch it. An exception of another type also passes the handler and fails
        // the test.
        FAIL() << "an invalid map must be refused";
    } catch (const std::invalid_argument& e) {
        // With a start position of 0, rfind can match at the beginning alone, which makes this a
        // prefix test: "map: x" gives 0, while "bad map" gives npos.
        EXPECT_EQ(std::string(e.what()).rfind("map", 0), 0u) << e.what();
    }
    EXPECT_EQ(Active().RootObjects().size(), rootsBefore);
}

TEST_F(ContinentBuilderTest, ThePooledRoadCarriesItsComponentLineAndQuad) {
    // The reference is used after the temporary builder is gone, so the template must be owned
    // elsewhere; the next line checks that the registry holds this very object.
    const ObjectTemplate& tmpl = ContinentBuilder().RegisterRoadTemplate();
    // AreaSystemsFixture puts this same name into CoreConfig::RoadPrefab, so renaming the template
    // affects the configuration as well.
    EXPECT_EQ(TemplateRegistry::Find(std::string(ContinentBuilder::RoadTemplateName)), &tmpl);
    SceneObject& road = TemplateRegistry::Instantiate(tmpl);
    engine.RunFrames(1);
    CRoad* component = road.GetBehaviour<CRoad>();
    ASSERT_NE(component, nullptr);
    ASSERT_NE(road.GetBehaviour<Entity>(), nullptr);
    // The component must be reachable through the Entity on the road object, not just by searching
    // the object's behaviours.
    EXPECT_EQ(road.GetBehaviour<Entity>()->EComponent<CRoad>(), component);
    EXPECT_GE(CRoad::GetAllComponents().GetIndex(component), 0);
    ASSERT_NE(component->RoadLine, nullptr);
    // The line sits on the road object itself, while the square is a child with its own transform,
    // so it can be placed and scaled without changing the line's object.
    EXPECT_EQ(&component->RoadLine->Object(), &road);
    EXPECT_FALSE(component->RoadLine->Enabled()) << "shown only once the road is laid out";
    EXPECT_FLOAT_EQ(component->RoadLine->Width(), component->OnSpawnRoadWidth);
    ASSERT_NE(component->SquareT, nullptr);
    EXPECT_TRUE(component->SquareT->IsChildOf(road.GetTransform()));
}

TEST_F(ContinentBuilderTest, WithTheAtlasSpritesShowTheirRegionsAndMissingArtIsReported) {
    const ArtAtlas atlas(SpriteCatalog());
    ContinentArt art;
    // The art holds a plain pointer, so the atlas has to outlive the build that reads it. It is
    // declared first for that reason.
    art.Atlas = &atlas;
    // The id is handed through to the renderers unchanged, which is what the check of
    // sprite.Texture against 7 relies on.
    art.AtlasTexture = 7;
    MapDefinition map = LoadMap("tests/fixtures/map/two_cities.json");
    map.Cities[0].SpriteSetNum = 40; // a style no atlas draws
    // The capture must exist before Build runs, because the missing sprites are reported during
    // the build.
    LogCapture log;
    const ContinentBuild build = ContinentBuilder(art).Build(map, Active());

    // City 1 is Pink (2), style 1: its grade-1 building.
    const AtlasRegion* building = atlas.Find(BuildingSpriteName(2, 1, 1));
    ASSERT_NE(building, nullptr);
    const SpriteRenderer& sprite = *build.Cities[1]->BuildingRenderer;
    EXPECT_EQ(sprite.Texture, 7u);
    EXPECT_EQ(sprite.Uv, SpriteRenderer::RegionUv(*building));
    EXPECT_EQ(build.Cities[0]->WhiteCircleSR->Uv, SpriteRenderer::RegionUv(*atlas.Find("white_circle")));
    EXPECT_FLOAT_EQ(build.Cities[0]->WhiteCircleSR->Size().x, 1.0f) << "the circle's transform sets its size";

    // City 0 (Blue) asked for a missing style: it shows the family's first one, and the gap is reported.
    EXPECT_EQ(build.Cities[0]->BuildingRenderer->Uv,
              SpriteRenderer::RegionUv(*atlas.Find(BuildingSpriteName(0, 0, 1))));
    // The name reads as colour 0, style 40, grade 1, and the count tells how many map items asked
    // for it: here just city 0.
    EXPECT_TRUE(
        log.Contains("[ContinentBuilder]: the atlas has no sprite \"building_c0_s40_g1\"; 1 map item(s)"));

    const std::string decor = ContinentBuilder::DecorationRegionName(DecorKind::Tree);
    EXPECT_EQ(decor, "decor_tree");
    // Whether the atlas draws a tree decides the expected total: one warning if it does, for the
    // building style alone, and two if it does not.
    const int decorWarnings = atlas.Find(decor) ? 0 : 1;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1 + decorWarnings) << "one line per missing sprite, not per use";
}

} // namespace
} // namespace wf
