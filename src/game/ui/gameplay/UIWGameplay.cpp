/*
 * Builds the gameplay window with its row of three upgrade buttons and runs the buying of stat
 * levels. While the window shows, level changes switch the row on or off and redraw it, money
 * changes recolour the buttons whose affordability flipped, and taps go to Buy, which charges the
 * continent record, raises the stat there, saves and redraws. Levels and money are read from that
 * record; a button only holds the state last drawn. The managers must be resolved before the
 * window shows, or nothing is bound.
 */
#include "game/ui/gameplay/UIWGameplay.h"

#include "framework/core/Manager.h"
#include "framework/ui/IObservableExtension.h"
#include "game/config/DevConfig.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIFitInParent.h"
#include "game/ui/UIPalette.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/settings/UIPSettingsButton.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <stdexcept>

namespace wf {

namespace {

constexpr float ButtonsBottom = 60.0f;
constexpr float ButtonsGap = 36.0f;
constexpr float ButtonsMargin = 24.0f; // kept from the screen's side edges

// The looks by state (outline, fill, top line, icon opacity, progress text, cost text): green
// while the money covers the price, grey with faded icons while it does not; white text on both.
constexpr StateColors Looks[] = {
    {{0.12f, 0.32f, 0.06f, 1.0f},
     UIPalette::Go,
     {0.45f, 0.70f, 0.30f, 1.0f},
     1.0f,
     {1.0f, 1.0f, 1.0f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f}},
    {{0.26f, 0.29f, 0.34f, 1.0f},
     UIPalette::Quiet,
     {0.55f, 0.58f, 0.64f, 1.0f},
     0.6f,
     {1.0f, 1.0f, 1.0f, 1.0f},
     {1.0f, 1.0f, 1.0f, 1.0f}},
};

} // namespace

const ObjectTemplate& UIWGameplay::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& window = root.AddBehaviour<UIWGameplay>();
        window.SetAccompanyingPanelTypes<UIPInGameTopPanel, UIPSettingsButton>();

        SceneObject& parent = root.CreateChild("UpgradeButtonsParent");
        RectTransform& rt = RectTransform::Of(parent);
        const float width = 3.0f * UIEUpgradeButton::Size.x + 2.0f * ButtonsGap;
        rt.Place({0.5f, 0.0f}, {width, UIEUpgradeButton::Size.y}, {0.0f, ButtonsBottom});
        rt.SetPivot({0.5f, 0.0f});
        // A narrow phone shrinks the row rather than cut its outer buttons.
        parent.AddBehaviour<UIFitInParent>(glm::vec2(width + 2.0f * ButtonsMargin, UIEUpgradeButton::Size.y));
        window.UpgradeButtonsParent = &parent;

        // The order must follow the values of UpgradeButtonType: the loop index picks the slot in
        // UpgradeButtons, and the rest of the code reads that slot by type.
        const char* names[] = {"SpeedButton", "IncomeButton", "ExpButton"};
        const char* icons[] = {"upgrade_speed", "upgrade_income", "upgrade_exp"};
        for (int i = 0; i < 3; ++i) {
            // Offsets from the row's centre: i = 0, 1, 2 gives minus one, zero and plus one
            // button-and-gap, so the middle button sits at x = 0.
            const float x = float(i - 1) * (UIEUpgradeButton::Size.x + ButtonsGap);
            UIEUpgradeButton& button =
                UIEUpgradeButton::Build(parent, names[i], icons[i], {0.5f, 0.5f}, {x, 0.0f});
            button.SetColors(UpgradeButtonState::Enough, Looks[0]);
            button.SetColors(UpgradeButtonState::NotEnough, Looks[1]);
            button.SetStateColors(UpgradeButtonState::NotEnough);
            window.UpgradeButtons[std::size_t(i)] = &button;
        }
        // Hidden until the level watch turns the row on, so a window without its managers keeps it
        // hidden.
        parent.SetActive(false);
    });
}

AsyncTask<> UIWGameplay::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the stat upgrade buttons stay hidden", _mData, _mMeta,
                                       _mConfig);
}

void UIWGameplay::OnShowBegin() {
    if (!_mData || !_mMeta || !_mConfig) {
        return;
    }
    SetUpUpgradeButtons();
}

bool UIWGameplay::ButtonsDisabled() const {
    return _mConfig->Dev().DisableStatUpgradeButtons;
}

