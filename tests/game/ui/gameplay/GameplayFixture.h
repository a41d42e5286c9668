// The popups' continent with the gameplay window shown over it, its top panel with it, and a fake
// ready-to-reset popup that counts the offers it gets.
#pragma once

#include "game/data/IResetOffer.h"
#include "game/ui/gameplay/UIPInGameTopPanel.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/popups/PopupsFixture.h"

namespace wf::test {

class FakeResetOffer : public IResetOffer {
public:
    void ShowReadyToResetPopup() override { ++Offers; }
    int Offers = 0;
};

class GameplayFixture : public PopupsFixture {
protected:
    void AddUiEntities(UIConfig& ui) override {
        ui.UIEntities.push_back({&UIWGameplay::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPInGameTopPanel::RegisterTemplate(), true});
    }

    // The continent, the popups, and the gameplay window shown with its panel, at the given level.
    void StartGameplay(int level = 0) {
        StartWithPopups();
        Record().Level = level;
        Settle();
        for (int i = 0; i < 60 && !(window && panel); ++i) {
            window = uiManager->ResolveUIEntity<UIWGameplay>();
            panel = uiManager->ResolveUIEntity<UIPInGameTopPanel>();
            Frames(1);
        }
        ASSERT_TRUE(window && panel);
        uiManager->ShowWindow<UIWGameplay>().Forget();
        Frames(5);
        ASSERT_TRUE(window->IsOpen.Value());
        ASSERT_TRUE(panel->IsOpen.Value());
    }

    UIEUpgradeButton& Button(UpgradeButtonType type) { return *window->UpgradeButtons[std::size_t(type)]; }
    bool ButtonsShown() const { return window->UpgradeButtonsParent->ActiveInHierarchy(); }

    UIWGameplay* window = nullptr;
    UIPInGameTopPanel* panel = nullptr;
};

} // namespace wf::test
