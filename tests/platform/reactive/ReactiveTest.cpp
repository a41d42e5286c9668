// Signal, ObservableValue, ObservableCollection, SubscriptionBag and the stream operators, with the
// mid-notification changes (disposing, subscribing, destroying the source) that break them first.
#include "platform/reactive/Observable.h"
#include "platform/reactive/ObservableCollection.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/SubscriptionBag.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace wf {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

TEST(Signal, CallsSubscribersInOrderUntilTheirHandleEnds) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Subscription a = signal.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    Subscription b = signal.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    {
        Subscription scoped = signal.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
        signal.Execute(1);
    } // a handle that goes out of scope ends its subscription
    a.Dispose();
    signal.Execute(2);
    b.Release(); // a released handle lives as long as the signal
    signal.Execute(3);
    // The scoped c hears only 1, a is disposed before 2, and b goes on to 3 because Release leaves
    // its subscription in place.
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "b2", "b3"));
    EXPECT_EQ(signal.SubscriberCount(), 1u);
}

// Three subscribers a, b, c; `a` does something to the signal the first time it is called. Each
// case lists who is called in the first Execute and in a second one.
struct MidNotificationCase {
    const char* Name;
    // Writing "struct SignalRig" also declares the type, which is defined only further down.
    std::function<void(struct SignalRig&)> ActionOfA;
    std::vector<std::string> FirstRound;
    std::vector<std::string> SecondRound;
};

struct SignalRig {
    // Held by pointer so that an action can destroy the signal while it is executing.
    std::unique_ptr<Signal<int>> Source = std::make_unique<Signal<int>>();
    // Slots 0, 1 and 2 belong to a, b and c; actions pick their target by index.
    std::vector<Subscription> Handles;
    std::vector<std::string> Calls;
    bool ActionDone = false;

    // Does nothing once the signal is gone, which lets the second round run in every case and come
    // out empty after a destruction.
    void Fire(int v) {
        if (Source) {
            Source->Execute(v);
        }
    }
};

class SignalMidNotification : public ::testing::TestWithParam<MidNotificationCase> {};

TEST_P(SignalMidNotification, OnlyTheRightSubscribersHearEachRound) {
    const MidNotificationCase& c = GetParam();
    SignalRig rig;
    rig.Handles.resize(3);
    rig.Handles[0] = rig.Source->Subscribe([&](int) {
        rig.Calls.push_back("a");
        if (!rig.ActionDone) {
            // Set before the action runs: ExecutesAgain calls a once more from inside it, and an
            // unset flag would make that recurse without end.
            rig.ActionDone = true;
            c.ActionOfA(rig);
        }
    });
    rig.Handles[1] = rig.Source->Subscribe([&](int) { rig.Calls.push_back("b"); });
    rig.Handles[2] = rig.Source->Subscribe([&](int) { rig.Calls.push_back("c"); });

    rig.Fire(1);
    EXPECT_THAT(rig.Calls, ElementsAreArray(c.FirstRound)) << "first round";
    // Cleared so that the second list holds its own round only.
    rig.Calls.clear();
    rig.Fire(2);
    EXPECT_THAT(rig.Calls, ElementsAreArray(c.SecondRound)) << "second round";
}

// A subscriber disposed before its turn stays silent in the same round, and one added during a
// round waits for the next. In ExecutesAgain the inner round runs to its end inside a's call: the
// outer a, then the inner a, b, c, then the outer b, c.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignalMidNotification,
    ::testing::Values(
        MidNotificationCase{
            "DisposesALaterSubscriber", [](SignalRig& r) { r.Handles[1].Dispose(); }, {"a", "c"}, {"a", "c"}},
        MidNotificationCase{
            "DisposesItself", [](SignalRig& r) { r.Handles[0].Dispose(); }, {"a", "b", "c"}, {"b", "c"}},
        MidNotificationCase{"DisposesEveryone",
                            [](SignalRig& r) {
                                // This also ends the handle of the callback that is running, so
                                // its function must stay usable until it returns.
                                for (auto& h : r.Handles) {
                                    h.Dispose();
                                }
                            },
                            {"a"},
                            {}},
        MidNotificationCase{"SubscribesANewOne",
                            [](SignalRig& r) {
                                // The handle is stored because dropping it would end the new
                                // subscription at once.
                                r.Handles.push_back(
                                    r.Source->Subscribe([&r](int) { r.Calls.push_back("new"); }));
                            },
                            {"a", "b", "c"},
                            {"a", "b", "c", "new"}},
        MidNotificationCase{"DestroysTheSignal", [](SignalRig& r) { r.Source.reset(); }, {"a"}, {}},
        MidNotificationCase{"ExecutesAgain",
                            [](SignalRig& r) { r.Fire(9); },
                            {"a", "a", "b", "c", "b", "c"},
                            {"a", "b", "c"}}),
    [](const ::testing::TestParamInfo<MidNotificationCase>& caseInfo) {
        // The returned text becomes part of the test's name, so each case name must be unique and
        // made of letters, digits or underscores.
        return std::string(caseInfo.param.Name);
    });

