// The reset confirmation: asks once more before the continent starts again, and runs the reset
// under the fade overlay.
//
// The reset runs once per showing, on its first tap: the overlay turns opaque (blocking every
// input), the popup goes, the economy resets the continent and saves it in one commit, and only
// then does the overlay clear over the reset continent. A crash while the overlay is up leaves
// either the continent as it was (before the reset) or the reset one, never a mix: the reset
// changes the store in one flush. Keeps no state between showings.
#pragma once

#include "game/ui/reset/UIPResetPopup.h"

namespace wf {

class MMeta;
struct ObjectTemplate;

class UIPResetConfirmationPopup final : public UIPResetPopup {
public:
    static constexpr const char* TemplateName = "UIPResetConfirmationPopup";
    // Scaled seconds the overlay takes to cover the screen, stays opaque after the reset, and
    // takes to clear.
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float CoveredSeconds = 0.5f;
    // The camera's move to the start country's free badge, done while the screen is covered.
    static constexpr float CameraMoveSeconds = 0.4f;

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

protected:
    AsyncTask<> OnCreation() override;
    void OnResetClicked() override;

private:
    AsyncTask<> ResetUnderFade();
    // The reset continent is closed land everywhere: the camera goes to the start country's free
    // badge, so the first thing the player sees is where to begin again.
    void ShowStartCountry() const;

    MMeta* _mMeta = nullptr;
};

} // namespace wf
