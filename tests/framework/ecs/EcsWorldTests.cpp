// The world's archetypes: when entities join and leave across the frame, forced removal, the
// cache keyed by set identity, per-entity bags, growth, and disposal at quit.
#include "EcsTestSupport.h"

namespace wf::test {
namespace {

using EcsWorldTest = EcsTest;

// The lists hold bit positions, not mask words: {1, 2, 5} becomes a BitSet with those three bits
// on.
struct SuitableCase {
    const char* Name;
    std::vector<int> Required;
    std::vector<int> Excluded;
    std::vector<int> Mask;
    bool Suitable;
};

TEST(EntitiesArchetype, SuitableNeedsEveryRequiredBitAndNoExcludedOne) {
    auto mask = [](const std::vector<int>& bits) {
        BitSet m;
        for (int b : bits) {
            m.SetBit(b);
        }
        return m;
    };
    // The two cases with bit 40 cover sets of different lengths. A mask holding only bit 1 ends
    // before the excluded bit 40, which must then count as clear and not be read past the end.
    // With nothing required, even an empty mask is suitable.
    const std::vector<SuitableCase> cases = {
        {"all required", {1, 2}, {}, {1, 2, 5}, true},
        {"one required missing", {1, 2}, {}, {1, 5}, false},
        {"excluded present", {1}, {3}, {1, 3}, false},
        {"excluded absent", {1}, {3}, {1, 4}, true},
        {"nothing required", {}, {3}, {}, true},
        {"required past word 0", {40}, {}, {40}, true},
        {"excluded past the mask's end", {1}, {40}, {1}, true},
    };
    for (const SuitableCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EntitiesArchetype a(mask(c.Required), mask(c.Excluded), 4);
        EXPECT_EQ(a.CheckIfSuitable(mask(c.Mask)), c.Suitable);
    }
}

TEST_F(EcsWorldTest, AComponentEnabledMidFrameJoinsInThatFramesLatePass) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& o = Make("city");
    engine->RunFrames(2);
    ASSERT_TRUE(sys.Initialized.Value());

    // Needs no components and calls Probe from its post-late hook, which lets the test look at
    // membership late in a frame that is still running.
    struct LateProbe : public BaseSystem {
        std::function<void()> Probe;
        void OnSystemPostLateUpdate() override {
            if (Probe) {
                Probe();
            }
        }
    };
    LateProbe& probe = MakeSystem<LateProbe>("probe");
    engine->RunFrames(1); // the probe becomes active; nothing else happens

    // Both flags start as true, so a callback that never ran would fail the checks below instead
    // of passing unnoticed.
    bool memberDuringUpdate = true;
    bool memberInPostLate = true;
    sys.OnUpdateAction = [&](SysA& s) {
        // The update hook runs every frame; the guard adds the component only the first time.
        if (!o.GetBehaviour<CA>()) {
            o.AddBehaviour<CA>();
            memberDuringUpdate = Has(s.AffectedEntities(), o);
        }
    };
    probe.Probe = [&] { memberInPostLate = Has(sys.AffectedEntities(), o); };
    long long frame = Time::FrameCount();
    engine->RunFrames(1);
    EXPECT_FALSE(memberDuringUpdate);
    // Even the probe's post-late hook sees the entity outside. It joins after that hook but before
    // RunFrames returns, so code running earlier in the frame can't count on a component it has
    // just enabled being matched.
    EXPECT_FALSE(memberInPostLate);
    EXPECT_TRUE(Has(sys.AffectedEntities(), o));
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city"}));
    EXPECT_EQ(Time::FrameCount(), frame + 1); // heard within that one frame
}

TEST_F(EcsWorldTest, DisabledAndEnabledAgainWithinAFrameChangesNothing) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& o = MakeEntity<CA>("city");
    engine->RunFrames(1);
    ASSERT_EQ(sys.Heard, (std::vector<std::string>{"+city"}));
    int removed = 0;
    Subscription s = sys.Archetype()->OnEntityRemoved.Subscribe([&](Entity*) { ++removed; });

