// Entities and components on scene objects: the mask follows enablement, listing follows
// existence, the automatic Entity, component ids.
#include "EcsTestSupport.h"

namespace wf::test {
namespace {

using EntityComponentTest = EcsTest;

// Checks that an entity's component lookup, its ComponentsBitSet and the list of all components of
// a type stay in step as components are added, switched and destroyed. Most tests build an object
// with MakeEntity, reach its Entity through EntityOf, change one thing and read those views back.
// Bits and the active list change inside the enabling or disabling call itself. Lowering the
// update flags, finishing a Destroy and joining a system take a frame, so RunFrames stands between
// such a change and its check.
TEST_F(EntityComponentTest, AComponentAttachesAnEntityToAnObjectWithout) {
    SceneObject& o = Make("city");
    ASSERT_EQ(o.GetBehaviour<Entity>(), nullptr);
    CA& a = o.AddBehaviour<CA>();
    Entity* e = o.GetBehaviour<Entity>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(a.GetEntity(), e);
    EXPECT_EQ(e->EComponent<CA>(), &a);
    EXPECT_EQ(o.GetBehaviours<Entity>().size(), 1u);
    // A second component finds the same entity.
    CB& b = o.AddBehaviour<CB>();
    EXPECT_EQ(b.GetEntity(), e);
    EXPECT_EQ(o.GetBehaviours<Entity>().size(), 1u);
}

TEST_F(EntityComponentTest, EnablingSetsTheBitAndFlagsDisablingClearsTheBagFirst) {
    SceneObject& o = MakeEntity<CA, CB>("city");
    Entity& e = EntityOf(o);
    CA& a = *e.EComponent<CA>();
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CA::ID()));
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CB::ID()));

    // Starting from lowered flags matters: otherwise the raised flags checked after Disable could
    // be left over from making the entity.
    engine->RunFrames(1); // the late pass lowers the flags
    EXPECT_FALSE(e.NeedToUpdateRegistration);
    EXPECT_FALSE(World().NeedToUpdateEntitiesRegistration);

    bool subscriptionEnded = false;
    // Whatever is put in LifetimeDisposables ends during Disable itself, with no frame in between.
    a.LifetimeDisposables.Add([&] { subscriptionEnded = true; });
    a.Disable();
    EXPECT_TRUE(subscriptionEnded);
    EXPECT_TRUE(a.BagWasEmptyAtDisable);
    EXPECT_FALSE(e.ComponentsBitSet.IsSet(CA::ID()));
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CB::ID()));
    EXPECT_TRUE(e.NeedToUpdateRegistration);
    EXPECT_TRUE(World().NeedToUpdateEntitiesRegistration);

    // Lowers the flags again, so that the next raised ones can only come from Enable.
    engine->RunFrames(1);
    a.Enable();
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CA::ID()));
    EXPECT_TRUE(e.NeedToUpdateRegistration);
    EXPECT_TRUE(World().NeedToUpdateEntitiesRegistration);
}

TEST_F(EntityComponentTest, ListingIsByExistenceAndTheActiveListByEnablement) {
    SceneObject& o = MakeEntity<CA>("city");
    SceneObject& other = MakeEntity<CA>("town");
    Entity& e = EntityOf(o);
    CA& a = *e.EComponent<CA>();
    EXPECT_EQ(CA::GetAllComponents().Count(), 2);

    // Disabling takes the component out of the type-wide list at once (2 becomes 1), but the
    // entity still finds it, because that lookup goes by existence.
    a.Disable();
    EXPECT_EQ(e.EComponent<CA>(), &a); // still listed while disabled
    ASSERT_EQ(CA::GetAllComponents().Count(), 1);
    EXPECT_EQ(CA::GetAllComponents()[0], EntityOf(other).EComponent<CA>());
    EXPECT_EQ(e.EComponent<CB>(), nullptr);

    // The lookup is checked only after a frame has run, since a destroyed component may still be
    // found until then.
    a.Destroy();
    engine->RunFrames(1);
    EXPECT_EQ(e.EComponent<CA>(), nullptr);
}

TEST_F(EntityComponentTest, TheActiveListFollowsAnyOrderOfSwitchingOffAndOn) {
    std::vector<CA*> all;
    for (int i = 0; i < 6; ++i) {
        all.push_back(EntityOf(MakeEntity<CA>("e" + std::to_string(i))).EComponent<CA>());
    }
    // Compares the type-wide list with the components that say they are enabled. Both sides are
    // sorted because the order of the list is not part of the contract; a leftover, missing or
    // doubled entry still makes them differ.
    auto expectEnabledOnly = [&](const char* step) {
        SCOPED_TRACE(step);
        std::vector<CA*> listed;
        for (CA* c : CA::GetAllComponents()) {
            listed.push_back(c);
        }
        std::vector<CA*> enabled;
        for (CA* c : all) {
            if (c->Enabled()) {
                enabled.push_back(c);
            }
        }
        std::sort(listed.begin(), listed.end());
        std::sort(enabled.begin(), enabled.end());
        EXPECT_EQ(listed, enabled);
    };
    // Takes out the first, the last and a middle component, leaving 1, 3 and 4 enabled.
    for (int i : {0, 5, 2}) {
        all[size_t(i)]->Disable();
    }
    expectEnabledOnly("three off");
    // Mixes a return with further removals: from 1, 3 and 4 the enabled set becomes 0 and 4.
    all[0]->Enable();
    all[3]->Disable();
    all[1]->Disable();
    expectEnabledOnly("mixed");
    // Only 0 and 4 are still on, so the other calls disable a component that is already off and
    // must not disturb the list.
    for (CA* c : all) {
        c->Disable();
    }
    expectEnabledOnly("all off");
    // Refills the empty list and removes the entry added first, which leaves only 2.
    all[4]->Enable();
    all[2]->Enable();
    all[4]->Disable();
    expectEnabledOnly("on again");
}

