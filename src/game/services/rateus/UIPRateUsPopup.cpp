/*
 * Builds the rate-us card and turns one showing into at most one recorded rating. OnShowBegin
 * resets the stars and binds every click into the showing's bag; a star click sets _rated, which
 * the rate button then reports, stores and, at five stars, follows with the store page. The close
 * path records only when OpenedFromManager is set, so that flag must hold from opening until
 * OnHideEnd clears it. MData, the config and the analytics may each be absent, and the handlers
 * check for them before use.
 */
#include "game/services/rateus/UIPRateUsPopup.h"

#include "framework/core/Manager.h"
#include "framework/modules/WallClock.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/services/rateus/RateUsStatus.h"
#include "game/services/rateus/UIEStar.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/CardParts.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace wf {

namespace {
constexpr glm::vec2 CardSize{900.0f, 780.0f};
// Wider than a star's 140, which leaves a gap of 15; the five stars span 4 * 155 + 140 = 760 of
// the card's 900.
constexpr float StarSpacing = 155.0f;
} // namespace

const ObjectTemplate& UIPRateUsPopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPRateUsPopup>();
        // The dim keeps taps off the map; only the cross closes, so a stray tap records nothing.
        ResetPopupParts::Backdrop(root);
        SceneObject& card = CardParts::Card(root, CardSize, "Enjoying Wayfare?");
        Text& message = PopupParts::Label(card, "Message", {0.5f, 1.0f}, {CardSize.x - 120.0f, 120.0f}, 42,
                                          PopupParts::InkColor, {0.0f, -200.0f});
        message.Wrap = true;
        message.SetText("Tap a star to rate the game. Thank you!");
        popup.CloseButton = &CardParts::CloseCross(card);

        for (int i = 0; i < StarCount; ++i) {
            // Centres the row on the card: star 0 sits at (0 - 2) * 155 = -310, star 2 at 0 and
            // star 4 at 310.
            const float x = (float(i) - float(StarCount - 1) * 0.5f) * StarSpacing;
            // The order of insertion matters: a star's index in RateStars plus one is the rating
            // it stands for.
            popup.RateStars.push_back(
                &UIEStar::Build(card, fmt::format("Star{0}", i), {0.5f, 0.5f}, {x, 10.0f}));
        }
        Text& tooltip = PopupParts::Label(card, "Tooltip", {0.5f, 0.0f}, {CardSize.x - 120.0f, 60.0f}, 38,
                                          UIPalette::Danger, {0.0f, 230.0f});
        tooltip.SetText("Choose the stars first");
        popup.TooltipGO = &tooltip.Object();

        PIButton& rate = CardParts::LabelButton(card, "RateButton", "RATE", {0.5f, 0.0f}, {0.0f, 110.0f},
                                                {520.0f, 130.0f}, UIPalette::Go);
        popup.RateButton = &rate;
        popup.RateButtonGroup = &rate.Object().AddBehaviour<CanvasGroup>();
        ResetPopupParts::Animate(popup, root, card);
    });
}

AsyncTask<> UIPRateUsPopup::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the rate-us popup records nothing", _mData, _mConfig);
}

void UIPRateUsPopup::SetRateButtonState(bool active) {
    // Only the opacity changes. The button still takes clicks, which is how OnRateClicked can show
    // the tooltip when no star is chosen.
    RateButtonGroup->Alpha = active ? 1.0f : 0.5f;
}

void UIPRateUsPopup::ShowRealRateUs() {
    if (!_mConfig) {
        LogError("The store page is not opened: there is no config");
        return;
    }
    UrlOpener::Open(_mConfig->UrlsConfig().StoreUrl);
}

