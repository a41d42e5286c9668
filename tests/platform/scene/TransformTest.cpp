// Transform: world placement through parents, re-parenting with and without keeping the world
// placement, cached matrices after a parent moves, and what re-parenting does to ownership.
#include "platform/scene/Transform.h"

#include "platform/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/HookRecorder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

namespace wf::test {
namespace {

// Positive degrees turn +x towards +y, so AboutZ(90) takes (1, 0, 0) to (0, 1, 0). The axis must
// have unit length for angleAxis.
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Compares by component with an absolute tolerance, enough for the small coordinates used here. A
// failure is reported at these lines and not at the caller's, so the label has to tell which check
// it was.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The expected world position is the parent's position plus its rotation applied to the scaled
// local point. For AllThree, (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and moves to (10,
// 2, 0).
struct WorldCase {
    const char* Name;
    glm::vec3 ParentPosition;
    float ParentDegrees;
    glm::vec3 ParentScale;
    glm::vec3 ChildLocal;
    glm::vec3 ChildWorld;
};

// EngineTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class TransformWorld : public EngineTest, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(TransformWorld, ChildWorldPositionGoesThroughTheParent) {
    const WorldCase& c = GetParam();
    SceneObject& parent = Make("p");
    SceneObject& child = parent.CreateChild("c");
    parent.GetTransform().SetLocalPosition(c.ParentPosition);
    parent.GetTransform().SetLocalRotation(AboutZ(c.ParentDegrees));
    parent.GetTransform().SetLocalScale(c.ParentScale);
    child.GetTransform().SetLocalPosition(c.ChildLocal);
    ExpectNear(child.GetTransform().Position(), c.ChildWorld, "world position");
    // Going back divides by the parent's scale, so a new case needs a scale without a zero on any
    // axis.
    ExpectNear(parent.GetTransform().InverseTransformPoint(c.ChildWorld), c.ChildLocal, "back to local");