    CA& a = *EntityOf(o).EComponent<CA>();
    a.Disable();
    // Membership is settled in the late pass from the mask as it stands then. Clearing and setting
    // the same bit before that pass leaves the mask as it was, so there is no leave and join pair
    // to hear.
    a.Enable();
    engine->RunFrames(1);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(Has(sys.AffectedEntities(), o));
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city"}));
}

TEST_F(EcsWorldTest, SwitchingAnEntityOffRemovesItFromEveryArchetypeAtOnce) {
    SysA& a = MakeSystem<SysA>();
    SysAB& ab = MakeSystem<SysAB>();
    SceneObject& o = MakeEntity<CA, CB>("city");
    engine->RunFrames(1);
    ASSERT_TRUE(Has(a.AffectedEntities(), o));
    ASSERT_TRUE(Has(ab.AffectedEntities(), o));

    std::vector<std::string> signals;
    // Switching off raises the forced signal and not the normal one; the shared list shows which
    // came and how often.
    Subscription forced = a.Archetype()->OnEntityRemovedForced.Subscribe([&](Entity* e) {
        // Subscribers see the entity already out.
        signals.push_back(Has(a.AffectedEntities(), e->Object()) ? "forced, still in" : "forced");
    });
    Subscription normal =
        a.Archetype()->OnEntityRemoved.Subscribe([&](Entity*) { signals.push_back("normal"); });

    o.SetActive(false); // between frames, nowhere near a late pass
    EXPECT_EQ(signals, (std::vector<std::string>{"forced"}));
    EXPECT_FALSE(Has(a.AffectedEntities(), o));
    EXPECT_FALSE(Has(ab.AffectedEntities(), o));
    EXPECT_EQ(World().RegisteredEntities().Count(), 0);
    // No frame has run since the switch-off, so the systems heard the leave inside SetActive
    // itself. Joining again is not immediate: it takes the frame run below.
    EXPECT_EQ(a.Heard, (std::vector<std::string>{"+city", "-city"}));
    EXPECT_EQ(ab.Heard, (std::vector<std::string>{"+city", "-city"}));

    o.SetActive(true);
    engine->RunFrames(1);
    EXPECT_TRUE(Has(a.AffectedEntities(), o));
    EXPECT_EQ(a.Heard, (std::vector<std::string>{"+city", "-city", "+city"}));
}

TEST_F(EcsWorldTest, ALaterArchetypeHoldsExistingEntitiesWithoutSignallingThem) {
    SceneObject& o = MakeEntity<CA, CB>("city");
    MakeEntity<CB>("town");
    engine->RunFrames(1);
    ComponentTypeSet required = ComponentTypeSet::Of<CA>();
    ComponentTypeSet excluded;
    // A new archetype is filled from the entities already registered: city carries CA and goes in,
    // town has only CB and stays out. No added signal announces them, so whoever asks for an
    // archetype late must read its list first and subscribe for later changes.
    EntitiesArchetype& arch = World().GetArchetype(required, excluded);
    ASSERT_EQ(arch.SuitableEntities().Count(), 1);
    EXPECT_EQ(&arch.SuitableEntities()[0]->Object(), &o);
    int added = 0;
    Subscription s = arch.OnEntityAdded.Subscribe([&](Entity*) { ++added; });
    engine->RunFrames(1);
    EXPECT_EQ(added, 0);
}

TEST_F(EcsWorldTest, ArchetypesAreCachedBySetIdentityNotContents) {
    ComponentTypeSet required = ComponentTypeSet::Of<CA>();
    ComponentTypeSet excluded;
    ComponentTypeSet sameContents = ComponentTypeSet::Of<CA>();
    EntitiesArchetype& first = World().GetArchetype(required, excluded);
    EXPECT_EQ(&World().GetArchetype(required, excluded), &first);
    // Equal contents in another set give another archetype, with its own list and bags. Code that
    // wants to share one must pass the very same sets.
    EXPECT_NE(&World().GetArchetype(sameContents, excluded), &first);
    EXPECT_EQ(World().ArchetypeCount(), 2);
}

