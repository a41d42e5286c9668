// A handle on something that must end: a subscription, a timer, a running routine.
//
// Disposing ends it; so does destroying the handle (so nothing outlives its owner by accident).
// Handles are moved into a SubscriptionBag, which ends them all when cleared or destroyed.
#pragma once

#include <functional>
#include <utility>

namespace wf {

class SubscriptionBag;

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    // Ends what the handle holds; later calls do nothing.
    void Dispose() {
        if (auto d = std::exchange(_dispose, nullptr)) {
            d();
        }
    }
    bool IsActive() const { return static_cast<bool>(_dispose); }
    // Gives up the handle without ending anything (the subscription lives as long as its source).
    void Release() { _dispose = nullptr; }

    // Moves the handle into the bag; the bag now decides when it ends.
    void AddTo(SubscriptionBag& bag);

private:
    std::function<void()> _dispose;
};

} // namespace wf
