/*
 * Builds the consent card in code and turns a tap on it into an app-wide event. The template
 * creates the buttons and hands their addresses to the behaviour; creation then looks up the
 * configured links, and the end of the show binds the taps. An answer unbinds the showing, fires
 * its signal and starts the hide, while a link opens the address found at creation. Binding
 * dereferences the four button pointers, so the popup has to be built through its template.
 */
#include "game/ui/consent/UIPGdrp.h"

#include "framework/core/Manager.h"
#include "framework/ui/IObservableExtension.h"
#include "game/app/events/Events.h"
#include "game/config/MConfig.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace wf {

namespace {

constexpr glm::vec2 CardSize{900.0f, 1000.0f};
constexpr glm::vec4 LinkColor{0.20f, 0.45f, 0.80f, 1.0f};

// Anchored to the card's top centre, so top is negative going down; the width is 900 - 100 = 800
// units and longer text wraps.
Text& CardText(SceneObject& card, const char* name, const char* text, float top, float height, int fontSize) {
    Text& label = PopupParts::Label(card, name, {0.5f, 1.0f}, {CardSize.x - 100.0f, height}, fontSize,
                                    PopupParts::InkColor, {0.0f, top});
    label.Wrap = true;
    label.LineSpacing = 1.15f;
    label.SetText(text);
    return label;
}

} // namespace

const ObjectTemplate& UIPGdrp::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPGdrp>();
        // The backdrop only catches taps: consent is answered with one of the two buttons.
        ResetPopupParts::Backdrop(root);
        SceneObject& card = root.CreateChild("Card");
        RectTransform::Of(card).Place({0.5f, 0.5f}, CardSize);
        Image& image = card.AddBehaviour<Image>();
        image.Type = ImageType::Sliced;
        image.SetSprite("popup_panel");
        CardText(card, "Title", "Your privacy", -110.0f, 90.0f, 64);
        CardText(card, "Message",
                 "Wayfare keeps a record of a few game events (areas opened, a new start) on this "
                 "device to make the game better. Nothing is recorded unless you agree, and no "
                 "advertising is shown.",
                 -190.0f, 360.0f, 40);

        const glm::vec2 bottom{0.5f, 0.0f};
        // Both button rows use offsets of -215 and 215: 430 apart less the 400 width leaves a gap
        // of 30 between the columns.
        popup.LinkButton1 = &ResetPopupParts::LabelButton(card, "LinkButton1", "Privacy policy", bottom,
                                                          {-215.0f, 320.0f}, {400.0f, 100.0f}, LinkColor);
        popup.LinkButton2 = &ResetPopupParts::LabelButton(card, "LinkButton2", "Your data", bottom,
                                                          {215.0f, 320.0f}, {400.0f, 100.0f}, LinkColor);
        popup.RefuseButton = &ResetPopupParts::LabelButton(
            card, "RefuseButton", "No thanks", bottom, {-215.0f, 120.0f}, {400.0f, 130.0f}, UIPalette::Quiet);
        popup.AcceptButton = &ResetPopupParts::LabelButton(card, "AcceptButton", "Accept", bottom,
                                                           {215.0f, 120.0f}, {400.0f, 130.0f}, UIPalette::Go);
    });
}

AsyncTask<> UIPGdrp::OnCreation() {
    MConfig* config = nullptr;
    // When the manager is not found the pointer stays null, which OpenPrivacyPolicy answers with a
    // warning. On success it points into the manager's record, so that record has to outlive the
    // popup's use of it.
    const bool found = co_await Managers::ResolveAllAsync(*this, "the privacy links open nothing", config);
    if (found) {
        _urlsConfig = &config->UrlsConfig();
    }
}

void UIPGdrp::OnShowEnd() {
    // The handler holds the signal by reference after this method has returned, so the signal
    // passed in has to outlive the showing.
    auto answer = [this](PIButton* button, Signal<>& signal) {
        IObservableExtension::OnFirstClickAsObservable(*button)
            .Subscribe([this, &signal](const Unit&) {
                // One answer per showing: the other button does nothing from here on.
                ShowtimeDisposables().Clear();
                // Listeners hear the answer before the hide starts, and the tap does not wait for
                // the hide to finish.
                signal.Execute();
                Hide(true).Forget();
            })
            .AddTo(ShowtimeDisposables());
    };
    answer(AcceptButton, Events::GDPRAccepted());
    answer(RefuseButton, Events::GDPRRefused());
    for (PIButton* link : {LinkButton1, LinkButton2}) {
        link->OnClick.Subscribe([this] { OpenPrivacyPolicy(); }).AddTo(ShowtimeDisposables());
    }
}

void UIPGdrp::OpenPrivacyPolicy() const {
    if (!_urlsConfig || _urlsConfig->PrivacyPolicyUrl.empty()) {
        LogWarning("No privacy policy address is set");
        return;
    }
    UrlOpener::Open(_urlsConfig->PrivacyPolicyUrl);
}

} // namespace wf