TEST_F(EcsWorldTest, ALeavingMemberHasItsBagClearedBeforeTheSignal) {
    SceneObject& o = MakeEntity<CA, CB>("city");
    engine->RunFrames(1);
    ComponentTypeSet required = ComponentTypeSet::Of<CA>();
    // Excluding CC gives the entity a way to leave while it stays active and keeps CA, so the
    // removal takes the normal path and not the forced one.
    ComponentTypeSet excluded = ComponentTypeSet::Of<CC>();
    EntitiesArchetype& arch = World().GetArchetype(required, excluded);
    Entity& e = EntityOf(o);
    // The bag exists only while the entity is a member; for any other entity the lookup gives
    // null, which the subscriber below uses to tell that it is out.
    SubscriptionBag* bag = arch.GetEntityDisposable(e);
    ASSERT_NE(bag, nullptr);
    bool ended = false;
    bag->Add([&] { ended = true; });
    bool endedBeforeSignal = false;
    bool outBeforeSignal = false;
    // The order is fixed: the bag is cleared and the entity taken out of the list before the
    // signal. A subscriber must not expect the entity's bag to be there any more.
    Subscription s = arch.OnEntityRemoved.Subscribe([&](Entity* left) {
        endedBeforeSignal = ended;
        outBeforeSignal = arch.GetEntityDisposable(*left) == nullptr && !Has(arch.SuitableEntities(), o);
    });

    e.EnableComponent<CC>(); // now excluded: leaves in the late pass, not forced
    // Enabling CC changes only the mask for now; the bag stays alive until the late pass.
    EXPECT_FALSE(ended);
    engine->RunFrames(1);
    EXPECT_TRUE(endedBeforeSignal);
    EXPECT_TRUE(outBeforeSignal);
    // The cleared bag went back to the pool, so a leave does not use up capacity.
    EXPECT_EQ(arch.Pool().UsedCount(), 0u);
}

TEST_F(EcsWorldTest, The257thMemberDoublesTheListAndThePool) {
    ComponentTypeSet required = ComponentTypeSet::Of<CA>();
    ComponentTypeSet excluded;
    EntitiesArchetype& arch = World().GetArchetype(required, excluded);
    ASSERT_EQ(arch.CurrentCapacity(), 256);
    // Fills the archetype exactly to its capacity of 256, which must not yet trigger growth.
    for (int i = 0; i < 256; ++i) {
        MakeEntity<CA>("e" + std::to_string(i));
    }
    engine->RunFrames(1);
    EXPECT_EQ(arch.SuitableEntities().Count(), 256);
    EXPECT_EQ(arch.CurrentCapacity(), 256);
    EXPECT_EQ(arch.Pool().Capacity(), 256);

    MakeEntity<CA>("e256");
    engine->RunFrames(1);
    EXPECT_EQ(arch.SuitableEntities().Count(), 257);
    EXPECT_EQ(arch.CurrentCapacity(), 512);
    EXPECT_EQ(arch.SuitableEntities().Capacity(), 512);
    EXPECT_EQ(arch.Pool().Capacity(), 512);
    // No bag is lost in growth: 257 are in use and 255 free, together 512. The list and the pool
    // have to grow together, since each member holds a bag.
    EXPECT_EQ(arch.Pool().UsedCount() + arch.Pool().FreeCount(), 512u);
}

