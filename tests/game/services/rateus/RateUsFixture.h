// The popups' continent with the rate-us popup, the settings popup, MNetwork and MRateUsShow, on a
// calendar clock the test sets, a network the test switches and a browser that records what it
// is asked to open.
#pragma once

#include "framework/modules/WallClock.h"
#include "framework/network/MNetwork.h"
#include "game/services/rateus/MRateUsShow.h"
#include "game/services/rateus/RateUsStatus.h"
#include "game/services/rateus/UIEStar.h"
#include "game/services/rateus/UIPRateUsPopup.h"
#include "game/ui/popups/PopupsFixture.h"
#include "game/ui/settings/UIPSettingsPopUp.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/CanvasGroup.h"
#include "support/RecordingBrowser.h"

#include <string>
#include <vector>

namespace wf::test {

class SwitchedNetwork : public INetworkProbe {
public:
    bool IsReachable() override { return Online; }
    bool Online = true;
};

class RateUsFixture : public PopupsFixture {
protected:
    static constexpr const char* StoreUrl = "https://store.example/wayfare";
    static constexpr const char* PrivacyUrl = "https://wayfare.example/privacy";

    RateUsFixture() {
        config.Urls->StoreUrl = StoreUrl;
        config.Urls->PrivacyPolicyUrl = PrivacyUrl;
    }

    void AddUiEntities(UIConfig& ui) override {
        ui.UIEntities.push_back({&UIPRateUsPopup::RegisterTemplate(), true});
        ui.UIEntities.push_back({&UIPSettingsPopUp::RegisterTemplate(), true});
    }

    // One launch: the continent, the popups, the network and the rate-us manager with `settings`.
    void Launch(MRateUsShowSettings settings = {}) {
        StartWithPopups();
        SceneObject& services = Make("Services");
        services.CreateChild("MNetwork").AddBehaviour<MNetwork>();
        rateUsShow = &services.CreateChild("MRateUsShow").AddBehaviour<MRateUsShow>(settings);
        for (int i = 0; i < 120 && !(Managers::Resolve<MRateUsShow>() && settingsPopup); ++i) {
            Frames(1);
            rateUsPopup = uiManager->ResolveUIEntity<UIPRateUsPopup>();
            settingsPopup = uiManager->ResolveUIEntity<UIPSettingsPopUp>();
        }
        ASSERT_TRUE(rateUsPopup && settingsPopup);
        ASSERT_EQ(Managers::Resolve<MRateUsShow>(), rateUsShow);
    }
    // Ends the launch, as a player closing the game does.
    void Quit() {
        Stop();
        rateUsPopup = nullptr;
        settingsPopup = nullptr;
    }

    // The stored answer and counters, as a launch before this one left them.
    void StoreAnswer(int status, int closedCount, double hoursAgo) {
        mData->RateUsStatus.SetValue(status);
        mData->RateUsClosedCount.SetValue(closedCount);
        mData->LastShownRateUsTime.SetValue(clock.Time().AddSeconds(-hoursAgo * 3600.0));
        mData->SaveData();
    }

    void TapStar(int index) { TapUi(*rateUsPopup->RateStars[std::size_t(index)]->MainButton); }
    bool RateUsShown() const { return rateUsPopup->IsOpen.Value(); }

    WallClock::Fixed clock{DateTime::FromParts(2024, 5, 1, 12, 0, 0, DateTimeKind::Local)};
    SwitchedNetwork network;
    NetworkReachability::Scope installedNetwork{network};
    RecordingBrowser browser;
    UrlOpener::Scope installedBrowser{browser};
    MRateUsShow* rateUsShow = nullptr;
    UIPRateUsPopup* rateUsPopup = nullptr;
    UIPSettingsPopUp* settingsPopup = nullptr;
};

} // namespace wf::test
