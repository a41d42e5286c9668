/*
 * Turns the player's save into a code on the clipboard and takes such a code back in, with one
 * card serving every stage. ShowExport or ShowImport does the work and fills the card through
 * Present; the caller shows the popup afterwards. The step stored by Present decides what the
 * confirm button and the close buttons do next. A decoded import waits in _pending until Confirmed
 * hands it to MData, and closing the popup drops it.
 */
#include "game/ui/settings/UIPSaveCodePopup.h"

#include "framework/core/Manager.h"
#include "game/data/MData.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/CardParts.h"
#include "game/ui/popups/PopupParts.h"
#include "game/ui/reset/ResetPopupParts.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Clipboard.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace wf {

namespace {

constexpr glm::vec2 SaveCardSize{860.0f, 1100.0f};
constexpr glm::vec2 SaveButtonSize{640.0f, PopupParts::MinTapSize};
// Shown where there is no clipboard: enough of the code to recognise it; the whole is in the log.
constexpr std::size_t ShownCodeChars = 120;

} // namespace

const ObjectTemplate& UIPSaveCodePopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPSaveCodePopup>();
        popup.CloseButton2 = &ResetPopupParts::Backdrop(root);
        SceneObject& card = CardParts::Card(root, SaveCardSize, "");
        popup.CloseButton1 = &CardParts::CloseCross(card);
        // The title is a label of its own, since Present changes it together with the message.
        popup.TitleText =
            &PopupParts::Label(card, "SaveTitle", {0.5f, 1.0f}, {SaveCardSize.x - 120.0f, 90.0f}, 64,
                               PopupParts::InkColor, {0.0f, -90.0f});
        popup.MessageText =
            &PopupParts::Label(card, "SaveMessage", {0.5f, 1.0f}, {SaveCardSize.x - 120.0f, 620.0f}, 42,
                               PopupParts::InkColor, {0.0f, -230.0f});
        // Messages run from one short sentence to two save summaries, so the text wraps and starts
        // at the top of its box.
        popup.MessageText->Wrap = true;
        popup.MessageText->VerticalAlign = TextVerticalAlign::Top;
        popup.MessageText->LineSpacing = 1.15f;
        // The label comes back through the last argument, so that Present can rename the button
        // for each step.
        popup.ConfirmButton =
            &CardParts::LabelButton(card, "ConfirmButton", "OK", {0.5f, 0.0f}, {0.0f, 130.0f}, SaveButtonSize,
                                    UIPalette::Go, &popup.ConfirmLabel);
        ResetPopupParts::Animate(popup, root, card);
    });
}

AsyncTask<> UIPSaveCodePopup::OnCreation() {
    co_await Managers::ResolveAllAsync(*this, "the save code popup has no save", _mData);
}

// Sets the texts and the step together, so the button's label cannot promise something other than
// what Confirmed will do.
void UIPSaveCodePopup::Present(const std::string& title, const std::string& message, Step step,
                               const std::string& confirm) {
    _step = step;
    TitleText->SetText(title);
    MessageText->SetText(message);
    ConfirmLabel->SetText(confirm);
}

void UIPSaveCodePopup::ShowExport() {
    if (!_mData) {
        return;
    }
    std::string error;
    // An empty result means the export failed, and error then holds the text for the player.
    const std::optional<SaveContents> contents = _mData->ExportSave(error);
    if (!contents) {
        Present("Export save", error, Step::Message, "OK");
        return;
    }
    const std::string code = SaveCode::Encode(*contents);
    const std::string summary = SaveSummary::Of(_mData->CCData).Describe();
    Log("Save code exported (" + summary + "): " + code);
    if (Clipboard::SetText(code)) {
        Present(
            "Export save",
            fmt::format("Your save code is on the clipboard: paste it into Wayfare on another device with "
                        "Import save.\n\n{}",
                        summary),
            Step::Message, "OK");
    } else {
        // substr takes at most the first 120 characters, and a shorter code whole; the count in
        // the message is that of the full code.
        Present(
            "Export save",
            fmt::format("There is no clipboard here. Your save code ({} characters) is in the game's log; it "
                        "begins:\n{}...\n\n{}",
                        code.size(), code.substr(0, ShownCodeChars), summary),
            Step::Message, "OK");
    }
}

