// What a tap on a connected city needs of the city upgrade popup: to show the city's grade, its car
// and the price of the next grade, with the purchase its upgrade button runs.
//
// Provided by the popup while it is enabled; without it a tap on a city opens nothing.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

namespace wf {

struct CityUpgradeOffer {
    // The city's world position; the popup stands over it and follows it while the camera moves.
    glm::vec3 CityPosition{0.0f};
    // The atlas name of the city's car sprite.
    std::string CarSprite;
    // The price of the next grade, taken when the city was tapped.
    double Cost = 0.0;
    // The city's grade now (1 to 3); at the highest grade nothing is offered.
    int Grade = 0;
    // Run by the upgrade button, at most once per opening; it re-checks the money itself. It holds
    // only a weak reference to the city and manager pointers, so a city gone since costs nothing.
    std::function<void()> Purchase;
};

class ICityUpgradeOffer {
public:
    virtual ~ICityUpgradeOffer() = default;
    // Opens the popup for this offer, replacing any opening before it.
    virtual void ShowOffer(CityUpgradeOffer offer) = 0;
};

} // namespace wf
