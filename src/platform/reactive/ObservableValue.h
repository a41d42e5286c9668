// Holds a value and tells subscribers when it changes.
//
// Setting a different value notifies every subscriber; setting an equal value notifies nobody; a
// new subscriber receives the current value at once; ForceNotify re-sends the unchanged value.
#pragma once

#include "platform/reactive/Signal.h"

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
    Subscription SubscribeToChanges(Handler handler) const { return _box->changed.Subscribe(std::move(handler)); }

    // A subscribe function (current value, then changes) that stays safe after this value is gone.
    std::function<Subscription(Handler)> Subscriber() const {
        std::weak_ptr<Box> weak = _box;
        return [weak](Handler h) {
            auto box = weak.lock();
            return box ? SubscribeTo(box, std::move(h)) : Subscription();
        };
    }

    size_t SubscriberCount() const { return _box->changed.SubscriberCount(); }

private:
    struct Box {
        T value{};
        Signal<T> changed;
    };

    static Subscription SubscribeTo(const std::shared_ptr<Box>& box, Handler handler) {
        T current = box->value;
        Subscription s = box->changed.Subscribe(handler);
        handler(current);
        return s;
    }

    void Notify() {
        auto keep = _box;      // a subscriber may destroy the owner of this value
        T copy = keep->value;  // or set it again while we notify
        keep->changed.Execute(copy);
    }

    std::shared_ptr<Box> _box;
};

} // namespace wf
