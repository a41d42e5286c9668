// The area view: colours, outline depth, cities and decorations, badge looks with their grow-in,
// the price label and the affordable look, on the five-area continent.
#include "AreaSystemsFixture.h"
#include "framework/ecs/Entity.h"
#include "game/data/format/UtilityCalculations.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/components/PolygonRenderer.h"
#include "platform/render/components/SceneRenderer.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>
#include <stdexcept>

namespace wf::test {
namespace {

using S = AreaState;

class ESAreaViewTest : public AreaSystemsFixture {
protected:
    ESAreaViewTest() { viewSettings.UpsizeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }

    PolygonRenderer& Fill(int id) { return *Area(id).AreaSprites.front(); }
    PolygonRenderer& Outline(int id) { return *Area(id).AreaOutlineSprites.front(); }
    CAreaUnlock& Badge(int id) { return *Area(id).AreaUnlock; }
    const CCountry& CountryOf(int id) { return *Area(id).ParentCountry; }
    // Which of the badge's looks are switched on: locked, for money, for free.
    std::array<bool, 3> Looks(int id) {
        return {Badge(id).LockedGO->ActiveSelf(), Badge(id).UnlockForMoneyGO->ActiveSelf(),
                Badge(id).UnlockForFreeGO->ActiveSelf()};
    }
    bool ContentsShown(int id) {
        bool all = true;
        for (CCity* c : Area(id).Cities) {
            all = all && c->Object().ActiveSelf();
        }
        for (SpriteRenderer* d : Area(id).DecorSprites) {
            all = all && d->Object().ActiveSelf();
        }
        return all;
    }
    void OfferArea1(double money) {
        Record().CanUnlockNewAreasCount.SetValue(1);
        Record().Money = money;
        Settle();
        ASSERT_EQ(StateOf(1), S::CanUnlockForMoney);
    }
};

TEST_F(ESAreaViewTest, LaunchDrawsEachStateInItsColoursDepthAndBadge) {
    Start();
    Seconds(1.5); // every blend and grow-in of the launch is over
    const VisualConfig& v = *config.Visual;
    struct Case {
        int area;
        S state;
        glm::vec4 fill, outline;
        float outlineZ;
        bool contents, badge;
        std::array<bool, 3> looks; // when the badge shows
    };
    const std::vector<Case> cases = {
        {0,
         S::Unlocked,
         CountryOf(0).UnlockedStateColor,
         CountryOf(0).UnlockedStateBorderColor,
         3.5f,
         true,
         false,
         {}},
        {1,
         S::Locked,
         v.StateLockedColor,
         v.StateLockedOutlineColor,
         4.0f,
         false,
         true,
         {true, false, false}},
        {3, S::Hidden, v.ClosedCountryAreasColor, v.ClosedCountryAreasOutlineColor, 4.0f, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("area " + std::to_string(c.area));
        ASSERT_EQ(StateOf(c.area), c.state);
        EXPECT_TRUE(Near(Fill(c.area).FillColor, c.fill));
        EXPECT_TRUE(Near(Outline(c.area).OutlineColor, c.outline));
        EXPECT_FLOAT_EQ(Outline(c.area).GetTransform().Position().z, c.outlineZ);
        EXPECT_EQ(ContentsShown(c.area), c.contents);
        EXPECT_EQ(Badge(c.area).Object().ActiveSelf(), c.badge);
        if (c.badge) {
            EXPECT_EQ(Looks(c.area), c.looks);
            EXPECT_TRUE(
                Near(Badge(c.area).LockedGO->GetTransform().LocalScale(), Badge(c.area).LockedDefaultScale));
        }
        if (c.contents) {
            EXPECT_TRUE(Near(Area(c.area).Cities.front()->GetTransform().LocalScale(), glm::vec3(1.0f)));
        }
    }
}

// The map is drawn from meshes kept on the device: opening an area changes the tint its fill and
// outline are drawn with, and nothing is stroked, triangulated or uploaded again.
TEST_F(ESAreaViewTest, OpeningRetintsTheKeptMeshesWithoutRebuildingThem) {
    Start();
    Seconds(1.5);
    RecordingRenderDevice device;
    Renderer renderer(device);
    SceneRenderer scenes(renderer);
    OrthographicCamera camera;
    camera.SetScreenSize({1080, 1920});
    camera.SetOrthographicSize(60.0f); // the whole continent
    // The tint of the retained call of that kind whose geometry starts near the area's corner
    // (a fill at the first triangle's corner, a stroke within its width of the first point).
    auto drawnTint = [&](int id, DrawKind kind) -> std::optional<glm::vec4> {
        const bool fill = kind == DrawKind::Polygon;
        const glm::vec2 corner =
            fill ? Fill(id).Points().at(Fill(id).Triangles().at(0)) : Outline(id).Points().at(0);
        const float within = fill ? 1e-4f : Outline(id).OutlineWidth() * 2.0f;
        for (const RecordedCall& call : device.Calls()) {
            if (!call.Retained || call.Kind != kind)
                continue;
            if (glm::distance(glm::vec2(device.CallVertices(call).at(0).Position), corner) <= within)
                return call.Mat.Color;
        }
        return std::nullopt;
    };
    scenes.Render(engine->Scenes(), camera);
    ASSERT_TRUE(drawnTint(1, DrawKind::Polygon));
    const glm::vec4 closedFill = *drawnTint(1, DrawKind::Polygon);
    EXPECT_EQ(closedFill, Fill(1).FillColor);
    const int meshes = device.LiveMeshCount();

    OfferArea1(2000.0);
    behaviour->UnlockForMoney(Area(1));
    Seconds(1.5); // the blend is over
    scenes.Render(engine->Scenes(), camera);
    EXPECT_EQ(*drawnTint(1, DrawKind::Polygon), CountryOf(1).UnlockedStateColor);
    EXPECT_NE(*drawnTint(1, DrawKind::Polygon), closedFill);
    ASSERT_TRUE(drawnTint(1, DrawKind::Outline));
    EXPECT_EQ(*drawnTint(1, DrawKind::Outline), CountryOf(1).UnlockedStateBorderColor);
    // One new mesh: the opened area's decorations, hidden until now; the fill and outline are kept.
    EXPECT_EQ(device.LiveMeshCount(), meshes + 1);
    for (const RecordedCall& call : device.Calls())
        EXPECT_EQ(device.MeshUpdateCount(call.Mesh), 0) << DrawKindName(call.Kind);
}

TEST_F(ESAreaViewTest, OpeningBlendsInTwoHalvesAndGrowsTheCitiesIn) {
    Start();
    OfferArea1(2000.0);
    const glm::vec4 fill = CountryOf(1).UnlockedStateColor;
    const glm::vec4 border = CountryOf(1).UnlockedStateBorderColor;
    Transform& city = Area(1).Cities.front()->GetTransform();
    Transform& decor = Area(1).DecorSprites.front()->GetTransform();

    behaviour->UnlockForMoney(Area(1));
    ASSERT_EQ(StateOf(1), S::Unlocked);
    EXPECT_FALSE(Badge(1).Object().ActiveSelf());
    EXPECT_TRUE(ContentsShown(1));
    EXPECT_LT(city.LocalScale().x, 0.2f); // popping up from nothing
    EXPECT_LT(decor.LocalScale().x, 0.2f);
    EXPECT_FLOAT_EQ(Outline(1).GetTransform().Position().z, 3.5f);

    float maxOutlineAlpha = 0.0f;
    bool fillDoneBeforeOutline = false;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        maxOutlineAlpha = std::max(maxOutlineAlpha, Outline(1).OutlineColor.a);
        if (Near(Fill(1).FillColor, fill) && !Near(Outline(1).OutlineColor, border)) {
            fillDoneBeforeOutline = true;
        }
    }
    EXPECT_NEAR(maxOutlineAlpha, border.a + 0.1f, 1e-3f); // thicker half-way, then settles
    EXPECT_TRUE(fillDoneBeforeOutline);
    EXPECT_TRUE(Near(Fill(1).FillColor, fill));
    EXPECT_TRUE(Near(Outline(1).OutlineColor, border));
    EXPECT_TRUE(Near(city.LocalScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(Near(decor.LocalScale(), glm::vec3(1.0f)));
}

// Beyond the camera's reach (MCamera::MayShowSoon) nobody sees the grow-in: a large map opening
// at launch would run a routine for every city and decoration of it.
TEST_F(ESAreaViewTest, AnAreaOpeningFarFromTheScreenShowsItsContentsAtTheirSizeAtOnce) {
    cameraSettings.MinMaxSize = {1.0f, 1.0f};
    Start();
    mainCamera->Camera().SetOrthographicSize(1.0f); // the reach ends at x 8.3: area 1 (x 4 - 8) lies beyond
    OfferArea1(2000.0);
    behaviour->UnlockForMoney(Area(1));
    ASSERT_EQ(StateOf(1), S::Unlocked);
    EXPECT_TRUE(ContentsShown(1));
    EXPECT_TRUE(Near(Area(1).Cities.front()->GetTransform().LocalScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(Near(Area(1).DecorSprites.front()->GetTransform().LocalScale(), glm::vec3(1.0f)));
    Frames(40); // and nothing shrinks it afterwards
    EXPECT_TRUE(Near(Area(1).Cities.front()->GetTransform().LocalScale(), glm::vec3(1.0f)));
}

TEST_F(ESAreaViewTest, ClosedStatesKeepTheirColoursAndSwapTheBadgeLookWithAGrowIn) {
    Start();
    Seconds(1.5);
    const glm::vec4 fill = Fill(1).FillColor;
    struct Step {
        S state;
        std::array<bool, 3> looks;
        SceneObject* CAreaUnlock::*look;
        glm::vec3 CAreaUnlock::*scale;
    };
    const std::vector<Step> steps = {
        {S::CanUnlockForMoney,
         {false, true, false},
         &CAreaUnlock::UnlockForMoneyGO,
         &CAreaUnlock::UnlockForMoneyDefaultScale},
        {S::CanUnlockForFree,
         {false, false, true},
         &CAreaUnlock::UnlockForFreeGO,
         &CAreaUnlock::UnlockForFreeDefaultScale},
        {S::Locked, {true, false, false}, &CAreaUnlock::LockedGO, &CAreaUnlock::LockedDefaultScale},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.state));
        Area(1).State.SetValue(s.state);
        EXPECT_EQ(Looks(1), s.looks);
        Transform& look = (Badge(1).*s.look)->GetTransform();
        EXPECT_LT(look.LocalScale().x, 0.5f * (Badge(1).*s.scale).x);
        Seconds(1.2);
        EXPECT_TRUE(Near(look.LocalScale(), Badge(1).*s.scale));
        EXPECT_TRUE(Near(Fill(1).FillColor, fill));
        EXPECT_FALSE(ContentsShown(1));
    }
}

TEST_F(ESAreaViewTest, BuyButtonFollowsMoneyAndPrice) {
    Start();
    OfferArea1(1999.0);
    auto enough = [&] { return Badge(1).EnoughButtonObject->ActiveSelf(); };
    auto notEnough = [&] { return Badge(1).NotEnoughButtonObject->ActiveSelf(); };
    EXPECT_FALSE(enough());
    EXPECT_TRUE(notEnough());
    EXPECT_EQ(Badge(1).EnoughCostLabel->Text(), UtilityCalculations::FormatDoubleShort(2000.0));
    EXPECT_EQ(Badge(1).NotEnoughCostLabel->Text(), UtilityCalculations::FormatDoubleShort(2000.0));

    Record().Money = 2000.0; // exactly the price
    Settle();
    EXPECT_TRUE(enough());
    EXPECT_FALSE(notEnough());

    Area(1).UnlockCost.SetValue(4000.0); // a price change alone
    EXPECT_EQ(Badge(1).EnoughCostLabel->Text(), UtilityCalculations::FormatDoubleShort(4000.0));
    EXPECT_EQ(Badge(1).NotEnoughCostLabel->Text(), UtilityCalculations::FormatDoubleShort(4000.0));
    EXPECT_FALSE(enough());

    // Once the state changes, money no longer moves the looks.
    Area(1).State.SetValue(S::Locked);
    Record().Money = 1e6;
    Settle();
    EXPECT_FALSE(enough());
}

TEST_F(ESAreaViewTest, AreaWithoutOutlineSpritesChangesColourAtOnce) {
    Start();
    Seconds(1.5);
    Area(1).AreaOutlineSprites.clear();
    behaviour->UnlockForMoney(Area(1)); // price 0 stands: no grant is needed to test the view
    ASSERT_EQ(StateOf(1), S::Unlocked);
    EXPECT_TRUE(Near(Fill(1).FillColor, CountryOf(1).UnlockedStateColor));
}

TEST_F(ESAreaViewTest, InterruptedGrowInStillEndsAtTheAuthoredSize) {
    Start(); // area 0's cities are growing in
    Transform& city = Area(0).Cities.front()->GetTransform();
    ASSERT_LT(city.LocalScale().x, 1.0f);
    Area(0).Object().SetActive(false); // re-registration replays the open state
    Area(0).Object().SetActive(true);
    Seconds(1.5);
    EXPECT_TRUE(Near(city.LocalScale(), glm::vec3(1.0f)));
}

// The grow-ins run on the system: a continent rebuilt while its cities grow in must leave the
// old cities' transforms alone, and the new ones grow in as usual.
TEST_F(ESAreaViewTest, AContinentRebuiltWhileItsCitiesGrowInIsLeftAlone) {
    for (bool disableMidGrowth : {false, true}) {
        SCOPED_TRACE(disableMidGrowth);
        StartFresh(); // area 0's cities are growing in
        ASSERT_LT(Area(0).Cities.front()->GetTransform().LocalScale().x, 1.0f);
        SceneObject::Destroy(*build.Root);
        Frames(1);
        if (disableMidGrowth) {
            view->SetEnabled(false); // sets what was growing to its full size
            view->SetEnabled(true);
        }
        build = ContinentBuilder().Build(def, ActiveScene());
        mConfig->StartContinent = build.Continent;
        Frames(3);
        Transform& city = Area(0).Cities.front()->GetTransform();
        EXPECT_LT(city.LocalScale().x, 1.0f);
        Seconds(1.5);
        EXPECT_TRUE(Near(city.LocalScale(), glm::vec3(1.0f)));
    }
}

TEST_F(ESAreaViewTest, StateOutsideTheEnumerationIsAnArgumentError) {
    Start();
    EXPECT_THROW(view->ApplyState(*Area(1).Object().GetBehaviour<Entity>(), AreaState(7)), std::out_of_range);
}

} // namespace
} // namespace wf::test
