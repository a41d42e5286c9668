// Collects subscription handles; clearing or destroying the bag ends them all.
//
// A cleared bag can be used again. Adding to a bag while it is being cleared (an ending subscription
// that subscribes anew) is allowed: the new handle is kept for the next clear.
#pragma once

#include "platform/reactive/Subscription.h"

#include <vector>

namespace wf {

class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { Clear(); }

    void Add(Subscription subscription) {
        if (subscription.IsActive()) {
            _items.push_back(std::move(subscription));
        }
    }
    // Adds an action to run when the bag is cleared.
    void Add(std::function<void()> onClear) { _items.emplace_back(std::move(onClear)); }

    // Ends everything held, in the order it was added.
    void Clear() {
        std::vector<Subscription> items;
        items.swap(_items);
        for (auto& s : items) {
            s.Dispose();
        }
    }
    void Dispose() { Clear(); }
    size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }

private:
    std::vector<Subscription> _items;
};

inline void Subscription::AddTo(SubscriptionBag& bag) {
    bag.Add(std::move(*this));
}

} // namespace wf