void UIWGameplay::SetUpUpgradeButtons() {
    // The redraw is forced here, so levels and prices are written anew even on buttons whose state
    // stays the same.
    ShowtimeDisposables().Add(_mMeta->CCLevelRx.Subscribe([this](const int& level) {
        UpgradeButtonsParent->SetActive(level >= ButtonsFromLevel && !ButtonsDisabled());
        UpdateAllUpgradeButtons(true);
    }));
    // Not forced: a button is redrawn only when the money crosses its price, in either direction.
    ShowtimeDisposables().Add(
        _mMeta->CCMoneyRx.Subscribe([this](const double&) { UpdateAllUpgradeButtons(false); }));
    for (int i = 0; i < 3; ++i) {
        BindUpgradeButton(UpgradeButtonType(i));
    }
}

int UIWGameplay::GetUpgradeLevel(UpgradeButtonType type) const {
    const ContinentSaveData& cc = _mData->CCData;
    switch (type) {
    case UpgradeButtonType::Speed:
        return cc.SpeedUpgradeLevel;
    case UpgradeButtonType::Income:
        return cc.IncomeUpgradeLevel;
    case UpgradeButtonType::Exp:
        return cc.ExpUpgradeLevel;
    }
    throw std::invalid_argument("type");
}

void UIWGameplay::IncreaseUpgradeLevel(UpgradeButtonType type) {
    ContinentSaveData& cc = _mData->CCData;
    switch (type) {
    case UpgradeButtonType::Speed:
        ++cc.SpeedUpgradeLevel;
        return;
    case UpgradeButtonType::Income:
        ++cc.IncomeUpgradeLevel;
        return;
    case UpgradeButtonType::Exp:
        ++cc.ExpUpgradeLevel;
        return;
    }
    throw std::invalid_argument("type");
}

// The price is asked for the level to be bought, not the one held: at level 4 the cost of level 5
// is computed.
double UIWGameplay::NextLevelCost(UpgradeButtonType type) const {
    return _mMeta->CalculateUpgradeButtonCost(GetUpgradeLevel(type) + 1);
}

void UIWGameplay::UpdateAllUpgradeButtons(bool force) {
    for (int i = 0; i < 3; ++i) {
        UpdateUpgradeButton(UpgradeButtonType(i), force);
    }
}

void UIWGameplay::UpdateUpgradeButton(UpgradeButtonType type, bool force) {
    UIEUpgradeButton& button = *UpgradeButtons[std::size_t(type)];
    const int level = GetUpgradeLevel(type);
    const double cost = NextLevelCost(type);
    // Money equal to the price is enough: with a price of 100, 100 buys and 99 does not. Without
    // force a button already in the right state is left alone, labels included, so a caller that
    // changed a level must pass true.
    if (_mData->CCData.Money >= cost) {
        if (button.State != UpgradeButtonState::Enough || force) {
            button.SetEnoughView(level, cost);
        }
    } else if (button.State != UpgradeButtonState::NotEnough || force) {
        button.SetNotEnoughView(level, cost);
    }
}

void UIWGameplay::BindUpgradeButton(UpgradeButtonType type) {
    const UIEUpgradeButton& button = *UpgradeButtons[std::size_t(type)];
    ShowtimeDisposables().Add(
        IObservableExtension::OnThrottledClickAsObservable(*button.MainButton, PurchaseThrottleSeconds)
            .Subscribe([this, type](const Unit&) { Buy(type); }));
}

void UIWGameplay::Buy(UpgradeButtonType type) {
    // The tap counts only if the button was drawn as affordable; the dev switch is read anew, so
    // it also stops taps on a row still showing.
    if (ButtonsDisabled() || UpgradeButtons[std::size_t(type)]->State != UpgradeButtonState::Enough) {
        return;
    }
    const double cost = NextLevelCost(type);
    // Money the mirror has not shown yet (spent on a road this frame) must not go below zero.
    if (_mData->CCData.Money < cost) {
        UpdateUpgradeButton(type, true);
        return;
    }
    // The cost was taken before the level rises; asked again after the next line, NextLevelCost
    // would give the price of the following level.
    _mData->CCData.Money -= cost;
    IncreaseUpgradeLevel(type);
    // The price and the level it bought reach the store in one commit.
    _mData->SaveContinentData();
    UpdateUpgradeButton(type, true);
    // The spent money may put the other two out of reach; they are recoloured here without waiting
    // for the money watch.
    UpdateAllUpgradeButtons(false);
}

} // namespace wf