TEST(Signal, HandlesOutliveTheSignalSafely) {
    Subscription handle;
    std::function<Subscription(std::function<void(const int&)>)> subscribeLater;
    {
        Signal<int> signal;
        handle = signal.Subscribe([](int) {});
        // Takes a function that can subscribe later without holding the signal itself; it is
        // called below, once the signal has been destroyed.
        subscribeLater = signal.Subscriber();
    }
    handle.Dispose(); // the signal is gone: nothing to end, nothing to touch
    Subscription late = subscribeLater([](int) { ADD_FAILURE() << "a dead signal delivered"; });
    // Subscribing to a dead signal yields an inactive handle rather than an error.
    EXPECT_FALSE(late.IsActive());
}

TEST(ObservableValue, NotifiesChangesOnlyAndGreetsNewSubscribers) {
    ObservableValue<int> value(5);
    std::vector<int> seen;
    std::vector<int> changesOnly;
    // Subscribe delivers the current 5 straight away, while SubscribeToChanges waits for the next
    // change; this is why only the first list starts with 5.
    Subscription s = value.Subscribe([&](int v) { seen.push_back(v); });
    Subscription c = value.SubscribeToChanges([&](int v) { changesOnly.push_back(v); });
    value = 6;
    value = 6; // equal: nobody hears
    // Stores 7 without telling anyone. ForceNotify then sends it, and the SetValue(7) after that
    // is an equal value, so 7 is heard once.
    value.SetSilently(7);
    value.ForceNotify(); // re-sends what it holds now
    value.SetValue(7);
    EXPECT_THAT(seen, ElementsAre(5, 6, 7));
    EXPECT_THAT(changesOnly, ElementsAre(6, 7));
    EXPECT_EQ(value.Value(), 7);
}

TEST(ObservableValue, SetAgainInsideItsNotificationLeavesEveryoneOnTheLastValue) {
    // The first subscriber clamps the value; every subscriber must end up believing the clamped
    // value, and the last value each one heard must be what the value holds.
    ObservableValue<int> value(0);
    std::vector<int> first, second, third;
    Subscription a = value.SubscribeToChanges([&](int v) {
        first.push_back(v);
        if (v > 10) {
            // This set happens while 50 is still being delivered. It has to wait until b and c
            // have heard 50; delivered at once, it would give them 10 first and the stale 50 last.
            value = 10;
        }
    });
    Subscription b = value.SubscribeToChanges([&](int v) { second.push_back(v); });
    Subscription c = value.SubscribeToChanges([&](int v) { third.push_back(v); });
    value = 50;
    EXPECT_EQ(value.Value(), 10);
    // These stop the test early, because back() on an empty vector is undefined.
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(first.back(), 10);
    EXPECT_EQ(second.back(), 10) << "a later subscriber heard the stale value last";
    EXPECT_EQ(third.back(), 10) << "a later subscriber heard the stale value last";
    // Every set reaches everyone, in the order of the sets.
    EXPECT_THAT(first, ElementsAre(50, 10));
    EXPECT_THAT(third, ElementsAre(50, 10));
}