void UIPRateUsPopup::OnShowBegin() {
    // The same popup object serves later showings, so the rating, tooltip and stars left by the
    // last one are reset here.
    SetRateButtonState(false);
    TooltipGO->SetActive(false);
    _rated = 0;
    SubscriptionBag& showtime = ShowtimeDisposables();
    showtime.Add(CloseButton->OnClick.Subscribe([this] { OnCloseClicked(); }));
    showtime.Add(RateButton->OnClick.Subscribe([this] { OnRateClicked(); }));
    for (std::size_t i = 0; i < RateStars.size(); ++i) {
        RateStars[i]->OnShow();
        RateStars[i]->SetActiveState(false);
        BindStarClick(*RateStars[i], int(i));
    }
}

void UIPRateUsPopup::BindStarClick(UIEStar& star, int index) {
    // The index is captured by value since the loop that binds the stars moves on. A tap on index
    // 2 lights stars 0 to 2, darkens the rest and makes the rating 3; a later tap on another star
    // replaces that choice, up or down.
    ShowtimeDisposables().Add(star.MainButton->OnClick.Subscribe([this, index] {
        for (std::size_t i = 0; i < RateStars.size(); ++i) {
            RateStars[i]->SetActiveState(int(i) <= index);
        }
        _rated = index + 1;
        SetRateButtonState(true);
    }));
}

void UIPRateUsPopup::OnCloseClicked() {
    if (OpenedFromManager && _mData) {
        // The status, the time and the count decide together when the prompt comes again: one commit.
        auto together = _mData->SaveTogether();
        _mData->SaveData();
        _mData->RateUsStatus.SetValue(int(RateUsStatus::Closed));
        _mData->LastShownRateUsTime.SetValue(WallClock::Now());
        // Raised before the report, which reads the new value: the first close turns 0 into 1 and
        // is reported as "closed 1 time".
        _mData->RateUsClosedCount.SetValue(_mData->RateUsClosedCount.Value() + 1);
        if (IRateUsAnalytics* analytics = _analytics.Get()) {
            analytics->ReportRateUsResult(fmt::format("closed {0} time", _mData->RateUsClosedCount.Value()),
                                          true);
        }
    }
    Hide(true).Forget();
}

void UIPRateUsPopup::OnRateClicked() {
    // No choice yet is not an answer: nothing is recorded, and the popup stays open with its
    // bindings intact.
    if (_rated == 0) {
        TooltipGO->SetActive(true);
        return;
    }
    if (IRateUsAnalytics* analytics = _analytics.Get()) {
        analytics->ReportRateUsResult(fmt::format("{0} stars", _rated), OpenedFromManager);
    }
    if (_mData) {
        // Four stars store RatedLessThan5 and five store Rated5; HasRated treats both as final.
        _mData->RateUsStatus.SetValue(
            int(_rated < StarCount ? RateUsStatus::RatedLessThan5 : RateUsStatus::Rated5));
    }
    // Comes after the status is stored, so the rating is kept even when ShowRealRateUs finds no
    // config and opens nothing.
    if (_rated >= StarCount) {
        ShowRealRateUs();
    }
    // One answer a showing: a second tap while it hides does nothing.
    ShowtimeDisposables().Clear();
    Hide(true).Forget();
}

void UIPRateUsPopup::OnShowEnd() {
    for (std::size_t i = 0; i < RateStars.size(); ++i) {
        // Star i starts i * 0.15 seconds late, so the five begin at 0, 0.15, 0.3, 0.45 and 0.6.
        // All share the period 0.45 + 2.0 = 2.45 seconds, which keeps the wave in order on each
        // round.
        RateStars[i]->Animate(float(i) * StarsAnimationStartInterval, StarsAnimationDuration,
                              StarsAnimationInterval);
    }
}

void UIPRateUsPopup::OnHideEnd() {
    for (UIEStar* star : RateStars) {
        star->OnHide();
    }
    // Cleared only once hidden, because the close and rate handlers read it; left set, a later
    // opening from the settings would count its close as one of the prompt's own.
    OpenedFromManager = false;
}

bool UIPRateUsPopup::OnBackPressed() {
    CloseButton->OnClick.Execute(); // what the button does while the popup is shown, and nothing when not
    return true;
}

} // namespace wf
