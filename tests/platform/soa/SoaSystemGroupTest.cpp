// System groups: hook order, ownership, shared services and misuse.
#include "platform/soa/SoaSystemGroup.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {
namespace {

// Shared service that collects the hook calls in order. The group hands back the caller's own
// object, so a test can read the lines directly.
struct Journal {
    std::vector<std::string> Lines;
};

// Component of the entities that Mover advances. The misuse test also asks for it as a shared
// service, which fails because no such service was set.
struct Progress {
    float Value = 0.0f;
};

// Writes every hook call into the journal it finds among the group's shared services.
class Recorder : public ISoaSystem {
public:
    explicit Recorder(std::string name, bool failInit = false)
        : _name(std::move(name)), _failInit(failInit) {}
    // The line is written before the throw, so a failed Init still shows up in the journal.
    void Init(SoaSystemGroup& systems) override {
        systems.Shared<Journal>().Lines.push_back("Init " + _name);
        if (_failInit) {
            throw std::runtime_error("Init failed");
        }
    }
    void Run(SoaSystemGroup& systems) override { systems.Shared<Journal>().Lines.push_back("Run " + _name); }
    void Destroy(SoaSystemGroup& systems) override {
        systems.Shared<Journal>().Lines.push_back("Destroy " + _name);
    }

private:
    std::string _name;
    bool _failInit;
};

// Advances every Progress by a quarter and deletes the entities that reach 1, through the world the
// group hands it.
class Mover : public ISoaSystem {
public:
    // Deletes only the entity being visited, and does not touch p after that, since the component
    // goes with its entity. Quarters are exact in binary floating point, so 0.5 reaches exactly
    // 1.0 after two runs.
    void Run(SoaSystemGroup& systems) override {
        SoaWorld& world = systems.World();
        world.Filter<SoaInclude<Progress>>().Each([&](SoaEntity e, Progress& p) {
            p.Value += 0.25f;
            if (p.Value >= 1.0f) {
                world.DelEntity(e);
            }
        });
    }
};

TEST(SoaSystemGroup, HooksRunInOrderAndDestroyOnceWhetherOwnedOrObserved) {
    SoaWorld world;
    Journal journal;
    // Added by reference and not owned by the group, so it is declared outside the block and
    // outlives it.
    Recorder observed("observed");
    {
        SoaSystemGroup group(world);
        group.SetShared(journal);
        // Passing a unique_ptr hands the system over, while passing a reference merely observes
        // it. Both kinds share one order, that of the Add calls, and no hook runs until Init.
        group.Add(std::make_unique<Recorder>("first")).Add(observed).Add(std::make_unique<Recorder>("last"));
        EXPECT_TRUE(journal.Lines.empty());
        group.Init();
        group.Run();
        group.Run();
        // Destroy goes through the systems in the order they were added, not in reverse, and
        // leaves the group uninitialised.
        group.Destroy();
        EXPECT_FALSE(group.IsInitialized());
    } // the destructor must not destroy a second time
    const std::vector<std::string> expected = {
        "Init first", "Init observed", "Init last", "Run first",     "Run observed",     "Run last",
        "Run first",  "Run observed",  "Run last",  "Destroy first", "Destroy observed", "Destroy last"};
    EXPECT_EQ(journal.Lines, expected);
}

TEST(SoaSystemGroup, DestructorDestroysAnInitialisedGroupButNotAnUninitialisedOne) {
    SoaWorld world;
    Journal journal;
    {
        // Leaves the block without an explicit Destroy, so the "Destroy a" line has to come from
        // the destructor. The journal lives outside the block because the destructor still writes
        // to it.
        SoaSystemGroup group(world);
        group.SetShared(journal).Add(std::make_unique<Recorder>("a"));
        group.Init();
    }
    {
        // Its system never got Init, so the destructor must not call Destroy on it, and the
        // journal gains no line.
        SoaSystemGroup group(world);
        group.SetShared(journal).Add(std::make_unique<Recorder>("never initialised"));
    }
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"Init a", "Destroy a"}));
}

