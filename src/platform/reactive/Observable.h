// A stream of values with the few operators the game uses.
//
// An Observable is only a way to subscribe: it keeps no values itself. Streams made from a Signal or
// an ObservableValue stay safe after their source is gone (subscribing then gives an empty handle).
// Every operator subscribes anew for each subscriber, so per-subscriber state (counts, last values,
// throttle windows) is never shared.
#pragma once

#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace wf {

// The value of a stream that carries no value.
struct Unit {
    bool operator==(const Unit&) const = default;
};

template <class T> class Observable {
public:
    using Handler = std::function<void(const T&)>;
    using SubscribeFn = std::function<Subscription(Handler)>;

    explicit Observable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    Subscription Subscribe(Handler handler) const { return _subscribe(std::move(handler)); }

    // Drops the first n values of each subscription.
    Observable Skip(int n) const {
        auto up = _subscribe;
        return Observable([up, n](Handler h) {
            auto left = std::make_shared<int>(n);
            return up([left, h](const T& v) {
                if (*left > 0) {
                    --*left;
                    return;
                }
                h(v);
            });
        });
    }

    Observable Where(std::function<bool(const T&)> pred) const {
        auto up = _subscribe;
        return Observable([up, pred](Handler h) {
            return up([pred, h](const T& v) {
                if (pred(v)) {
                    h(v);
                }
            });
        });
    }

    template <class F> auto Select(F f) const {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        auto up = _subscribe;
        return Observable<U>(
            [up, f](std::function<void(const U&)> h) { return up([f, h](const T& v) { h(f(v)); }); });
    }

    Observable DistinctUntilChanged() const {
        auto up = _subscribe;
        return Observable([up](Handler h) {
            auto last = std::make_shared<std::optional<T>>();
            return up([last, h](const T& v) {
                if (*last && **last == v) {
                    return;
                }
                *last = v;
                h(v);
            });
        });
    }

    // Only the first value; the upstream subscription ends right after it.
    Observable First() const {
        auto up = _subscribe;
        return Observable([up](Handler h) {
            auto upstream = std::make_shared<Subscription>();
            auto done = std::make_shared<bool>(false);
            *upstream = up([upstream, done, h](const T& v) {
                if (*done) {
                    return;
                }
                *done = true;
                // Dispose frees this handler, and the captured `upstream` with it.
                auto keep = upstream; // NOLINT(performance-unnecessary-copy-initialization): outlives Dispose
                h(v);
                keep->Dispose();
            });
            if (*done) {
                upstream->Dispose(); // the source delivered at once (a current value)
            }
            return Subscription([upstream] { upstream->Dispose(); });
        });
    }

    // Passes a value, then drops every value within `seconds` of it, by the given clock.
    Observable ThrottleFirst(double seconds, std::function<double()> clock) const {
        auto up = _subscribe;
        return Observable([up, seconds, clock = std::move(clock)](Handler h) {
            auto openAt = std::make_shared<std::optional<double>>();
            return up([openAt, seconds, clock, h](const T& v) {
                double now = clock();
                if (*openAt && now < **openAt) {
                    return;
                }
                *openAt = now + seconds;
                h(v);
            });
        });
    }

private:
    SubscribeFn _subscribe;
};

template <class T> Observable<T> ToObservable(const Signal<T>& signal) {
    return Observable<T>(signal.Subscriber());
}

inline Observable<Unit> ToObservable(const Signal<>& signal) {
    auto sub = signal.Subscriber();
    return Observable<Unit>(
        [sub](std::function<void(const Unit&)> h) { return sub([h = std::move(h)] { h(Unit{}); }); });
}

// The current value at once, then every change.
template <class T> Observable<T> ToObservable(const ObservableValue<T>& value) {
    return Observable<T>(value.Subscriber());
}

// Emits a pair each time either side changes, once both have a value.
template <class A, class B>
Observable<std::pair<A, B>> CombineLatest(const Observable<A>& a, const Observable<B>& b) {
    return Observable<std::pair<A, B>>([a, b](std::function<void(const std::pair<A, B>&)> h) {
        struct Latest {
            std::optional<A> a;
            std::optional<B> b;
        };
        auto latest = std::make_shared<Latest>();
        auto emit = [latest, h] {
            if (latest->a && latest->b) {
                h({*latest->a, *latest->b});
            }
        };
        auto sa = std::make_shared<Subscription>(a.Subscribe([latest, emit](const A& v) {
            latest->a = v;
            emit();
        }));
        auto sb = std::make_shared<Subscription>(b.Subscribe([latest, emit](const B& v) {
            latest->b = v;
            emit();
        }));
        return Subscription([sa, sb] {
            sa->Dispose();
            sb->Dispose();
        });
    });
}

} // namespace wf
