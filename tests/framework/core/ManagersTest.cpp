/*
 * Drives the life of a manager through real engine frames: initialisation, registration, lookup,
 * disabling and quitting. Resolve gives an answer at once or null, while ResolveAsync waits for a
 * registration, a timeout or the last registered instance. MSlow holds its initialisation open
 * until a test sets Release, which makes the time before registration observable; MQuick adds
 * nothing to the base and is registered within a frame. Settings on MSlow must be made before its
 * object becomes active, because initialisation reads them as it begins.
 */
#include "framework/core/Manager.h"
#include "platform/async/Awaiters.h"
#include "support/EngineTest.h"

namespace wf::test {
namespace {

// A manager whose initialisation ends when the test says so.
class MSlow : public Manager<MSlow> {
public:
    // Stays completed once set, so a later initialisation of the same manager passes straight
    // through it.
    Completion<bool> Release;
    int Initialisations = 0;
    int Disables = 0;
    bool ForceDuringInit = false;
    // Has an effect only together with ForceDuringInit.
    bool ForceTwice = false;
    bool AbortDuringInit = false;

protected:
    AsyncTask<> ManagerInitialization() override {
        ++Initialisations;
        if (ForceDuringInit) {
            ForceRegistration();
            if (ForceTwice) {
                ForceRegistration();
            }
        }
        if (AbortDuringInit) {
            AbortRegistration();
        }
        // The forced or aborted registration above has already happened when this wait begins, so
        // a test can see its effect before setting Release.
        co_await Release;
    }
    void OnManagerDisable() override { ++Disables; }
};

class MQuick : public Manager<MQuick> {};
// Derives from MQuick and not from Manager of itself, so it has no registration type of its own.
class MQuickChild : public MQuick {};

class ManagersTest : public EngineTest {};

TEST_F(ManagersTest, ResolveGivesNothingUntilInitialisationEndsAndAsyncCompletesThatFrame) {
    auto& m = Make("Slow").AddBehaviour<MSlow>();
    EXPECT_EQ(Managers::Resolve<MSlow>(), nullptr);

    MSlow* resolved = nullptr;
    bool done = false;
    // The lambda is named so that it outlives the wait: the coroutine reaches its captures through
    // the lambda object, which must still exist when it resumes.
    auto waiter = [&]() -> AsyncTask<> {
        resolved = co_await Managers::ResolveAsync<MSlow>();
        done = true;
    };
    waiter().Forget();
    Frames(5);
    EXPECT_FALSE(done);
    m.Release.SetResult(true);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(resolved, &m);
    EXPECT_EQ(Managers::Resolve<MSlow>(), &m);
}

TEST_F(ManagersTest, ResolveAsyncOfARegisteredManagerCompletesAtOnce) {
    auto& m = Make("Quick").AddBehaviour<MQuick>();
    Frames(1);
    ASSERT_EQ(Managers::Resolve<MQuick>(), &m);
    auto task = Managers::ResolveAsync<MQuick>();
    EXPECT_TRUE(task.IsDone());
}

TEST_F(ManagersTest, LastRegisteredButDisabledManagerIsStillTakenAtOnce) {
    auto& obj = Make("Quick");
    auto& m = obj.AddBehaviour<MQuick>();
    Frames(1);
    // Disabling unregisters the manager, so Resolve gives null although the container still
    // remembers the instance.
    obj.SetActive(false);
    EXPECT_EQ(Managers::Resolve<MQuick>(), nullptr);
    MQuick* got = nullptr;
    [&]() -> AsyncTask<> { got = co_await Managers::ResolveAsync<MQuick>(); }().Forget();
    EXPECT_EQ(got, &m); // no frame has run: it came from the container's last registration
}

TEST_F(ManagersTest, AnUnregisteredSubclassDoesNotSatisfyAWaitForItsBase) {
    // The child registers under its base's type; once it is switched off only the container's
    // "last registered" value remembers it, and that is matched by exact type.
    auto& obj = Make("Child");
    obj.AddBehaviour<MQuickChild>();
    Frames(1);
    obj.SetActive(false);
    bool done = false;
    // A non-null marker that is never dereferenced. Finding null later proves that the waiter
    // wrote the result and that it did not just keep its starting value.
    MQuick* got = reinterpret_cast<MQuick*>(1);
    auto waiter = [&]() -> AsyncTask<> {
        got = co_await ManagersContainer::Instance()->ResolveAsync<MQuick>(1.0f);
        done = true;
    };
    waiter().Forget();
    // Runs past the 1 second limit given to ResolveAsync, so the wait ends by timing out with
    // null.
    Seconds(1.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(log.Contains("[ManagersContainer]: Awaiting for MQuick Manager timed out!"));
}

TEST_F(ManagersTest, ForceRegistrationMakesItResolvableAtOnceAndOnlyOnce) {
    auto& obj = Make("Slow");
    // The object is inactive while the manager is added, which leaves time to set the flags before
    // initialisation starts.
    obj.SetActive(false);
    auto& m = obj.AddBehaviour<MSlow>();
    m.ForceDuringInit = true;
    m.ForceTwice = true;
    obj.SetActive(true);
    // No frame has run since activation: the forced registration took place inside SetActive, with
    // Release still pending.
    EXPECT_EQ(Managers::Resolve<MSlow>(), &m);
    EXPECT_TRUE(log.Contains("[Manager]: Manager MSlow is already registered."));
    // Initialisation now ends in the normal way, and that end must not try to register the manager
    // a second time.
    m.Release.SetResult(true);
    Frames(2);
    EXPECT_EQ(log.CountContaining("Couldn't register manager"), 0);
    EXPECT_EQ(Managers::Resolve<MSlow>(), &m);
}

TEST_F(ManagersTest, AbortedManagerIsNeverRegisteredAndTheAllWaitTimesOut) {
    auto& obj = Make("Slow");
    obj.SetActive(false);
    auto& m = obj.AddBehaviour<MSlow>();
    m.AbortDuringInit = true;
    obj.SetActive(true);
    // Initialisation may finish, so what keeps the manager out is the abort and not a pending
    // wait.
    m.Release.SetResult(true);
    bool all = false;
    auto waiter = [&]() -> AsyncTask<> {
        co_await Managers::AllManagersRegistration();
        all = true;
    };
    waiter().Forget();
    // The wait for all managers gives up between 29 and 30.5 seconds: it is still pending here and
    // over after the next 1.5.
    Seconds(29.0);
    EXPECT_FALSE(all);
    Seconds(1.5);
    EXPECT_TRUE(all);
    EXPECT_EQ(Managers::Resolve<MSlow>(), nullptr);
    EXPECT_TRUE(log.Contains("[ManagersContainer]: Awaiting for MSlow Manager timed out!"));
}

TEST_F(ManagersTest, DisableAndEnableUnregistersReinitialisesAndRegistersAgain) {
    auto& obj = Make("Slow");
    auto& m = obj.AddBehaviour<MSlow>();
    m.Release.SetResult(true);
    Frames(1);
    ASSERT_EQ(Managers::Resolve<MSlow>(), &m);
    int bagEnded = 0;
    // Counts how often the lifetime bag is emptied; disabling must do it once, before the manager
    // is enabled again.
    m.LifetimeDisposables.Add([&] { ++bagEnded; });
    obj.SetActive(false);
    EXPECT_EQ(Managers::Resolve<MSlow>(), nullptr);
    EXPECT_EQ(bagEnded, 1);
    EXPECT_EQ(m.Disables, 1);
    obj.SetActive(true);
    Frames(1);
    // Enabling runs initialisation anew. Release is already set, so one frame is enough to
    // register again.
    EXPECT_EQ(m.Initialisations, 2);
    EXPECT_EQ(Managers::Resolve<MSlow>(), &m);
}

TEST_F(ManagersTest, DuplicateManagerIsRefusedAndTheFirstStays) {
    auto& first = Make("A").AddBehaviour<MQuick>();
    Make("B").AddBehaviour<MQuick>();
    Frames(1);
    EXPECT_EQ(Managers::Resolve<MQuick>(), &first);
    EXPECT_TRUE(
        log.Contains("[ManagersContainer]: Couldn't add MQuick manager to catalog Another instance of this "
                     "manager is already added."));
    // The duplicate is refused twice, on entering the catalog and on registering; the second
    // message names the refused object, B.
    EXPECT_TRUE(
        log.Contains("[ManagersContainer]: Couldn't register manager MQuick -> B! Another instance of this "
                     "manager is already registered."));
}

TEST_F(ManagersTest, AfterQuitTheContainerAndResolveGiveNothing) {
    Make("Quick").AddBehaviour<MQuick>();
    Frames(1);
    engine->NotifyQuit();
    EXPECT_EQ(ManagersContainer::Instance(), nullptr);
    EXPECT_EQ(Managers::Resolve<MQuick>(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Instance 'wf::ManagersContainer' already destroyed. Returning null."));
}

TEST_F(ManagersTest, AWaiterWhoseOwnerIsDestroyedNeverGoesOn) {
    struct Waiter : Behaviour {
        bool* after;
        explicit Waiter(bool* a) : after(a) {}
        void OnStart() override {
            // The flag is passed as a parameter and not captured, so the coroutine keeps its own
            // copy of the pointer after the temporary lambda is gone.
            [](bool* flag) -> AsyncTask<> {
                co_await Managers::ResolveAsync<MSlow>();
                *flag = true;
            }(after)
                                  .Forget();
        }
    };
    bool after = false;
    auto& obj = Make("Waiter");
    obj.AddBehaviour<Waiter>(&after);
    auto& m = Make("Slow").AddBehaviour<MSlow>();
    // Lets OnStart run and the waiter suspend on MSlow before its owner is destroyed.
    Frames(2);
    SceneObject::Destroy(obj);
    Frames(1);
    // MSlow can now register, which would have resumed the waiter had its owner still been there.
    m.Release.SetResult(true);
    Frames(3);
    EXPECT_FALSE(after);
}

} // namespace
} // namespace wf::test
