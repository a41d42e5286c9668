// The road price popup: the price of the road being dragged, next to its target city.
//
// Provided by the popup while it is enabled; without it road building charges the same price
// without showing it.
#pragma once

#include <glm/vec3.hpp>

namespace wf {

class ICostPopup {
public:
    virtual ~ICostPopup() = default;
    // Shows the price at a world position (the target city).
    virtual void ShowCost(const glm::vec3& at, double cost) = 0;
    // Hides the popup with its animation.
    virtual void HideWithAnimation() = 0;
};

} // namespace wf