TEST_F(EcsWorldTest, MembersStayConsistentThroughSwapRemovals) {
    // Leaving members swap the last one into their place; the bag of every remaining member must
    // still be found afterwards.
    SysA& sys = MakeSystem<SysA>();
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(&MakeEntity<CA>("e" + std::to_string(i)));
    }
    engine->RunFrames(1);
    // Taken in this order from 0 1 2 3 4 5: removing 0 gives 5 1 2 3 4, removing 3 gives 5 1 2 4,
    // and removing 5 gives 4 1 2. So a member can be moved more than once, and one that was moved
    // can itself be removed later.
    for (int i : {0, 3, 5}) {
        EntityOf(*objects[size_t(i)]).DisableComponent<CA>();
    }
    engine->RunFrames(1);
    EntitiesArchetype& arch = *sys.Archetype();
    EXPECT_EQ(arch.SuitableEntities().Count(), 3);
    for (int i : {1, 2, 4}) {
        // A null here would mean that a move changed the list but not the record of where the
        // member's bag is.
        EXPECT_NE(arch.GetEntityDisposable(EntityOf(*objects[size_t(i)])), nullptr) << i;
    }
    // This removal takes the forced path, so the count drops without a frame; the bags of the
    // other two must survive it as well.
    objects[2]->SetActive(false);
    EXPECT_EQ(arch.SuitableEntities().Count(), 2);
    EXPECT_NE(arch.GetEntityDisposable(EntityOf(*objects[4])), nullptr);
    EXPECT_NE(arch.GetEntityDisposable(EntityOf(*objects[1])), nullptr);
}

TEST_F(EcsWorldTest, AnArchetypeThatRequiresNothingStillLosesEntitiesSwitchedOff) {
    // A cleared mask suits an exclusion-only archetype: leaving the world must remove it anyway,
    // or the archetype would keep a pointer to an entity about to be destroyed.
    SceneObject& o = MakeEntity<CA>("city");
    engine->RunFrames(1);
    ComponentTypeSet required;
    ComponentTypeSet excluded = ComponentTypeSet::Of<CC>();
    EntitiesArchetype& arch = World().GetArchetype(required, excluded);
    // The entity carries CA and not CC, and nothing is required, so it suits the archetype from
    // the start.
    ASSERT_TRUE(arch.Contains(EntityOf(o)));
    int forced = 0;
    Subscription s = arch.OnEntityRemovedForced.Subscribe([&](Entity*) { ++forced; });
    SceneObject::Destroy(o);
    engine->RunFrames(1);
    // Exactly one signal: the switch-off and the destruction that follow from Destroy must not
    // each report the leave.
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(arch.SuitableEntities().Count(), 0);
}

TEST_F(EcsWorldTest, QuitDisposesArchetypesWithoutTellingAnyone) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& o = MakeEntity<CA>("city");
    engine->RunFrames(1);
    // The reference is used again after the quit, so disposal empties the archetype but must leave
    // the object itself alive.
    EntitiesArchetype& arch = *sys.Archetype();
    bool bagEnded = false;
    arch.GetEntityDisposable(EntityOf(o))->Add([&] { bagEnded = true; });
    int signals = 0;
    Subscription a = arch.OnEntityRemoved.Subscribe([&](Entity*) { ++signals; });
    Subscription b = arch.OnEntityRemovedForced.Subscribe([&](Entity*) { ++signals; });

    // Quitting ends the members' bags and empties the lists but raises neither removal signal, so
    // cleanup that has to happen at quit belongs in the bag and not in a subscriber.
    engine->NotifyQuit();
    EXPECT_TRUE(bagEnded);
    EXPECT_EQ(arch.SuitableEntities().Count(), 0);
    EXPECT_EQ(signals, 0);
    EXPECT_TRUE(EcsWorld::IsShuttingDown());
    // Switching off and more frames after quit touch nothing that was disposed.
    o.SetActive(false);
    engine->RunFrames(2);
    // The only line is the join: neither the quit nor the later switch-off is reported as a leave.
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city"}));
}

