// The save code popup, opened from the settings: the outcome of an export (the code is on the
// clipboard, or shown here where there is none), and an import in two steps: what the code on the
// clipboard holds and what it replaces, then, once the player confirms, the outcome.
//
// Owns the bindings of one showing. Nothing is replaced before the confirm button is tapped; a code
// that does not check out shows why and changes nothing. After an import the game closes, since the
// running map was built from the save it replaced.
#pragma once

#include "framework/ui/UIPopUpPanel.h"
#include "game/data/SaveCode.h"

#include <memory>
#include <string>

namespace wf {

class MConfig;
class MData;
class PIButton;
class Text;
struct ObjectTemplate;

class UIPSaveCodePopup final : public UIPopUpPanel {
public:
    static constexpr const char* TemplateName = "UIPSaveCodePopup";

    Text* TitleText = nullptr;
    Text* MessageText = nullptr;
    Text* ConfirmLabel = nullptr;
    PIButton* ConfirmButton = nullptr;
    PIButton* CloseButton1 = nullptr; // the cross
    PIButton* CloseButton2 = nullptr; // the dimmed backdrop

    static const ObjectTemplate& RegisterTemplate();

    // Exports the save to the clipboard and shows the outcome.
    void ShowExport();
    // Reads the clipboard's code and shows what it holds, or why it cannot be imported.
    void ShowImport();

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;
    bool OnBackPressed() override;

private:
    enum class Step { Message, Confirm, Imported };
    void Present(const std::string& title, const std::string& message, Step step, const std::string& confirm);
    void Confirmed();

    MData* _mData = nullptr;
    Step _step = Step::Message;
    std::unique_ptr<DecodedSave> _pending;
};

} // namespace wf
