// Interfaces provided to the parts below: providing, resolving and withdrawing them, managers that
// provide theirs with their registration, providers that go without withdrawing, and the two
// helpers that report what is missing.
#include "framework/core/Manager.h"
#include "framework/core/Needs.h"
#include "platform/async/Awaiters.h"
#include "support/EngineTest.h"

#include <optional>
#include <string>

namespace wf::test {
namespace {

class IBell {
public:
    virtual ~IBell() = default;
    virtual void Ring() = 0;
};

class ILamp {
public:
    virtual ~ILamp() = default;
    virtual void Light() = 0;
};

class FakeBell : public IBell {
public:
    int Rings = 0;
    void Ring() override { ++Rings; }
};

// A manager that is both, provided while it is registered.
class MBellTower : public Manager<MBellTower, IBell, ILamp> {
public:
    Completion<bool> Release;
    bool WaitForRelease = false;
    void Ring() override {}
    void Light() override {}

protected:
    AsyncTask<> ManagerInitialization() override {
        if (WaitForRelease) {
            co_await Release;
        }
    }
};

// A behaviour that provides itself while it is enabled, as a popup does.
class BellPopup : public Behaviour, public IBell {
public:
    void Ring() override {}
    Subscription* Leaked = nullptr; // when set, the handle is kept there instead of in the bag

protected:
    void OnEnabled() override {
        Subscription provision = Managers::Provide<IBell>(*this);
        if (Leaked) {
            *Leaked = std::move(provision);
        } else {
            _whileEnabled.Add(std::move(provision));
        }
    }
    void OnDisabled() override { _whileEnabled.Clear(); }

private:
    SubscriptionBag _whileEnabled;
};

class MManagerA : public Manager<MManagerA> {};
class MManagerB : public Manager<MManagerB> {};
class MNeverThere : public Manager<MNeverThere> {};
class MAlsoNever : public Manager<MAlsoNever> {};

// A part below, with the helpers as it uses them.
class Consumer : public MBWithLog {
public:
    Needs<IBell> Bell{*this, LogLevel::Info, "nothing rings"};
    Needs<ILamp> Lamp{*this, LogLevel::Error, "the room stays dark"};
};

class ProvidedInterfacesTest : public EngineTest {};

TEST_F(ProvidedInterfacesTest, AProvisionHoldsUntilItsHandleIsDisposedAndOnlyItsOwn) {
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
    FakeBell first;
    FakeBell second;
    Subscription firstHandle = Managers::Provide<IBell>(first);
    EXPECT_EQ(Managers::Resolve<IBell>(), &first);
    EXPECT_EQ(Managers::Resolve<ILamp>(), nullptr);

    // A second implementation while one is held is refused and its handle withdraws nothing.
    Subscription refused = Managers::Provide<IBell>(second);
    EXPECT_FALSE(refused.IsActive());
    EXPECT_TRUE(log.Contains("[ManagersContainer]: Couldn't provide IBell! Another implementation of it is "
                             "already provided."));
    EXPECT_EQ(Managers::Resolve<IBell>(), &first);

    firstHandle.Dispose();
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
    Subscription secondHandle = Managers::Provide<IBell>(second);
    firstHandle.Dispose(); // already ended: it cannot take the new provision away
    EXPECT_EQ(Managers::Resolve<IBell>(), &second);
    { Subscription scoped = std::move(secondHandle); } // a handle going out of scope withdraws too
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
}

TEST_F(ProvidedInterfacesTest, AManagersInterfacesComeAndGoWithItsRegistration) {
    SceneObject& object = Make("Tower");
    object.SetActive(false);
    auto& tower = object.AddBehaviour<MBellTower>();
    tower.WaitForRelease = true;
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr); // still initialising
    tower.Release.SetResult(true);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<MBellTower>(), &tower);
    EXPECT_EQ(Managers::Resolve<IBell>(), static_cast<IBell*>(&tower));
    EXPECT_EQ(Managers::Resolve<ILamp>(), static_cast<ILamp*>(&tower));

    object.SetActive(false);
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
    EXPECT_EQ(Managers::Resolve<ILamp>(), nullptr);
    // Withdrawn, so another part may provide it meanwhile; the tower's comes back after it.
    FakeBell stand;
    Subscription standIn = Managers::Provide<IBell>(stand);
    EXPECT_EQ(Managers::Resolve<IBell>(), &stand);
    standIn.Dispose();
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<IBell>(), static_cast<IBell*>(&tower));

    tower.AbortRegistration();
    EXPECT_EQ(Managers::Resolve<ILamp>(), nullptr);
    object.SetActive(false);
    object.SetActive(true);
    Frames(1);
    ASSERT_EQ(Managers::Resolve<ILamp>(), static_cast<ILamp*>(&tower));

    SceneObject::Destroy(object);
    Frames(1);
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
    EXPECT_EQ(Managers::Resolve<ILamp>(), nullptr);
}