TEST(SoaSystemGroup, FailingInitDestroysTheSystemsBeforeItAndStopsTheGroup) {
    SoaWorld world;
    Journal journal;
    SoaSystemGroup group(world);
    group.SetShared(journal)
        .Add(std::make_unique<Recorder>("ok"))
        .Add(std::make_unique<Recorder>("bad", true))
        .Add(std::make_unique<Recorder>("later"));
    // The exception reaches the caller after the clean-up. "ok" is destroyed because its Init
    // succeeded, "bad" is not because its own failed, and "later" is never touched.
    EXPECT_THROW(group.Init(), std::runtime_error);
    EXPECT_THROW(group.Run(), std::logic_error);
    // The group is still alive at this point, so "Destroy ok" was written by the failing Init and
    // not by the destructor.
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"Init ok", "Init bad", "Destroy ok"}));
}

TEST(SoaSystemGroup, MisuseIsRefused) {
    SoaWorld world;
    Journal journal;
    Recorder spare("spare");
    // Prepare brings a fresh group into the state under test and must not throw; Misuse is the one
    // call expected to throw.
    struct Case {
        std::string Label;
        std::function<void(SoaSystemGroup&)> Prepare;
        std::function<void(SoaSystemGroup&)> Misuse;
        bool InvalidArgument; // else a logic error
    };
    const std::vector<Case> cases = {
        {"Run before Init", [](SoaSystemGroup&) {}, [](SoaSystemGroup& g) { g.Run(); }, false},
        {"Init twice", [](SoaSystemGroup& g) { g.Init(); }, [](SoaSystemGroup& g) { g.Init(); }, false},
        {"Add after Init", [](SoaSystemGroup& g) { g.Init(); }, [&](SoaSystemGroup& g) { g.Add(spare); },
         false},
        {"Run after Destroy", [](SoaSystemGroup& g) { g.Init(), g.Destroy(); },
         [](SoaSystemGroup& g) { g.Run(); }, false},
        {"Init after Destroy", [](SoaSystemGroup& g) { g.Destroy(); }, [](SoaSystemGroup& g) { g.Init(); },
         false},
        {"missing shared service", [](SoaSystemGroup&) {}, [](SoaSystemGroup& g) { g.Shared<Progress>(); },
         false},
        {"null system", [](SoaSystemGroup&) {},
         [](SoaSystemGroup& g) { g.Add(std::unique_ptr<ISoaSystem>()); }, true},
    };
    for (const Case& c : cases) {
        SoaSystemGroup group(world);
        group.SetShared(journal);
        c.Prepare(group);
        // std::invalid_argument derives from std::logic_error, so the null system is checked
        // against the narrower type.
        if (c.InvalidArgument) {
            EXPECT_THROW(c.Misuse(group), std::invalid_argument) << c.Label;
        } else {
            EXPECT_THROW(c.Misuse(group), std::logic_error) << c.Label;
        }
        // Must be accepted in whatever state the case left the group: never initialised, running
        // or already destroyed.
        group.Destroy();
    }
}

TEST(SoaSystemGroup, SharedServiceIsReplacedByType) {
    SoaWorld world;
    Journal first;
    Journal second;
    SoaSystemGroup group(world);
    // TryShared answers a missing service with null, where Shared throws.
    EXPECT_EQ(group.TryShared<Journal>(), nullptr);
    // Services are looked up by type, so the second Journal takes the place of the first, and the
    // address check shows that no copy is made.
    group.SetShared(first).SetShared(second);
    EXPECT_EQ(&group.Shared<Journal>(), &second);
}

TEST(SoaSystemGroup, SystemsChangeTheWorldTheGroupRunsOn) {
    SoaWorld world;
    SoaSystemGroup group(world);
    group.Add(std::make_unique<Mover>());
    group.Init();
    // The entities are created after Init, so Mover has to find them in the world when it runs.
    const SoaEntity slow = world.NewEntity();
    const SoaEntity fast = world.NewEntity();
    world.Add<Progress>(slow, 0.0f);
    world.Add<Progress>(fast, 0.5f);
    // Two runs take slow from 0 to 0.25 and 0.5, and fast from 0.5 to 0.75 and 1.0, where it is
    // deleted.
    group.Run();
    group.Run();
    EXPECT_FALSE(world.IsAlive(fast));
    ASSERT_TRUE(world.IsAlive(slow));
    EXPECT_EQ(world.Get<Progress>(slow).Value, 0.5f);
}

} // namespace
} // namespace wf
