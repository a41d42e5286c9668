// One stat upgrade button of the gameplay window (car speed, trip income or experience gain): the
// stat's bonus as "{0}%" and the price of its next level, coloured by whether the player can pay.
//
// A plain UI behaviour on the button's root. Owns its look per state (StateColors) and the running
// ping, which it ends when it is switched off. Knows no economy: the gameplay window decides the
// state and the price and reacts to MainButton's clicks.
#pragma once

#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/Behaviour.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace wf {

class Image;
class PIButton;
class SceneObject;
class Text;

enum class UpgradeButtonType { Speed = 0, Income = 1, Exp = 2 };
enum class UpgradeButtonState { Enough = 0, NotEnough = 1 };

// The look of the button in one state.
struct StateColors {
    glm::vec4 OutlineColor{1.0f};
    glm::vec4 FillColor{1.0f};
    glm::vec4 TopLineColor{1.0f};
    // Opacity of the type icon and the coin; their own colours stay.
    float IconsAlpha = 1.0f;
    glm::vec4 ProgressTextColor{1.0f};
    glm::vec4 CostTextColor{1.0f};
};

class UIEUpgradeButton final : public Behaviour {
public:
    // The size of the button on the reference screen.
    static constexpr glm::vec2 Size{310.0f, 210.0f};
    // The ping: up to this scale over the first part, back to 1 over the second.
    static constexpr float PingScale = 1.1f;
    static constexpr float PingUpSeconds = 0.15f;
    static constexpr float PingDownSeconds = 0.35f;

    UpgradeButtonState State = UpgradeButtonState::Enough;
    PIButton* MainButton = nullptr;
    Image* Outline = nullptr;
    Image* Fill = nullptr;
    Image* TopLine = nullptr;
    Image* TypeIcon = nullptr;
    Image* MoneyIcon = nullptr;
    Text* ProgressText = nullptr;
    Text* CostText = nullptr;
    SceneObject* PriceGroup = nullptr;

    // Builds a button with the stat's icon under parent, at anchor moved by offset.
    static UIEUpgradeButton& Build(SceneObject& parent, std::string_view name, std::string_view iconSprite,
                                   glm::vec2 anchor, glm::vec2 offset);

    // The text the button shows for a stat level: 100 + 5 x level percent.
    static std::string ProgressFor(int level);

    // The affordable look with the level's bonus and the price, then a ping.
    void SetEnoughView(int level, double cost);
    // The look of a price the money does not cover, without a ping.
    void SetNotEnoughView(int level, double cost);
    // Shows the price group in the state's colours.
    void SetStateView(UpgradeButtonState state);
    void SetStateColors(UpgradeButtonState state);
    // Swells to PingScale and back to 1, from whatever scale it has; a ping running stops first. A
    // hidden button just rests at 1.
    void PingButton();
    // Pings shown since the button was made (a ping cut short counts too).
    int PingCount() const { return _pings; }

    void SetColors(UpgradeButtonState state, const StateColors& colors) {
        _stateColors[std::size_t(state)] = colors;
    }

protected:
    void OnDisabled() override;

private:
    void SetTexts(int level, double cost);

    std::array<StateColors, 2> _stateColors{};
    SubscriptionBag _pingDisposable;
    int _pings = 0;
};

} // namespace wf
