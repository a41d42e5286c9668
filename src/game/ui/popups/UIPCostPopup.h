// The road cost popup: the price of the road being dragged, standing over its target city, with an
// icon and colours that say, live, whether the money covers it.
//
// A self-dependent panel, shown and hidden on request; it provides ICostPopup to road building
// while it is enabled. Owns the money watch of the current opening, which ends when the popup
// starts to hide. It is placed once per opening: a drag does not move the camera.
#pragma once

#include "game/map/systems/ICostPopup.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/UIPMapPopup.h"

#include <glm/vec4.hpp>
#include <string>

namespace wf {

class Image;
class Text;
struct ObjectTemplate;

class UIPCostPopup final : public UIPMapPopup, public ICostPopup {
public:
    static constexpr const char* TemplateName = "UIPCostPopup";

    // The parts and looks, set by the template.
    Image* StatusIcon = nullptr;
    Text* CostLabel = nullptr;
    std::string EnoughMoneySprite = "status_enough";
    std::string NotEnoughMoneySprite = "status_short";
    glm::vec4 EnoughMoneySpriteColor{1.0f};
    glm::vec4 EnoughMoneyLabelColor{0.17f, 0.22f, 0.30f, 1.0f};
    glm::vec4 NotEnoughMoneyColor = UIPalette::Danger; // text on the white bubble too

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    // Shows cost over the world point, replacing the opening before it. Without its managers
    // (still resolving, or missing) it shows nothing.
    void SetPopup(const glm::vec3& position, double cost);
    void ShowCost(const glm::vec3& at, double cost) override { SetPopup(at, cost); }
    void HideWithAnimation() override { Close(); }

protected:
    void OnEnabled() override;

private:
    void ShowMoney(double money, double cost);
};

} // namespace wf