TEST(ObservableValue, ThrowingSubscriberDoesNotSilenceLaterChanges) {
    ObservableValue<int> value(0);
    std::vector<int> seen;
    Subscription a = value.SubscribeToChanges([&](int v) {
        if (v == 1) {
            // The failing round takes this queued value with it: nobody hears 2, neither now nor
            // ahead of the later 3.
            value = 2; // queued behind the round that is about to fail
            throw std::runtime_error("boom");
        }
        seen.push_back(v);
    });
    EXPECT_THROW(value = 1, std::runtime_error);
    // Shows that the exception did not leave the value stuck in its notifying state; in that case
    // 3 would be queued and never delivered.
    value = 3;
    EXPECT_THAT(seen, ElementsAre(3));
    EXPECT_EQ(value.Value(), 3);
}

TEST(ObservableValue, OwnerDestroyedInsideTheNotification) {
    auto value = std::make_unique<ObservableValue<std::string>>("a");
    std::vector<std::string> heard;
    Subscription first = value->SubscribeToChanges([&](const std::string& v) {
        heard.push_back("1:" + v);
        // The callback reads v before the reset and not after, since v is a reference. SetValue
        // has to stop here as well: the second subscriber is not told, and the destroyed value
        // must not be touched on the way out.
        value.reset(); // the owner goes away while it is notifying
    });
    Subscription second = value->SubscribeToChanges([&](const std::string& v) { heard.push_back("2:" + v); });
    value->SetValue("b");
    EXPECT_EQ(value, nullptr);
    EXPECT_THAT(heard, ElementsAre("1:b"));
    // Both handles are ended after their source is gone, which must do nothing.
    first.Dispose();
    second.Dispose();
}

TEST(ObservableCollection, TellsOfEachAdditionAndRemovalWithTheItem) {
    ObservableCollection<std::string> list;
    std::vector<std::string> events;
    Subscription add = list.ObserveAdd([&](const std::string& s) { events.push_back("+" + s); });
    Subscription rem = list.ObserveRemove([&](const std::string& s) { events.push_back("-" + s); });
    list.Add("a");
    list.Add("b");
    list.Add("c");
    list.Add("b");
    // The list goes from a, b, c, b to a, c, b; RemoveAt(0) then leaves c, b.
    EXPECT_TRUE(list.Remove("b")); // the first equal one
    EXPECT_FALSE(list.Remove("zz"));
    list.RemoveAt(0);
    // Index 5 is past the two items left. The call throws before anything is removed, so it adds
    // no event.
    EXPECT_THROW(list.RemoveAt(5), std::invalid_argument);
    EXPECT_THAT(list.Items(), ElementsAre("c", "b"));
    list.Clear(); // last first
    EXPECT_TRUE(list.Empty());
    // A failed Remove leaves no trace here, and Clear reports b before c because it works from the
    // back.
    EXPECT_THAT(events, ElementsAre("+a", "+b", "+c", "+b", "-b", "-a", "-b", "-c"));
}

TEST(ObservableCollection, SubscriberMayChangeTheListWhileBeingTold) {
    ObservableCollection<int> list;
    std::vector<int> added;
    Subscription add = list.ObserveAdd([&](int v) {
        added.push_back(v);
        if (v < 3) {
            // Each addition is reported before the next one starts, so Add(0) leads through 1 and
            // 2 to 3, where the condition stops the chain.
            list.Add(v + 1);
        }
    });
    Subscription rem = list.ObserveRemove([&](int v) {
        if (v == 2) {
            // Removes another item while the removal of 2 is being reported. The nested report
            // carries 1, which does not match, so it ends there and leaves 0 and 3.
            list.Remove(1);
        }
    });
    list.Add(0);
    EXPECT_THAT(added, ElementsAre(0, 1, 2, 3));
    list.Remove(2);
    EXPECT_THAT(list.Items(), ElementsAre(0, 3));
}

// Each operator fed the same values from a Signal; what comes out.
struct OperatorCase {
    const char* Name;
    // Wraps the source in the operators under test; nothing is subscribed until the test does so
    // on the result.
    std::function<Observable<int>(Observable<int>)> Apply;
    std::vector<int> In;
    std::vector<int> Out;
};

