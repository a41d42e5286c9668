// A purchase the finger taps for, and how the screen shows it went through: the kinds are a map
// badge (BadgePurchase), a stat button (StatPurchase) and a city's upgrade (UpgradePurchase). Each
// holds what it watches by WeakRef.
#pragma once

#include "game/autoplay/PlayRecord.h"

#include <optional>
#include <string>
#include <utility>

namespace wf {

class AutoplayNotes;

class ShownPurchase {
public:
    ShownPurchase(std::string what, double price) : What(std::move(what)), Price(price) {}
    virtual ~ShownPurchase() = default;

    // Whether the screen shows the tap answered; nullopt once what it watches is destroyed.
    virtual std::optional<bool> Answered() const = 0;
    // After the last tap: notes the purchase when the screen shows it made.
    virtual void Finish(bool answered, AutoplayNotes& notes);

    // The name it is recorded as, its shown price, and the top panel before the first tap.
    std::string What;
    double Price;
    ShownState Before;
};

} // namespace wf