TEST_F(ProvidedInterfacesTest, AProviderDestroyedWithoutWithdrawingLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool leakTheHandle; // the handle outlives the provider, in a place the provider never clears
    };
    for (const Case& c : {Case{"handle in the provider's bag", false}, Case{"handle kept elsewhere", true}}) {
        SCOPED_TRACE(c.name);
        Subscription leaked;
        SceneObject& object = Make("Popup");
        object.SetActive(false);
        auto& popup = object.AddBehaviour<BellPopup>();
        popup.Leaked = c.leakTheHandle ? &leaked : nullptr;
        object.SetActive(true);
        ASSERT_EQ(Managers::Resolve<IBell>(), static_cast<IBell*>(&popup));

        SceneObject::Destroy(object);
        Frames(1);
        EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
        // The place is free again, and the old handle cannot take the new provision away.
        FakeBell next;
        Subscription nextHandle = Managers::Provide<IBell>(next);
        EXPECT_EQ(Managers::Resolve<IBell>(), &next);
        leaked.Dispose();
        EXPECT_EQ(Managers::Resolve<IBell>(), &next);
    }
}

TEST_F(ProvidedInterfacesTest, AHandleThatOutlivesTheEngineEndsQuietly) {
    FakeBell bell;
    Subscription handle = Managers::Provide<IBell>(bell);
    Relaunch(); // the container went with the old engine
    EXPECT_EQ(Managers::Resolve<IBell>(), nullptr);
    handle.Dispose();
    Subscription fresh = Managers::Provide<IBell>(bell);
    EXPECT_EQ(Managers::Resolve<IBell>(), &bell);
}

TEST_F(ProvidedInterfacesTest, NeedsReportsEachAbsenceOnceAtItsLevel) {
    auto& consumer = Make("Consumer").AddBehaviour<Consumer>();
    const std::string bellLine = "[Consumer]:</b> IBell is not available: nothing rings";
    EXPECT_EQ(consumer.Bell.Get(), nullptr);
    EXPECT_EQ(consumer.Bell.Get(), nullptr);
    EXPECT_EQ(log.CountContaining(bellLine), 1);

    FakeBell bell;
    Subscription handle = Managers::Provide<IBell>(bell);
    ASSERT_EQ(consumer.Bell.Get(), &bell);
    consumer.Bell.Get()->Ring();
    EXPECT_EQ(bell.Rings, 1);
    EXPECT_EQ(log.CountContaining(bellLine), 1);

    handle.Dispose(); // gone again: a new absence
    EXPECT_EQ(consumer.Bell.Get(), nullptr);
    EXPECT_EQ(consumer.Bell.Get(), nullptr);
    EXPECT_EQ(log.CountContaining(bellLine), 2);

    const int errors = log.Count(LogLevel::Error);
    EXPECT_EQ(consumer.Lamp.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), errors + 1);
    EXPECT_TRUE(log.Contains("ILamp is not available: the room stays dark"));
    for (const LogLine& line : log.Lines()) {
        if (line.Text.find(bellLine) != std::string::npos) {
            EXPECT_EQ(line.Level, LogLevel::Info);
        }
    }
}

TEST_F(ProvidedInterfacesTest, ResolveAllAsyncNamesEveryMissingManagerInOneLine) {
    auto& a = Make("A").AddBehaviour<MManagerA>();
    auto& b = Make("B").AddBehaviour<MManagerB>();
    auto& consumer = Make("Consumer").AddBehaviour<Consumer>();
    Frames(1);

    MManagerA* gotA = nullptr;
    MManagerB* gotB = nullptr;
    MNeverThere* never = nullptr;
    MAlsoNever* alsoNever = nullptr;
    std::optional<bool> all;
    // Named, so the captures outlive the waits (a temporary lambda would go at the first one).
    auto allThere = [&]() -> AsyncTask<> {
        all = co_await Managers::ResolveAllAsync(consumer, "nothing works", gotA, gotB);
    };
    auto oneMissing = [&]() -> AsyncTask<> {
        all = co_await Managers::ResolveAllAsync(consumer, "half of it works", gotA, never, gotB);
    };
    auto twoMissing = [&]() -> AsyncTask<> {
        all = co_await Managers::ResolveAllAsync(consumer, "nothing works", never, alsoNever);
    };

    allThere().Forget();
    ASSERT_TRUE(all.has_value()); // both registered: at once
    EXPECT_TRUE(*all);
    EXPECT_EQ(gotA, &a);
    EXPECT_EQ(gotB, &b);

    all.reset();
    oneMissing().Forget();
    Seconds(ManagersContainer::DEFAULT_TIMEOUT + 1.0);
    ASSERT_TRUE(all.has_value());
    EXPECT_FALSE(*all);
    EXPECT_EQ(gotA, &a);
    EXPECT_EQ(never, nullptr);
    EXPECT_EQ(gotB, &b);
    EXPECT_EQ(log.CountContaining("[Consumer]:</b> MNeverThere is not available: half of it works"), 1);

    all.reset();
    twoMissing().Forget();
    Seconds(2 * ManagersContainer::DEFAULT_TIMEOUT + 1.0);
    ASSERT_TRUE(all.has_value());
    EXPECT_FALSE(*all);
    EXPECT_TRUE(log.Contains("[Consumer]:</b> MNeverThere, MAlsoNever are not available: nothing works"));
}

} // namespace
} // namespace wf::test
