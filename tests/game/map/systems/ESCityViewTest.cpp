// The city view: the grade-1 look of grades 0 and 1, the squash-and-grow of an upgrade and its
// restart, the view records and which renderer draws the circle.
#include "CitySystemsFixture.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace wf::test {
namespace {

// Each test drives cities through their grade, style or transform, then reads back the building's
// scale, the white circle's scale, the sprite name and the record kept by a fake instanced
// renderer. Start brings up the map and AddCitySystems adds the systems under test, so whatever a
// test sets between the two is what registration finds. StartCitySystems is used where the changes
// come after registration. Animations are checked by running frames or seconds and sampling the
// scales between them.
class ESCityViewTest : public CitySystemsFixture {
protected:
    Transform& Building(int id) { return *City(id).BuildingTransform; }
    float CircleScaleOf(int id) { return City(id).WhiteCircleParent->LocalScale().x; }
    // Null means the renderer holds no record for this city, which some tests expect.
    FakeCityView::Record* ViewOf(int id) {
        auto it = instancedCircles.Records.find(&City(id));
        return it == instancedCircles.Records.end() ? nullptr : &it->second;
    }
};

TEST_F(ESCityViewTest, GradesZeroAndOneShowTheGradeOneLook) {
    Start();
    City(1).SpriteSetNum = 1;
    AddCitySystems();
    // Grade 1 comes first, so the second pass also checks that going back to 0 changes nothing in
    // the look.
    for (int grade : {1, 0}) {
        SCOPED_TRACE(grade);
        City(0).Grade.SetValue(grade);
        City(1).Grade.SetValue(grade);
        EXPECT_EQ(SpriteOf(0), "s0_g1");
        EXPECT_EQ(SpriteOf(1), "s1_g1");
        // Grade 1 has a size of its own: the rule 0.175 * grade + 0.5, which fits 0.85 at grade 2
        // and 1.025 at grade 3, would give 0.675 here.
        EXPECT_FLOAT_EQ(CircleScaleOf(0), 0.775f);
        EXPECT_TRUE(Near(Building(0).LocalScale(), glm::vec3(1.0f)));
    }
}

TEST_F(ESCityViewTest, UpgradeSquashesSwapsTheSpriteAndSettlesWithAnOvershoot) {
    StartCitySystems();
    // The record follows its city for about a second after registration. Waiting that out means
    // the record checks at the end can pass only if the upgrade itself refreshes the record.
    Seconds(1.5);
    City(0).Grade.SetValue(1);
    City(0).Grade.SetValue(2);
    float smallest = 1.0f, largest = 0.0f;
    bool swappedWhileVisible = false;
    for (int frame = 0; frame < 60; ++frame) {
        const float x = Building(0).LocalScale().x;
        // Here smallest still covers earlier frames only, so the new sprite may first be seen in a
        // frame after one that read a scale below 0.001. While largest is 0 the regrowth has not
        // been sampled yet.
        if (SpriteOf(0) == "s0_g2" && largest == 0.0f && smallest > 1e-3f) {
            swappedWhileVisible = true; // the new sprite must appear only once the old one is gone
        }
        smallest = std::min(smallest, x);
        if (smallest < 1e-3f) {
            largest = std::max(largest, x);
        }
        if (frame == 13) { // 0.23 s: the shrink is over
            EXPECT_NEAR(CircleScaleOf(0), 0.85f, 1e-4f);
            EXPECT_EQ(SpriteOf(0), "s0_g2");
        }
        Frames(1);
    }
    EXPECT_FALSE(swappedWhileVisible);
    EXPECT_LT(smallest, 1e-3f);
    // The peak is sampled once a frame and can fall between two frames, hence the wider tolerance.
    EXPECT_NEAR(largest, 1.15f, 0.02f);
    EXPECT_TRUE(Near(Building(0).LocalScale(), glm::vec3(1.0f)));
    EXPECT_NEAR(CircleScaleOf(0), 0.85f, 1e-4f);
    // The record follows the circle's new size.
    ASSERT_NE(ViewOf(0), nullptr);
    EXPECT_TRUE(Near(ViewOf(0)->Scale, City(0).WhiteCircleT->LossyScale()));
    EXPECT_TRUE(Near(ViewOf(0)->Position, City(0).WhiteCircleT->Position()));
}

TEST_F(ESCityViewTest, ASecondUpgradeRestartsFromTheCurrentScales) {
    StartCitySystems();
    Seconds(1.5);
    City(0).Grade.SetValue(2);
    Frames(6); // half-way through the shrink
    const glm::vec3 building = Building(0).LocalScale();
    const float circle = CircleScaleOf(0);
    // These bounds prove the shrink was really interrupted; near 0 or 1 the checks below would say
    // little about a restart.
    ASSERT_GT(building.x, 0.2f);
    ASSERT_LT(building.x, 0.8f);
    City(0).Grade.SetValue(3);
    // The new animation starts where the old one stopped, not from full size.
    EXPECT_LE(Building(0).LocalScale().x, building.x);
    EXPECT_GE(CircleScaleOf(0), circle);
    // The interrupted animation must not be run to its end first, which would put the circle at
    // the grade-2 size of 0.85.
    EXPECT_LT(CircleScaleOf(0), 0.85f);
    Seconds(1.0);
    EXPECT_EQ(SpriteOf(0), "s0_g3");
    EXPECT_NEAR(CircleScaleOf(0), 3 * 0.175f + 0.5f, 1e-4f);
    EXPECT_TRUE(Near(Building(0).LocalScale(), glm::vec3(1.0f)));
}

TEST_F(ESCityViewTest, ASavedHighGradePlaysTheAnimationOnceAtRegistration) {
    Start();
    City(0).Grade.SetValue(3);
    // The grade was set before the systems existed, so only registration can start this animation.
    AddCitySystems();
    EXPECT_LT(Building(0).LocalScale().x, 1.0f); // squashing already
    Seconds(1.0);
    EXPECT_EQ(SpriteOf(0), "s0_g3");
    EXPECT_NEAR(CircleScaleOf(0), 1.025f, 1e-4f);
    EXPECT_TRUE(Near(Building(0).LocalScale(), glm::vec3(1.0f)));
}

// Beyond the camera's reach nobody sees a saved grade arrive: the city shows it at once.
TEST_F(ESCityViewTest, ASavedHighGradeFarFromTheScreenShowsAtOnce) {
    // Both limits are 1, so the size of 1 set below lies within them.
    cameraSettings.MinMaxSize = {1.0f, 1.0f};
    Start();
    mainCamera->Camera().SetOrthographicSize(1.0f); // the reach is x 8.3 - 11.7; city 0 stands at x 1
    City(0).Grade.SetValue(3);
    AddCitySystems();
    // Unlike the test above, no seconds are run before these checks: the final look must be there
    // without an animation.
    EXPECT_EQ(SpriteOf(0), "s0_g3");
    EXPECT_NEAR(CircleScaleOf(0), 1.025f, 1e-4f);
    EXPECT_TRUE(Near(Building(0).LocalScale(), glm::vec3(1.0f)));
}

TEST_F(ESCityViewTest, TheCircleIsDrawnInstancedOnlyWhenAskedAndPossible) {
    struct Case {
        const char* name;
        bool renderer, instanced;
        bool ownRenderer, record, shouldDraw;
    };
    // A city that draws its own circle still has a record, only with ShouldDraw off. With no
    // instanced renderer the city's wish is overruled and its own renderer stays on; shouldDraw is
    // not read in that case, as there is no record.
    const std::vector<Case> cases = {
        {"instanced", true, true, false, true, true},
        {"own renderer", true, false, true, true, false},
        {"no instanced renderer", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withInstancedCircles = c.renderer;
        if (cityView) {
            Stop();
        }
        // Records are keyed by city address, and a new city may be given an old one's, so a stale
        // entry could pass for its record.
        instancedCircles.Records.clear(); // the last run's cities went with its engine
        Start();
        City(0).DrawViaMeshInstancing = c.instanced;
        AddCitySystems();
        EXPECT_EQ(City(0).WhiteCircleSR->Enabled(), c.ownRenderer);
        FakeCityView::Record* record = ViewOf(0);
        ASSERT_EQ(record != nullptr, c.record);
        if (record) {
            EXPECT_EQ(record->ShouldDraw, c.shouldDraw);
            EXPECT_TRUE(Near(record->Position, City(0).WhiteCircleT->Position()));
        }
    }
}

TEST_F(ESCityViewTest, TheRecordFollowsTheCityForASecondAndLeavesWithIt) {
    StartCitySystems();
    ASSERT_NE(ViewOf(0), nullptr);
    City(0).GetTransform().SetPosition({2.0f, 2.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(ViewOf(0)->Position.x, City(0).WhiteCircleT->Position().x, 1e-4f);
    Seconds(1.2);
    const float settled = ViewOf(0)->Position.x;
    City(0).GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
    Frames(2);
    // The city now stands at x 3, yet the record keeps the place it had before this move.
    EXPECT_FLOAT_EQ(ViewOf(0)->Position.x, settled); // no per-frame writes once settled

    const size_t before = instancedCircles.Records.size();
    City(0).Object().SetActive(false);
    Frames(1);
    EXPECT_EQ(ViewOf(0), nullptr);
    // Exactly one record goes, so the other cities keep theirs.
    EXPECT_EQ(instancedCircles.Records.size(), before - 1);
}

TEST_F(ESCityViewTest, AStyleWithoutSpritesIsReported) {
    Start();
    City(0).SpriteSetNum = 5;
    AddCitySystems();
    // The message names grade 1 although the test sets no grade, because grades 0 and 1 share the
    // grade-1 sprite.
    EXPECT_TRUE(log.Contains("City 0 has no building sprite for style 5 at grade 1"));
}

} // namespace
} // namespace wf::test
