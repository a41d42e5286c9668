// The gear on the gameplay screen, under the top strip on the left: a tap opens the settings popup.
//
// A window-dependent panel: it opens and closes with the gameplay window. Owns the click binding of
// one showing.
#pragma once

#include "framework/ui/UIWindowDependentPanel.h"

namespace wf {

class MData;
class PIButton;
struct ObjectTemplate;

class UIPSettingsButton final : public UIWindowDependentPanel {
public:
    static constexpr const char* TemplateName = "UIPSettingsButton";

    PIButton* Button = nullptr; // set by the template

    // Registers the panel's template.
    static const ObjectTemplate& RegisterTemplate();

protected:
    AsyncTask<> OnCreation() override;
    void OnShowBegin() override;

private:
    MData* _mData = nullptr;
};

} // namespace wf
