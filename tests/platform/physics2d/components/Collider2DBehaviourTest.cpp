/*
 * Checks that 2D collider behaviours keep the physics world in step with the scene objects they
 * sit on. Each test builds objects, runs a frame, then changes a transform, layer, switch or shape
 * and asks Physics2D what it finds. The queries after such a change run without another frame, so
 * the change has to show in the very next query. Destruction is the exception: a frame is run
 * before its effect is checked.
 */
#include "platform/physics2d/components/BoxCollider2D.h"
#include "platform/physics2d/components/CircleCollider2D.h"
#include "platform/physics2d/components/Physics2D.h"
#include "platform/physics2d/components/PolygonCollider2D.h"
#include "support/EngineTest.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace wf::test {
namespace {

class Collider2DBehaviourTest : public EngineTest {
protected:
    // Matches by address, so another collider covering the same point does not count as a hit.
    static bool Hits(glm::vec2 p, const Collider2DBehaviour& c, std::uint32_t mask = AllLayers) {
        for (Collider2DBehaviour* hit : Physics2D::OverlapPoint(p, mask)) {
            if (hit == &c) {
                return true;
            }
        }
        return false;
    }
};

// Each case changes the object's transform and names a point that must then be inside and one
// that must be outside: a stale placement would answer the other way round.
TEST_F(Collider2DBehaviourTest, PlacementFollowsTheTransform) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture; they receive the object
        // and its parent as arguments.
        void (*change)(SceneObject& object, SceneObject& parent);
        glm::vec2 inside;
        glm::vec2 outside;
    };
    // The box spans x from -1 to 1 and y from -0.25 to 0.25 around its object. Moved to (5, 3) it
    // covers x 4 to 6, so 5.8 is inside; turned, its long side lies along y; scaled by 2 it ends
    // at x = 2, between 1.8 and 2.2; with the parent at -4 it covers x -5 to -3, so -3.2 is
    // inside.
    const Case cases[] = {
        {"moved",
         [](SceneObject& o, SceneObject&) {
             o.GetTransform().SetLocalPosition({5, 3, 0});
         },
         {5.8f, 3},
         {0.8f, 0}},
        {"rotated a quarter turn",
         [](SceneObject& o, SceneObject&) {
             o.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
         },
         {0, 0.8f},
         {0.8f, 0}},
        {"scaled",
         [](SceneObject& o, SceneObject&) {
             o.GetTransform().SetLocalScale({2, 2, 1});
         },
         {1.8f, 0},
         {2.2f, 0}},
        {"parent moved",
         [](SceneObject&, SceneObject& p) {
             p.GetTransform().SetLocalPosition({-4, 0, 0});
         },
         {-3.2f, 0},
         {0.8f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& parent = Make("parent");
        SceneObject& object = parent.CreateChild("box");
        auto& box = object.AddBehaviour<BoxCollider2D>();
        box.SetShape({{2.0f, 0.5f}, {0, 0}, 0.0f}); // 2 wide, 0.5 tall
        engine->RunFrame();
        // Without this starting hit, the later "outside" check would also pass for a box that
        // never reached the physics world.
        ASSERT_TRUE(Hits({0.8f, 0}, box));
        c.change(object, parent);
        EXPECT_TRUE(Hits(c.inside, box));
        EXPECT_FALSE(Hits(c.outside, box));
        // Destroying the parent takes the child box with it, so each case starts without the
        // previous one's box.
        SceneObject::Destroy(parent);
        engine->RunFrame();
    }
}

TEST_F(Collider2DBehaviourTest, LayerAndEnabledFollowTheObject) {
    SceneObject& city = Make("city");
    city.SetLayer(3);
    auto& circle = city.AddBehaviour<CircleCollider2D>();
    engine->RunFrame();
    EXPECT_TRUE(Hits({0, 0}, circle, LayerMaskOf(3)));

    city.SetLayer(6);
    // Both masks are asked: a collider left on the old layer fails the first check, and one that
    // dropped out of every layer fails the second.
    EXPECT_FALSE(Hits({0, 0}, circle, LayerMaskOf(3)));
    EXPECT_TRUE(Hits({0, 0}, circle, LayerMaskOf(6)));

    // The object's active flag and the behaviour's enabled flag are switched separately, since
    // either one alone must hide the collider and bring it back.
    city.SetActive(false);
    EXPECT_FALSE(Hits({0, 0}, circle));
    city.SetActive(true);
    EXPECT_TRUE(Hits({0, 0}, circle));
    circle.SetEnabled(false);
    EXPECT_FALSE(Hits({0, 0}, circle));
    circle.SetEnabled(true);
    EXPECT_TRUE(Hits({0, 0}, circle));
}

TEST_F(Collider2DBehaviourTest, CastsReturnBehavioursNearestFirst) {
    SceneObject& near = Make("near");
    near.GetTransform().SetLocalPosition({2, 0, 0});
    auto& nearCircle = near.AddBehaviour<CircleCollider2D>();
    SceneObject& far = Make("far");
    far.GetTransform().SetLocalPosition({6, 0, 0});
    auto& area = far.AddBehaviour<PolygonCollider2D>();
    // The point {0, 0} folds the top edge down to the centre. Above it, at local (0, 0.5), there
    // is no area, although a convex hull of the same points would cover it.
    area.SetShape({{{{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}}}}); // concave
    engine->RunFrame();

    auto hits = Physics2D::LineCast({0, 0}, {10, 0});
    // An assertion that stops the test, because the lines below index both hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Collider, &nearCircle);
    // The circle at x = 2 has radius 0.5, so the line enters it at 1.5; the polygon's left edge is
    // at 6 - 1 = 5.
    EXPECT_NEAR(hits[0].Hit.Distance, 1.5f, 1e-4f);
    EXPECT_EQ(hits[1].Collider, &area);
    EXPECT_NEAR(hits[1].Hit.Distance, 5.0f, 1e-4f);

    // The sweep reaches down to y = 3 - 0.5 = 2.5, while the circle tops out at 0.5 and the
    // polygon at 1.
    auto swept = Physics2D::CircleCast({0, 3}, 0.5f, {1, 0}, 10.0f);
    EXPECT_TRUE(swept.empty()); // passes above both
    // The notch of the concave area is empty space.
    EXPECT_TRUE(Physics2D::OverlapPoint({6, 0.5f}).empty());
}

TEST_F(Collider2DBehaviourTest, DestroyingTheObjectRemovesItsCollider) {
    // Counts are compared with this starting value, so colliders already in the world do not
    // matter.
    std::size_t before = Physics2D::World().ColliderCount();
    SceneObject& object = Make("city");
    auto& circle = object.AddBehaviour<CircleCollider2D>();
    engine->RunFrame();
    EXPECT_EQ(Physics2D::World().ColliderCount(), before + 1);
    // The world's user data points back at the behaviour, so a collider that outlived its object
    // would leave that pointer dangling.
    EXPECT_EQ(Physics2D::World().GetUserData(circle.Handle()), &circle);
    SceneObject::Destroy(object);
    engine->RunFrame();
    EXPECT_EQ(Physics2D::World().ColliderCount(), before);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}).empty());
}

TEST_F(Collider2DBehaviourTest, BadShapeThrowsAndKeepsTheOldOne) {
    SceneObject& object = Make("city");
    auto& circle = object.AddBehaviour<CircleCollider2D>();
    engine->RunFrame();
    EXPECT_THROW(circle.SetShape({{0, 0}, -1.0f}), std::invalid_argument);
    // The stored shape and the collider in the world are checked separately; 0.4 lies within the
    // old radius of 0.5.
    EXPECT_FLOAT_EQ(circle.Shape().Radius, 0.5f);
    EXPECT_TRUE(Hits({0.4f, 0}, circle));

    // Before the collider exists the same check applies.
    SceneObject& off = Make("off");
    // Switched off before the box is added, so no collider is created and the handle is still null
    // at the end.
    off.SetActive(false);
    auto& box = off.AddBehaviour<BoxCollider2D>();
    EXPECT_THROW(box.SetShape({{0.0f, 1.0f}, {0, 0}, 0.0f}), std::invalid_argument);
    EXPECT_TRUE(box.Handle().IsNull());
}

} // namespace
} // namespace wf::test