TEST_F(EcsWorldTest, UnregisteringAnUnregisteredEntityStillTakesItOutOfArchetypes) {
    SysA& sys = MakeSystem<SysA>();
    SceneObject& o = MakeEntity<CA>("city");
    engine->RunFrames(1);
    Entity& e = EntityOf(o);
    // Called directly while the object is still active, and the entity leaves the archetypes at
    // once. The second call finds it in no list and must neither fail nor report a second leave.
    World().UnregisterEntity(e);
    EXPECT_FALSE(Has(sys.AffectedEntities(), o));
    World().UnregisterEntity(e); // nothing left to remove
    EXPECT_EQ(World().RegisteredEntities().Count(), 0);
    EXPECT_EQ(sys.Heard, (std::vector<std::string>{"+city", "-city"}));
}

// The mask and the membership flags are public, and the archetypes' AddEntity too: what a caller
// can get wrong with them is caught, by the archetype at once or by the world's check (which the
// late pass runs in the sanitizer tree).
TEST_F(EcsWorldTest, MembershipAndMaskMistakesAreCaught) {
    // The cases below expect the process to die on an assert; with asserts configured off nothing
    // would stop it.
    if (!WAYFARE_ASSERTS) {
        GTEST_SKIP() << "configured with WAYFARE_ASSERTS=OFF";
    }
    SysA& sys = MakeSystem<SysA>();
    SceneObject& o = MakeEntity<CA, CC>("city");
    // Leaves the entity carrying CC with its bit clear, the state the last case needs: a bit for a
    // type the entity does carry, set behind the world's back.
    EntityOf(o).DisableComponent<CC>();
    engine->RunFrames(2);
    Entity& e = EntityOf(o);
    EntitiesArchetype& members = *sys.Archetype();
    ComponentTypeSet needsB = ComponentTypeSet::Of<CB>();
    ComponentTypeSet none;
    ComponentTypeSet excludesC = ComponentTypeSet::Of<CC>();
    EntitiesArchetype& withB = World().GetArchetype(needsB, none);
    // The result is not kept, but the archetype must exist. The entity belongs to it while its CC
    // bit is clear; setting that bit makes the mask unsuitable while the membership stays. Without
    // this archetype the last case would contradict nothing, since the other two give the same
    // answer with or without CC.
    World().GetArchetype(none, excludesC);
    ASSERT_TRUE(members.Contains(e));
    // The last case changes the mask without raising this flag, so it must be down before the
    // mistakes begin.
    ASSERT_FALSE(e.NeedToUpdateRegistration);

    // Each mistake is followed by the world's check; the archetype's own asserts fire before it.
    struct Case {
        const char* Mistake;
        std::function<void()> Make;
        // EXPECT_DEATH matches this as a regular expression against the dying process's error
        // output, so special characters in an assert text would need escaping.
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"a member added again", [&] { members.AddEntity(e); }, "an entity joins an archetype once"},
        {"added where its mask does not suit", [&] { withB.AddEntity(e); },
         "an entity joins only an archetype its mask suits"},
        {"the bit of an enabled component cleared", [&] { e.ComponentsBitSet.ClearBit(CA::ID()); },
         "an enabled component's type is in its entity's mask"},
        {"the bit of a type it does not carry set", [&] { e.ComponentsBitSet.SetBit(CB::ID()); },
         "a mask bit names a component type the entity carries"},
        {"the bit of its disabled component set without flagging it",
         [&] { e.ComponentsBitSet.SetBit(CC::ID()); },
         "a matched entity is a member of exactly the archetypes its mask suits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mistake);
        // The statement runs in a child process, so each case starts from the same intact world
        // and the changes made by one never reach the next.
        EXPECT_DEATH(
            {
                c.Make();
                World().CheckInvariants();
            },
            c.Message);
    }
    World().CheckInvariants(); // the mistakes were made in the dying copies only
}

} // namespace
} // namespace wf::test