class StreamOperator : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(StreamOperator, PassesWhatItShould) {
    const OperatorCase& c = GetParam();
    Signal<int> source;
    std::vector<int> out;
    // The chain of observables is a temporary that ends with this statement, so the subscription
    // must carry all it needs by itself.
    Subscription s = c.Apply(ToObservable(source)).Subscribe([&](int v) { out.push_back(v); });
    for (int v : c.In) {
        source.Execute(v);
    }
    EXPECT_THAT(out, ElementsAreArray(c.Out));
    // At most one, whatever the chain's length; First has already ended its subscription by now,
    // which leaves none.
    EXPECT_LE(source.SubscriberCount(), 1u);
}

// DistinctUntilChanged compares with the previous value only, so a 1 that returns after a 2 passes
// again. In SkipThenDistinct the first 5 is dropped before the comparison, so the second 5 counts
// as new and the result is 5, 6, 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamOperator,
    ::testing::Values(
        OperatorCase{"Skip2", [](Observable<int> o) { return o.Skip(2); }, {1, 2, 3, 4}, {3, 4}},
        OperatorCase{"SkipMoreThanComes", [](Observable<int> o) { return o.Skip(9); }, {1, 2}, {}},
        OperatorCase{"WhereEven",
                     [](Observable<int> o) { return o.Where([](int v) { return v % 2 == 0; }); },
                     {1, 2, 3, 4},
                     {2, 4}},
        OperatorCase{"SelectDoubles",
                     [](Observable<int> o) { return o.Select([](int v) { return v * 2; }); },
                     {1, 5},
                     {2, 10}},
        OperatorCase{"Distinct",
                     [](Observable<int> o) { return o.DistinctUntilChanged(); },
                     {1, 1, 2, 2, 1, 3, 3},
                     {1, 2, 1, 3}},
        OperatorCase{"First", [](Observable<int> o) { return o.First(); }, {7, 8, 9}, {7}},
        OperatorCase{"WhereThenFirst",
                     [](Observable<int> o) { return o.Where([](int v) { return v > 2; }).First(); },
                     {1, 2, 3, 4},
                     {3}},
        OperatorCase{"SkipThenDistinct",
                     [](Observable<int> o) { return o.Skip(1).DistinctUntilChanged(); },
                     {5, 5, 6, 6, 5},
                     {5, 6, 5}}),
    [](const ::testing::TestParamInfo<OperatorCase>& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(StreamOperator, FirstEndsItsUpstreamSubscription) {
    Signal<int> source;
    int calls = 0;
    Subscription s = ToObservable(source).First().Subscribe([&](int) { ++calls; });
    source.Execute(1);
    // The upstream subscription is gone although the handle s is still held.
    EXPECT_EQ(source.SubscriberCount(), 0u);
    source.Execute(2);
    EXPECT_EQ(calls, 1);

    ObservableValue<int> value(4); // a current value is the first one
    std::vector<int> seen;
    // The value 4 arrives while Subscribe is still running, so First is finished before its caller
    // has a handle. The source must still end up with no subscriber.
    Subscription v = ToObservable(value).First().Subscribe([&](int x) { seen.push_back(x); });
    value = 5;
    EXPECT_THAT(seen, ElementsAre(4));
    EXPECT_EQ(value.SubscriberCount(), 0u);
}

TEST(StreamOperator, EachSubscriberKeepsItsOwnState) {
    Signal<int> source;
    Observable<int> skipped = ToObservable(source).Skip(1);
    std::vector<int> early, late;
    Subscription a = skipped.Subscribe([&](int v) { early.push_back(v); });
    source.Execute(1);
    // Has its own skip count: it drops 2 as its first value, although the earlier subscriber has
    // already done its skipping.
    Subscription b = skipped.Subscribe([&](int v) { late.push_back(v); });
    source.Execute(2);
    source.Execute(3);
    EXPECT_THAT(early, ElementsAre(2, 3));
    EXPECT_THAT(late, ElementsAre(3));
}

TEST(StreamOperator, ThrottleFirstDropsValuesInsideTheWindow) {
    Signal<> clicks;
    double now = 0.0;
    std::vector<double> passed;
    // The clock is passed in, so the test sets the time itself and needs no waiting.
    Subscription s = ToObservable(clicks).ThrottleFirst(0.5, [&] { return now; }).Subscribe([&](const Unit&) {
        passed.push_back(now);
    });
    for (double t : {0.0, 0.1, 0.49, 0.5, 0.7, 1.2}) {
        now = t;
        clicks.Execute();
    }
    // The window starts at the last value that passed. 0.5 is exactly 0.5 after 0.0 and passes,
    // 0.7 is only 0.2 after that and is dropped, and 1.2 is 0.7 after it. Had dropped values
    // restarted the window, 0.5 would be missing.
    EXPECT_THAT(passed, ElementsAre(0.0, 0.5, 1.2));
}

TEST(StreamOperator, CombineLatestWaitsForBothThenFollowsEither) {
    ObservableValue<int> money(1);
    Signal<std::string> label;
    std::vector<std::pair<int, std::string>> out;
    Subscription s = CombineLatest(ToObservable(money), ToObservable(label)).Subscribe([&](const auto& p) {
        out.push_back(p);
    });
    // money has already delivered its 1, but label holds no current value, so there is no pair
    // yet.
    EXPECT_THAT(out, IsEmpty());
    label.Execute("x");
    money = 2;
    label.Execute("y");
    // One handle stands for both upstream subscriptions; the counts below show that each source
    // was let go.
    s.Dispose();
    money = 3;
    using P = std::pair<int, std::string>;
    EXPECT_THAT(out, ElementsAre(P{1, "x"}, P{2, "x"}, P{2, "y"}));
    EXPECT_EQ(money.SubscriberCount(), 0u);
    EXPECT_EQ(label.SubscriberCount(), 0u);
}

TEST(StreamOperator, StreamOfAGoneSourceSubscribesToNothing) {
    // Declared outside the block so that the stream outlives the value it was made from.
    std::unique_ptr<Observable<int>> stream;
    {
        ObservableValue<int> value(1);
        stream = std::make_unique<Observable<int>>(ToObservable(value).Skip(1));
    }
    Subscription s = stream->Subscribe([](int) { ADD_FAILURE(); });
    EXPECT_FALSE(s.IsActive());
}

TEST(SubscriptionBag, ClearEndsEverythingInOrderAndTheBagIsReusable) {
    Signal<int> signal;
    std::vector<std::string> order;
    SubscriptionBag bag;
    int heard = 0;
    // AddTo hands the subscription to the bag; without it the temporary handle would end on this
    // line.
    signal.Subscribe([&](int) { ++heard; }).AddTo(bag);
    bag.Add([&] { order.push_back("first action"); });
    bag.Add(Subscription([&] { order.push_back("second handle"); }));
    bag.Add(Subscription()); // an empty handle is not kept
    // The three are the signal subscription, the plain action and the second handle.
    EXPECT_EQ(bag.Count(), 3u);
    signal.Execute(0);
    bag.Clear();
    signal.Execute(0);
    // Only the Execute before Clear was heard.
    EXPECT_EQ(heard, 1);
    EXPECT_THAT(order, ElementsAre("first action", "second handle"));
    EXPECT_TRUE(bag.Empty());

    signal.Subscribe([&](int) { ++heard; }).AddTo(bag); // used again after a clear
    signal.Execute(0);
    EXPECT_EQ(heard, 2);
    {
        SubscriptionBag scoped;
        signal.Subscribe([&](int) { heard += 100; }).AddTo(scoped);
    } // a destroyed bag ends what it holds
    signal.Execute(0);
    // Goes from 2 to 3 and not to 103, so the subscription in the destroyed bag was not called.
    EXPECT_EQ(heard, 3);
}

TEST(SubscriptionBag, HandleAddedWhileClearingIsKeptForTheNextClear) {
    SubscriptionBag bag;
    int ended = 0;
    bag.Add([&] {
        ++ended;
        // Added while Clear is running this outer action. It must be neither lost nor run in the
        // same pass: the count goes to 1 first and to 11 only with the second Clear.
        bag.Add([&] { ended += 10; });
    });
    bag.Clear();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(bag.Count(), 1u);
    bag.Clear();
    EXPECT_EQ(ended, 11);
}

} // namespace
} // namespace wf
