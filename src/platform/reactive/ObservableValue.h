// Holds a value and tells subscribers when it changes.
//
// Setting a different value notifies every subscriber; setting an equal value notifies nobody; a
// new subscriber receives the current value at once; ForceNotify re-sends the unchanged value.
// A value set again by one of its own subscribers is delivered after the round in progress, so
// every subscriber hears the values in the order they were set and the last one it hears is the
// value held. Destroying the value inside a notification ends the round.
#pragma once

#include "platform/reactive/Signal.h"

#include <deque>
#include <memory>
#include <utility>

namespace wf {

template <class T> class ObservableValue {
public:
    using Handler = std::function<void(const T&)>;

    ObservableValue() : _box(std::make_shared<Box>()) {}
    explicit ObservableValue(T value) : _box(std::make_shared<Box>()) { _box->value = std::move(value); }
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;
    ~ObservableValue() {
        // A notification in progress keeps the box; it must not reach anyone after we are gone.
        _box->changed.reset();
        _box->pending.clear();
    }

    const T& Value() const { return _box->value; }
    operator const T&() const { return _box->value; }

    void SetValue(T value) {
        if (_box->value == value) {
            return;
        }
        _box->value = std::move(value);
        Notify();
    }
    ObservableValue& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    // Re-sends the current value to every subscriber.
    void ForceNotify() { Notify(); }
    // Replaces the value without telling anyone.
    void SetSilently(T value) { _box->value = std::move(value); }

    // Delivers the current value now, then every change until the handle is disposed.
    Subscription Subscribe(Handler handler) const { return SubscribeTo(_box, std::move(handler)); }
    // Only later changes, not the current value.
    Subscription SubscribeToChanges(Handler handler) const {
        return _box->changed->Subscribe(std::move(handler));
    }

    // A subscribe function (current value, then changes) that stays safe after this value is gone.
    std::function<Subscription(Handler)> Subscriber() const {
        std::weak_ptr<Box> weak = _box;
        return [weak](Handler h) {
            auto box = weak.lock();
            return box && box->changed ? SubscribeTo(box, std::move(h)) : Subscription();
        };
    }

    size_t SubscriberCount() const { return _box->changed->SubscriberCount(); }

private:
    struct Box {
        T value{};
        std::unique_ptr<Signal<T>> changed = std::make_unique<Signal<T>>(); // null once the value is gone
        bool notifying = false;
        std::deque<T> pending; // values set during a round, delivered after it
    };

    static Subscription SubscribeTo(const std::shared_ptr<Box>& box, Handler handler) {
        T current = box->value;
        Subscription s = box->changed->Subscribe(handler);
        handler(current);
        return s;
    }

    void Notify() {
        auto keep = _box; // a subscriber may destroy the owner of this value
        keep->pending.push_back(keep->value);
        if (keep->notifying) {
            return; // set again by a subscriber: the round in progress delivers it next
        }
        struct RoundGuard {
            Box& box;
            ~RoundGuard() {
                box.notifying = false;
                box.pending.clear(); // a throwing subscriber must not leave the value stuck
            }
        } guard{*keep};
        keep->notifying = true;
        while (!keep->pending.empty() && keep->changed) {
            T copy = std::move(keep->pending.front());
            keep->pending.pop_front();
            Signal<T>* changed = keep->changed.get();
            changed->Execute(copy);
        }
    }

    std::shared_ptr<Box> _box;
};

} // namespace wf
