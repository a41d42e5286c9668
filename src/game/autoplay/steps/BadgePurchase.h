// A map badge's purchase (an area or a country, for money, keys or free): tapped until its look is
// hidden. An opening may clear the way for roads across closed land, so the pairs out of reach are
// looked at again.
#pragma once

#include "game/autoplay/steps/ShownPurchase.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

class SceneObject;
class StepQueue;

class BadgePurchase final : public ShownPurchase {
public:
    // Plans it: popups closed, the badge brought into view, the money read, the taps on `button`.
    static void Plan(StepQueue& queue, SceneObject& button, SceneObject& look, const std::string& what,
                     double price);

    BadgePurchase(SceneObject& look, const std::string& what, double price);
    std::optional<bool> Answered() const override;
    void Finish(bool answered, AutoplayNotes& notes) override;

private:
    WeakRef<SceneObject> _look;
};

} // namespace wf
