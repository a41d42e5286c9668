// A relaunch in the same process (a new engine, as every test makes): singletons, the managers
// container and the event system begin again, and nothing of the last run answers in the new one.
#include "framework/core/Manager.h"
#include "framework/core/Singleton.h"
#include "platform/input/EventSystem.h"
#include "support/EngineTest.h"
#include "support/PointerEvents.h"

namespace wf::test {
namespace {

class Counted : public Singleton<Counted> {
public:
    // Static, so the count survives a relaunch and also carries over from earlier tests in the
    // process: compare it with a saved value, not with zero.
    static inline int Initializations = 0;

    void Initialization() override { ++Initializations; }
};

class MKept : public Manager<MKept> {};

class RelaunchTest : public EngineTest {};

TEST_F(RelaunchTest, ASingletonOfAQuitRunIsMadeAndInitialisedAgainInTheNext) {
    const int before = Counted::Initializations;
    ASSERT_NE(Counted::Instance(), nullptr);
    engine->NotifyQuit();
    ASSERT_TRUE(Counted::IsShuttingDown());

    Relaunch();
    EXPECT_FALSE(Counted::IsShuttingDown());
    Counted* again = Counted::Instance();
    ASSERT_NE(again, nullptr);
    // Looked up through the new engine's scenes, because comparing with the old address would
    // prove nothing: freed memory may be handed out again.
    EXPECT_EQ(engine->Scenes().FindBehaviour<Counted>(true), again) << "the instance lives in the new run";
    // One initialisation for each run: with before at 0, the first Instance() makes it 1 and the
    // one after the relaunch makes it 2.
    EXPECT_EQ(Counted::Initializations, before + 2);
}

TEST_F(RelaunchTest, AManagerOfTheLastRunIsNotResolvedUntilItsNewInstanceRegisters) {
    Make("Kept").AddBehaviour<MKept>();
    Frames(1);
    ASSERT_NE(Managers::Resolve<MKept>(), nullptr);
    ASSERT_FALSE(ManagersContainer::Instance()->CatalogedTypes().empty());

    Relaunch();
    EXPECT_EQ(Managers::Resolve<MKept>(), nullptr);
    EXPECT_TRUE(ManagersContainer::Instance()->CatalogedTypes().empty());
    auto& next = Make("Kept").AddBehaviour<MKept>();
    Frames(1);
    EXPECT_EQ(Managers::Resolve<MKept>(), &next);
}

TEST_F(RelaunchTest, TheEventSystemOfTheLastRunHoldsNoPointerAndHandlesNothing) {
    auto& first = Make("EventSystem").AddBehaviour<EventSystem>();
    // The finger goes down and is never lifted, so the old event system still counts one touch
    // when its run ends; a count carried over would show up below.
    PushPointer(*backend, PlatformEventType::PointerDown, 100, {200.0f, 300.0f});
    Frames(1);
    ASSERT_EQ(EventSystem::Current(), &first);
    ASSERT_EQ(first.TouchCount(), 1);

    Relaunch();
    EXPECT_EQ(EventSystem::Current(), nullptr);
    auto& next = Make("EventSystem").AddBehaviour<EventSystem>();
    Frames(1);
    EXPECT_EQ(EventSystem::Current(), &next);
    EXPECT_EQ(next.TouchCount(), 0) << "the finger of the last run is not down in this one";
}

} // namespace
} // namespace wf::test
