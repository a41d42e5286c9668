// An event with subscribers: Execute notifies everyone subscribed at that moment and keeps no value.
//
// Subscribing or disposing inside a notification is safe: a new subscriber hears from the next
// Execute on, a disposed one is not called again, even later in the same round. The signal may be
// destroyed by one of its own subscribers.
#pragma once

#include "platform/reactive/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace wf {

template <class... Args> class Signal {
public:
    using Handler = std::function<void(const Args&...)>;

    Signal() : _state(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        // Subscribers still held elsewhere must not be called by a dead signal's last round.
        for (auto& slot : _state->slots) {
            slot->active = false;
        }
    }

    // Calls handler on every later Execute until the handle is disposed.
    Subscription Subscribe(Handler handler) const { return SubscribeTo(_state, std::move(handler)); }

    // A subscribe function that stays safe after the signal is gone (it then subscribes to nothing).
    std::function<Subscription(Handler)> Subscriber() const {
        std::weak_ptr<State> weak = _state;
        return [weak](Handler h) {
            auto st = weak.lock();
            return st ? SubscribeTo(st, std::move(h)) : Subscription();
        };
    }

    void Execute(const Args&... args) const { ExecuteOn(_state, args...); }

    // An Execute that stays safe after the signal is gone (it then does nothing).
    std::function<void(const Args&...)> Executor() const {
        std::weak_ptr<State> weak = _state;
        return [weak](const Args&... args) {
            if (auto st = weak.lock()) {
                ExecuteOn(st, args...);
            }
        };
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& s : _state->slots) {
            n += s->active ? 1 : 0;
        }
        return n;
    }

private:
    struct Slot {
        Handler handler;
        bool active;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int depth = 0;
        void RemoveInactive() {
            if (depth > 0) {
                return; // compacted when the outermost Execute ends
            }
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->active; });
        }
    };

    static void ExecuteOn(std::shared_ptr<State> keepAlive, const Args&... args) {
        keepAlive->depth++;
        size_t n = keepAlive->slots.size();
        for (size_t i = 0; i < n && i < keepAlive->slots.size(); ++i) {
            std::shared_ptr<Slot> slot = keepAlive->slots[i];
            if (slot->active) {
                slot->handler(args...);
            }
        }
        keepAlive->depth--;
        keepAlive->RemoveInactive();
    }

    static Subscription SubscribeTo(const std::shared_ptr<State>& state, Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        state->slots.push_back(slot);
        std::weak_ptr<State> weakState = state;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription([weakState, weakSlot] {
            auto sl = weakSlot.lock();
            if (!sl) {
                return;
            }
            sl->active = false;
            if (auto st = weakState.lock()) {
                st->RemoveInactive();
            }
        });
    }

    std::shared_ptr<State> _state;
};

} // namespace wf
