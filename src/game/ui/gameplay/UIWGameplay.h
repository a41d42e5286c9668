// The gameplay window: the one window of the game, shown over the map while it is played, with the
// top panel going with it. It carries the three stat upgrade buttons (car speed, trip income,
// experience gain), shown from player level 2 on; each shows its bonus and the next level's price
// in the colours of whether the money covers it, and buys one level per tap.
//
// Owns the buttons (children of its template) and the bindings of one showing: the level and
// money watches and the buttons' clicks, all ended when the window hides. A purchase changes the
// continent record and saves it at once, so the price and the level reach the store together.
#pragma once

#include "framework/ui/UIWindow.h"
#include "game/ui/gameplay/UIEUpgradeButton.h"

#include <array>

namespace wf {

class MConfig;
class MData;
class MMeta;
class SceneObject;
struct ObjectTemplate;

class UIWGameplay final : public UIWindow {
public:
    static constexpr const char* TemplateName = "UIWGameplay";
    // The first player level (counted from 0) at which the stat buttons show.
    static constexpr int ButtonsFromLevel = 2;
    // Taps on one button closer than this buy once: a double tap is one purchase.
    static constexpr float PurchaseThrottleSeconds = 0.3f;

    // The container of the three buttons, shown or hidden as a whole (set by the template).
    SceneObject* UpgradeButtonsParent = nullptr;
    // The button of each type, indexed by UpgradeButtonType (set by the template).
    std::array<UIEUpgradeButton*, 3> UpgradeButtons{};

    // Registers the window's template (root: stretched canvas, raycaster, group, the window).
    static const ObjectTemplate& RegisterTemplate();

    // The stat's level in the current record; std::invalid_argument for another type value.
    int GetUpgradeLevel(UpgradeButtonType type) const;

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;

private:
    void SetUpUpgradeButtons();
    void IncreaseUpgradeLevel(UpgradeButtonType type);
    void UpdateAllUpgradeButtons(bool force);
    void UpdateUpgradeButton(UpgradeButtonType type, bool force);
    void BindUpgradeButton(UpgradeButtonType type);
    void Buy(UpgradeButtonType type);
    double NextLevelCost(UpgradeButtonType type) const;
    bool ButtonsDisabled() const;

    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    MConfig* _mConfig = nullptr;
};

} // namespace wf