void UIPSaveCodePopup::ShowImport() {
    if (!_mData) {
        return;
    }
    // Drops what an earlier import left, so that each early return below leaves nothing to
    // confirm.
    _pending.reset();
    const std::optional<std::string> code = Clipboard::GetText();
    // No text can mean an empty clipboard or no clipboard at all, and only in the first case does
    // it help to tell the player to copy a code.
    if (!code) {
        Present("Import save",
                Clipboard::Available()
                    ? "The clipboard holds no text: copy a save code made with Export save, "
                      "then tap Import save again."
                    : "There is no clipboard here to read a save code from.",
                Step::Message, "OK");
        return;
    }
    auto decoded = std::make_unique<DecodedSave>(_mData->CheckSaveCode(*code));
    // A refused code ends here with its reason: _pending stays empty and the step is Message, so
    // the button merely closes the popup.
    if (!decoded->Contents) {
        LogWarning("Save code refused: " + decoded->Error);
        Present("Import save", decoded->Error + ".", Step::Message, "OK");
        return;
    }
    // Both summaries are made before anything is replaced, so the player compares the code's save
    // with the current one. Record is used on the strength of Contents alone: CheckSaveCode has to
    // fill the two together.
    const std::string message = fmt::format(
        "This code holds:\n{}\n\nIt replaces your save:\n{}\n\nYour save is kept as a backup first.",
        SaveSummary::Of(*decoded->Record).Describe(), SaveSummary::Of(_mData->CCData).Describe());
    // Moved only once the message is built, because decoded is null from here on.
    _pending = std::move(decoded);
    Present("Import save", message, Step::Confirm, "Replace my save");
}

// One button with three meanings: after an import it quits the game, at the Confirm step with a
// pending save it replaces the save, and otherwise it closes the popup.
void UIPSaveCodePopup::Confirmed() {
    if (_step == Step::Imported) {
        Engine::Current().RequestQuit();
        return;
    }
    if (_step != Step::Confirm || !_pending) {
        Hide(true).Forget();
        return;
    }
    std::string error;
    // _mData needs no check: _pending is set only by ShowImport, which returns early without it.
    if (!_mData->ReplaceWithImported(*_pending, error)) {
        LogError("Save code not imported: " + error);
        Present("Import save", "The save was not imported: " + error + ".", Step::Message, "OK");
        // The failed import is not kept for another try; with the step back at Message the next
        // tap closes the popup, and the player starts again from the settings.
        _pending.reset();
        return;
    }
    _pending.reset();
    Present("Import save",
            "Your save is imported. Wayfare closes now: start it again to play the imported save.",
            Step::Imported, "Close Wayfare");
}

void UIPSaveCodePopup::OnShowBegin() {
    SubscriptionBag& showtime = ShowtimeDisposables();
    showtime.Add(ConfirmButton->OnClick.Subscribe([this] { Confirmed(); }));
    // Shared by the cross, the backdrop and, through the cross, the back key, so after an import
    // no way of closing leads back into the running game. It captures only this, so the bindings
    // can keep copies after OnShowBegin has returned.
    const auto close = [this] {
        if (_step == Step::Imported) {
            Engine::Current().RequestQuit();
            return;
        }
        _pending.reset();
        Hide(true).Forget();
    };
    showtime.Add(CloseButton1->OnClick.Subscribe(close));
    // The tap on the settings' row that opened this popup lands on its backdrop: it must not close it.
    ResetPopupParts::OnBackdropClick(*CloseButton2, close, showtime);
}

bool UIPSaveCodePopup::OnBackPressed() {
    CloseButton1->OnClick.Execute(); // what the button does while the popup is shown, and nothing when not
    return true;
}

} // namespace wf
