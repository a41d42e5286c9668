/*
 * Builds the welcome-back popup and decides when it opens. Two watches, on the unseen payment and
 * on the gameplay window being open, lead to the same check, so either may come first; when both
 * hold, the texts are filled and the popup shows. Collecting, from the button or the backdrop,
 * marks the payment seen and hides the popup; the amount is only displayed here, not credited.
 */
#include "game/ui/offline/UIPWelcomeBackPopup.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "framework/ui/UIManager.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/offline/MOfflineEarnings.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/gameplay/UIWGameplay.h"
#include "game/ui/popups/CardParts.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <fmt/format.h>

namespace wf {

namespace {

constexpr glm::vec2 CardSize{860.0f, 760.0f};

std::string Duration(double minutes) {
    const long total = std::lround(minutes);
    if (total < 60) {
        return fmt::format("{} min", total);
    }
    return total % 60 == 0 ? fmt::format("{} h", total / 60)
                           : fmt::format("{} h {} min", total / 60, total % 60);
}

} // namespace

const ObjectTemplate& UIPWelcomeBackPopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPWelcomeBackPopup>();
        popup.Backdrop = &ResetPopupParts::Backdrop(root);
        SceneObject& card = CardParts::Card(root, CardSize, "Welcome back!");
        const glm::vec2 top{0.5f, 1.0f};
        popup.MessageText = &PopupParts::Label(card, "Message", top, {CardSize.x - 120.0f, 130.0f}, 42,
                                               PopupParts::InkColor, {0.0f, -200.0f});
        popup.MessageText->Wrap = true;
        popup.MessageText->LineSpacing = 1.15f;
        PopupParts::Icon(card, "Coin", "coin", {0.5f, 0.5f}, {110.0f, 110.0f}, {-190.0f, 10.0f});
        popup.AmountText = &PopupParts::Label(card, "Amount", {0.5f, 0.5f}, {420.0f, 130.0f}, 96,
                                              UIPalette::Go, {60.0f, 10.0f});
        popup.CollectButton = &CardParts::LabelButton(card, "CollectButton", "COLLECT", {0.5f, 0.0f},
                                                      {0.0f, 110.0f}, {520.0f, 130.0f}, UIPalette::Go);
        ResetPopupParts::Animate(popup, root, card);
    });
}

std::string UIPWelcomeBackPopup::AmountLabel(double amount) {
    return "+" + UtilityCalculations::FormatDoubleShort(amount);
}

std::string UIPWelcomeBackPopup::AwayMessage(double minutesAway, double minutesPaid) {
    // Half a minute of slack keeps a small difference from reading as a cap: 120.3 away with 120
    // paid takes the single sentence, while 480 away with 120 paid says "8 h" and "the first 2 h".
    if (minutesPaid + 0.5 < minutesAway) {
        return fmt::format("You were away for {}. Your cars earned for the first {}:", Duration(minutesAway),
                           Duration(minutesPaid));
    }
    return fmt::format("Your cars drove on for {} while you were away:", Duration(minutesAway));
}

AsyncTask<> UIPWelcomeBackPopup::OnCreation() {
    const bool found = co_await Managers::ResolveAllAsync(*this, "no welcome back is shown", _offline);
    if (!found) {
        co_return;
    }
    UIWGameplay* gameplay = co_await UIM::ResolveUIEntityAsync<UIWGameplay>();
    if (!gameplay) {
        LogError("No gameplay screen: no welcome back is shown");
        co_return;
    }
    // These live in _watch and not in the showtime bag, because they must work while the popup is
    // hidden: they are what opens it.
    _watch.Add(_offline->UnseenAmount.Subscribe([this](const double&) { ShowWhenDue(); }));
    _watch.Add(gameplay->IsOpen.Subscribe([this](const bool&) { ShowWhenDue(); }));
}

void UIPWelcomeBackPopup::ShowWhenDue() {
    auto* gameplay = UIM::ResolveUIEntity<UIWGameplay>();
    if (!_offline || _offline->UnseenAmount.Value() <= 0.0 || !gameplay || !gameplay->IsOpen.Value()) {
        return;
    }
    const MOfflineEarnings::Payment& unseen = _offline->Unseen();
    // Filled before the open check, so a payment arriving while the popup is up changes its texts
    // without a second show.
    AmountText->SetText(AmountLabel(unseen.Amount));
    MessageText->SetText(AwayMessage(unseen.MinutesAway, unseen.MinutesPaid));
    if (!IsOpen.Value()) {
        UIM::ShowPanel<UIPWelcomeBackPopup>(true).Forget();
    }
}

void UIPWelcomeBackPopup::OnShowBegin() {
    for (PIButton* button : {CollectButton, Backdrop}) {
        ShowtimeDisposables().Add(button->OnClick.Subscribe([this] { Collect(); }));
    }
}

void UIPWelcomeBackPopup::Collect() {
    // One close a showing: a double tap collects once.
    ShowtimeDisposables().Clear();
    if (_offline) {
        _offline->MarkSeen();
    }
    Hide(true).Forget();
}

void UIPWelcomeBackPopup::OnDisabled() {
    // The watch callbacks capture this, so they end here, before the base class does its own part.
    _watch.Clear();
    UIPopUpPanel::OnDisabled();
}

} // namespace wf