    // Setting the world position under this parent lands on the same local one.
    child.GetTransform().SetLocalPosition({0, 0, 0});
    child.GetTransform().SetPosition(c.ChildWorld);
    // The local position was zeroed above, so a match can only come from SetPosition and not from
    // the value set at the start.
    ExpectNear(child.GetTransform().LocalPosition(), c.ChildLocal, "local from world");
}

// The name of a case becomes part of the test's name, so it must be unique and hold only letters
// and digits. Mirrored covers a negative scale, where x 3 lands on -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformWorld,
    ::testing::Values(WorldCase{"Translated", {10, 5, 0}, 0, {1, 1, 1}, {1, 2, 3}, {11, 7, 3}},
                      WorldCase{"Rotated", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      WorldCase{"Scaled", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 1}, {2, 3, 1}},
                      WorldCase{"AllThree", {10, 0, 0}, 90, {2, 2, 2}, {1, 0, 0}, {10, 2, 0}},
                      WorldCase{"Mirrored", {0, 0, 0}, 0, {-1, 1, 1}, {3, 1, 0}, {-3, 1, 0}}),
    [](const ::testing::TestParamInfo<WorldCase>& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(EngineTest, CachedMatricesFollowEveryAncestorMove) {
    SceneObject& root = Make("root");
    SceneObject& mid = root.CreateChild("mid");
    SceneObject& leaf = mid.CreateChild("leaf");
    mid.GetTransform().SetLocalPosition({1, 0, 0});
    leaf.GetTransform().SetLocalPosition({0, 1, 0});
    ExpectNear(leaf.GetTransform().Position(), {1, 1, 0}, "before");
    // Read after Position, so the matrix is up to date and the version belongs to the placement
    // just checked.
    unsigned version = leaf.GetTransform().Version();

    root.GetTransform().SetLocalPosition({5, 0, 0}); // leaf's matrix was cached: must be renewed
    ExpectNear(leaf.GetTransform().Position(), {6, 1, 0}, "after root moved");
    EXPECT_GT(leaf.GetTransform().Version(), version);

    // Two moves with no read in between, the first of them read only at the middle level.
    mid.GetTransform().SetLocalPosition({2, 0, 0});
    // This read renews mid while leaf stays stale. The next move of the root must still reach
    // leaf, even though the level between them has been refreshed and leaf has not.
    ExpectNear(mid.GetTransform().Position(), {7, 0, 0}, "mid");
    root.GetTransform().SetLocalRotation(AboutZ(90));
    // The root turns about its own place at (5, 0, 0): mid's offset (2, 0, 0) becomes (0, 2, 0)
    // and leaf's (0, 1, 0) becomes (-1, 0, 0), which gives (4, 2, 0).
    ExpectNear(leaf.GetTransform().Position(), {4, 2, 0}, "after rotation");
    glm::vec4 viaMatrix = leaf.GetTransform().LocalToWorld() * glm::vec4(0, 0, 0, 1);
    ExpectNear(glm::vec3(viaMatrix), {4, 2, 0}, "matrix");
    // The leaf inherits the quarter turn, so its local +x points along world +y and adds (0, 1,
    // 0).
    ExpectNear(leaf.GetTransform().TransformPoint({1, 0, 0}), {4, 3, 0}, "point through the leaf");
}

struct ReparentCase {
    const char* Name;
    bool WorldPositionStays;
    glm::vec3 ExpectedWorld;
    glm::vec3 ExpectedLocal;
};

class TransformReparent : public EngineTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(TransformReparent, KeepsWorldOrLocalPlacement) {
    SceneObject& from = Make("from");
    SceneObject& to = Make("to");
    from.GetTransform().SetLocalPosition({1, 1, 0});
    to.GetTransform().SetLocalPosition({10, 0, 0});
    to.GetTransform().SetLocalRotation(AboutZ(90));
    to.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& moved = from.CreateChild("moved");
    moved.GetTransform().SetLocalPosition({1, 0, 0}); // world (2, 1, 0)

    // Keeping world (2, 1, 0) means undoing the new parent: the offset (-8, 1, 0) turned back by
    // 90 degrees is (1, 8, 0), and halved it is (0.5, 4, 0). Keeping local (1, 0, 0) gives world
    // (10, 2, 0) instead.
    moved.GetTransform().SetParent(&to.GetTransform(), GetParam().WorldPositionStays);
    ExpectNear(moved.GetTransform().Position(), GetParam().ExpectedWorld, "world");
    ExpectNear(moved.GetTransform().LocalPosition(), GetParam().ExpectedLocal, "local");
    if (GetParam().WorldPositionStays) {
        // The new parent scales by 2, so the local scale must have become 0.5 for the world scale
        // to stay 1.
        ExpectNear(moved.GetTransform().LossyScale(), {1, 1, 1}, "world scale kept");
        glm::quat r = moved.GetTransform().Rotation();
        // A quaternion and its negative are the same rotation, so no rotation may show as w = 1 or
        // w = -1.
        EXPECT_NEAR(std::abs(r.w), 1.0f, 1e-5f) << "world rotation kept";
    }
    EXPECT_EQ(moved.GetTransform().Parent(), &to.GetTransform());
    EXPECT_EQ(from.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(to.GetTransform().ChildCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformReparent,
                         ::testing::Values(ReparentCase{"WorldStays", true, {2, 1, 0}, {0.5f, 4, 0}},
                                           ReparentCase{"LocalStays", false, {10, 2, 0}, {1, 0, 0}}),
                         [](const ::testing::TestParamInfo<ReparentCase>& caseInfo) {
                             return std::string(caseInfo.param.Name);
                         });

TEST_F(EngineTest, ReparentingMovesOwnershipAndRefusesCycles) {
    SceneObject& oldParent = Make("old");
    SceneObject& child = oldParent.CreateChild("child");
    SceneObject& grandchild = child.CreateChild("grandchild");
    // The grandchild is below oldParent, so this would close a loop. The steps below go on with
    // the same tree, so the refusal must leave it as it was.
    EXPECT_THROW(oldParent.GetTransform().SetParent(&grandchild.GetTransform()), std::invalid_argument);

    child.GetTransform().SetParent(nullptr); // a root of the scene now
    // The two roots are oldParent, now without children, and child.
    EXPECT_EQ(ActiveScene().RootObjects().size(), 2u);
    SceneObject::Destroy(oldParent);
    // Destruction waits for the end of a frame; without this run the checks below would prove
    // nothing.
    engine->RunFrames(1);
    WeakRef<SceneObject> g(&grandchild);
    EXPECT_TRUE(g) << "a child moved away is not destroyed with its old parent";
    EXPECT_EQ(ActiveScene().RootObjects().size(), 1u);
    EXPECT_TRUE(grandchild.GetTransform().IsChildOf(child.GetTransform()));
}

TEST_F(EngineTest, ReparentingIntoAnInactiveParentSwitchesBehavioursOff) {
    std::vector<std::string> journal;
    SceneObject& off = Make("off");
    off.SetActive(false);
    SceneObject& obj = Make("obj");
    obj.AddBehaviour<HookRecorder>(journal, "r");
    // No frame runs in this test, so the hooks must be called from within SetParent itself. That
    // is also why the journal holds no Start.
    obj.GetTransform().SetParent(&off.GetTransform());
    EXPECT_FALSE(obj.ActiveInHierarchy());
    obj.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(obj.ActiveInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Created", "r.Enabled", "r.Disabled", "r.Enabled"}));
    // The journal is a local that dies before the fixture's engine. Unloading here lets the last
    // hooks write to it while it still exists.
    engine->Scenes().UnloadAll();
}

TEST_F(EngineTest, SubtreeMovedIntoTheSurvivingSceneBelongsToItAllTheWayDown) {
    SceneObject& keeper = Make("keeper");
    keeper.SetDontDestroyOnLoad();
    SceneObject& branch = Make("branch");
    SceneObject& leaf = branch.CreateChild("leaf");
    branch.GetTransform().SetParent(&keeper.GetTransform());
    EXPECT_EQ(&branch.GetScene(), &engine->Scenes().PersistentScene());
    // Only branch was re-parented, so the change of scene has to be passed down to its
    // descendants.
    EXPECT_EQ(&leaf.GetScene(), &engine->Scenes().PersistentScene());

    leaf.GetTransform().SetParent(nullptr); // a root of the scene it is in: the surviving one
    WeakRef<SceneObject> leafRef(&leaf);
    engine->Scenes().RegisterBuilder("Next", [](Scene&) {});
    // Leaf no longer has keeper above it, so only the scene it belongs to can save it from the
    // load.
    engine->Scenes().LoadScene("Next");
    EXPECT_TRUE(leafRef) << "a survivor's descendant made a root was destroyed by the load";
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
    SceneObject& p = Make("p");
    SceneObject& a = p.CreateChild("a");
    SceneObject& b = p.CreateChild("b");
    SceneObject& c = p.CreateChild("c");
    // The order goes from a, b, c to c, a, b, and moving a last makes it c, b, a. Setting b to
    // index 0 later puts it before c.
    c.GetTransform().SetAsFirstSibling();
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(&p.GetTransform().GetChild(0).Object(), &c);
    EXPECT_EQ(&p.GetTransform().GetChild(1).Object(), &b);
    EXPECT_EQ(&p.GetTransform().GetChild(2).Object(), &a);
    EXPECT_EQ(b.GetTransform().SiblingIndex(), 1);
    b.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(&p.GetTransform().GetChild(0).Object(), &b);
}

} // namespace
} // namespace wf::test
