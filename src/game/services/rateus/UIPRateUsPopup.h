// The rate-us popup: five stars, a rate button and a close cross. Five stars send the player to
// the game's page in the store (UrlsConfig::StoreUrl, through the platform's URL opener); fewer
// are only recorded. Either rating is final. Closing a popup that came by itself (MRateUsShow)
// counts a close and the time, so the prompt asks again only on a later day; closing one opened
// from the settings records nothing.
//
// Owns the bindings of one showing (ShowtimeDisposables) and the rating chosen in it; the stars
// pulse one after another while it is open and stop when it hides.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ui/UIPopUpPanel.h"
#include "game/services/rateus/IRateUsAnalytics.h"

#include <vector>

namespace wf {

class CanvasGroup;
class MConfig;
class MData;
class PIButton;
class SceneObject;
class UIEStar;
struct ObjectTemplate;

class UIPRateUsPopup final : public UIPopUpPanel {
public:
    static constexpr const char* TemplateName = "UIPRateUsPopup";
    static constexpr int StarCount = 5;

    // The parts and timings, set by the template.
    PIButton* CloseButton = nullptr;
    PIButton* RateButton = nullptr;
    CanvasGroup* RateButtonGroup = nullptr;
    SceneObject* TooltipGO = nullptr; // "choose the stars first"
    std::vector<UIEStar*> RateStars;  // left to right
    float StarsAnimationStartInterval = 0.15f;
    float StarsAnimationDuration = 0.45f;
    float StarsAnimationInterval = 2.0f;

    // True when MRateUsShow opened it; cleared when it has hidden.
    bool OpenedFromManager = false;

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    // The rate button fully opaque when active, half when not.
    void SetRateButtonState(bool active);
    // Opens the game's page in the store.
    void ShowRealRateUs();
    // The stars chosen in this showing, 0 for none.
    int Rated() const { return _rated; }

    // The back key presses the close button.
    bool OnBackPressed() override;

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;
    void OnShowEnd() override;
    void OnHideEnd() override;

private:
    void BindStarClick(UIEStar& star, int index);
    void OnCloseClicked();
    void OnRateClicked();

    MData* _mData = nullptr;
    MConfig* _mConfig = nullptr;
    Needs<IRateUsAnalytics> _analytics{*this, LogLevel::Info, "the rate-us answer is not reported"};
    int _rated = 0;
};

} // namespace wf