TEST_F(EntityComponentTest, AddAndEnableComponentReuseTheExistingOne) {
    SceneObject& o = MakeEntity<CA>("city");
    Entity& e = EntityOf(o);
    CA& a = *e.EComponent<CA>();
    EXPECT_EQ(&e.AddEComponent<CA>(), &a);

    a.Disable();
    // EnableComponent switches an existing component back on; with none there, as for CB below, it
    // adds one.
    EXPECT_EQ(&e.EnableComponent<CA>(), &a);
    EXPECT_TRUE(a.Enabled());
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CA::ID()));

    CB& b = e.EnableComponent<CB>();
    EXPECT_EQ(e.EComponent<CB>(), &b);
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CB::ID()));
    e.DisableComponent<CB>();
    EXPECT_FALSE(b.Enabled());
    e.DisableComponent<CC>(); // none there: nothing happens
    EXPECT_EQ(e.EComponent<CC>(), nullptr);
}

TEST_F(EntityComponentTest, AddEComponentOnASwitchedOffObjectDoesNotAttachTwice) {
    SceneObject& o = MakeEntity<CA>("city");
    Entity& e = EntityOf(o);
    o.SetActive(false);
    CB& first = e.AddEComponent<CB>(); // not created yet, so not listed
    // The entity does not list the waiting CB yet, so this call has to find it in another way; a
    // check of the list alone would attach a second one.
    CB& second = e.AddEComponent<CB>();
    EXPECT_EQ(&first, &second);
    o.SetActive(true);
    EXPECT_EQ(e.EComponent<CB>(), &first);
    EXPECT_EQ(o.GetBehaviours<CB>().size(), 1u);
}

TEST_F(EntityComponentTest, ASecondComponentOfOneTypeIsRefusedAndTheFirstStays) {
    log.Clear(); // only the lines from here on
    SceneObject& o = MakeEntity<CA>("city");
    CA* first = EntityOf(o).EComponent<CA>();
    // The refusal is not an exception: the call returns, the entity keeps its first CA and only
    // the log tells of it.
    o.AddBehaviour<CA>();
    EXPECT_EQ(EntityOf(o).EComponent<CA>(), first);
    EXPECT_TRUE(
        log.Contains("A scene object carries at most one component of each type; CA is there already."));
}

TEST_F(EntityComponentTest, ASecondEntityStaysOutOfTheWorld) {
    log.Clear(); // only the lines from here on
    SceneObject& o = MakeEntity<CA>("city");
    o.AddBehaviour<Entity>();
    engine->RunFrames(1);
    EXPECT_EQ(World().RegisteredEntities().Count(), 1);
    EXPECT_TRUE(log.Contains("A scene object carries at most one Entity; this one stays out of the world."));
}

TEST_F(EntityComponentTest, IdsAreGivenInOrderOfFirstRequestAndNeverChange) {
    struct FreshOne {};
    struct FreshTwo {};
    // The types are local to this test, so no other code can have asked for their ids before. Both
    // forms of the call draw on one counter: if the first type gets 7, the second gets 8.
    int one = EcsWorld::GetEntityComponentID(typeid(FreshOne));
    int two = EcsWorld::GetEntityComponentID<FreshTwo>();
    EXPECT_EQ(two, one + 1);
    EXPECT_EQ(EcsWorld::GetEntityComponentID<FreshOne>(), one);
    EXPECT_EQ(CA::ID(), EcsWorld::GetEntityComponentID<CA>());
    EXPECT_NE(CA::ID(), CB::ID());
}

TEST_F(EntityComponentTest, AnEntitySwitchedOffAloneGetsItsMaskBackWhenSwitchedOn) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& o = MakeEntity<CA>("city");
    engine->RunFrames(1);
    ASSERT_TRUE(Has(sys.AffectedEntities(), o));

    Entity& e = EntityOf(o);
    // Only the Entity goes off, not its object or its CA. The mask is cleared all the same, and
    // the system loses the entity without waiting for a frame.
    e.SetEnabled(false);
    EXPECT_FALSE(e.ComponentsBitSet.IsSet(CA::ID()));
    EXPECT_FALSE(Has(sys.AffectedEntities(), o));

    // CA is not enabled anew here and so will not set its own bit; the entity has to rebuild the
    // mask from the components that are enabled.
    e.SetEnabled(true); // its component stayed enabled all along
    EXPECT_TRUE(e.ComponentsBitSet.IsSet(CA::ID()));
    engine->RunFrames(1);
    EXPECT_TRUE(Has(sys.AffectedEntities(), o));
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city", "-city", "+city"}));
}

} // namespace
} // namespace wf::test
