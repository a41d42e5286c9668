/*
 * Builds the small price bubble and keeps its look in step with the player's money. SetPopup opens
 * it over a point and subscribes to the money for that opening; ShowMoney then redraws the icon
 * and the label from the money and the fixed cost. A new price means a new call to SetPopup, which
 * replaces the opening and its watch.
 */
#include "game/ui/popups/UIPCostPopup.h"

#include "framework/core/Manager.h"
#include "game/data/MMeta.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace wf {

namespace {

constexpr glm::vec2 CostFrameSize{340.0f, 150.0f};
constexpr float CostTail = 30.0f;

} // namespace

const ObjectTemplate& UIPCostPopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPCostPopup>();

        SceneObject& area = root.CreateChild("PopupArea");
        RectTransform::Of(area).Stretch();
        popup.PivotParent = &PopupParts::Frame(area, CostFrameSize);
        SceneObject& bubble = PopupParts::Bubble(popup.PivotParent->Object(), CostTail);
        // The finger is on the map under it: the popup never takes the drag.
        bubble.GetBehaviour<Image>()->RaycastTarget = false;
        const glm::vec2 middle{0.5f, 0.5f};
        // The icon and the label start with the enough look, read from the popup's own fields,
        // until ShowMoney chooses.
        popup.StatusIcon = &PopupParts::Icon(bubble, "StatusIcon", popup.EnoughMoneySprite, middle,
                                             {72.0f, 72.0f}, {-105.0f, 0.0f});
        popup.CostLabel = &PopupParts::Label(bubble, "CostLabel", middle, {200.0f, 90.0f}, 56,
                                             popup.EnoughMoneyLabelColor, {40.0f, 0.0f});
    });
}

void UIPCostPopup::OnEnabled() {
    Provided().Add(Managers::Provide<ICostPopup>(*this));
}

// Open ends the previous opening's subscriptions, so the new watch has to be added after it. The
// watch holds its own copy of the cost.
void UIPCostPopup::SetPopup(const glm::vec3& position, double cost) {
    if (!Ready("the road's price")) {
        return;
    }
    Open(position);
    Meta()
        ->CCMoneyRx.Subscribe([this, cost](const double& money) { ShowMoney(money, cost); })
        .AddTo(Opening());
}

// Sets the sprite, text and both colours on every call, so nothing remains of the opposite state.
// Equal amounts count as enough: with a cost of 100, money of 100 passes and 99.5 does not.
void UIPCostPopup::ShowMoney(double money, double cost) {
    const bool enough = money >= cost;
    StatusIcon->SetSprite(enough ? EnoughMoneySprite : NotEnoughMoneySprite);
    StatusIcon->Color = enough ? EnoughMoneySpriteColor : NotEnoughMoneyColor;
    CostLabel->SetText(UtilityCalculations::FormatDoubleShort(cost));
    CostLabel->Color = enough ? EnoughMoneyLabelColor : NotEnoughMoneyColor;
}

} // namespace wf
