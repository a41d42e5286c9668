// The city upgrade popup: stands over a connected city with its grade ("{0}/3"), its car and the
// number of cars ("x {0}"), and offers the next grade for money; at the highest grade it shows the
// max-grade group instead of a button.
//
// A self-dependent panel, shown and hidden on request. It provides ICityUpgradeOffer (a tap on a
// city opens it) and ICityUpgradePopup (the camera closes it and makes room for it) while it is
// enabled. Owns the subscriptions of the current opening: the follow of the city as the camera
// moves, the money watch that picks the enough or not-enough look, and the enough button's
// purchase; all end when the popup starts to hide, so a second tap on the button buys nothing.
#pragma once

#include "game/map/systems/ICityUpgradeOffer.h"
#include "game/ports/ICityUpgradePopup.h"
#include "game/ui/popups/UIPMapPopup.h"
#include "platform/reactive/Signal.h"

namespace wf {

class Image;
class MData;
class PIButton;
class RectTransform;
class SceneObject;
class Text;
struct ObjectTemplate;

class UIPCityUpgradePopup final : public UIPMapPopup, public ICityUpgradeOffer, public ICityUpgradePopup {
public:
    static constexpr const char* TemplateName = "UIPCityUpgradePopup";

    // The parts, set by the template.
    RectTransform* SizeRect = nullptr;  // the popup's extent, for the camera
    RectTransform* LimitZone = nullptr; // the popup stays inside it, for the camera
    SceneObject* MaxGradeParent = nullptr;
    Text* GradeLabel = nullptr;
    Image* CarImage = nullptr;
    Text* CarCountLabel = nullptr;
    // What the next grade gives, in numbers ("Grade 1 → 2: +1 car"); shown below grade 3 while
    // VisualConfig.UpgradePopupSaysGain is on.
    Text* UpgradeGainLabel = nullptr;
    PIButton* UpgradeButtonEnough = nullptr;
    Text* UpgradeCostLabelEnough = nullptr;
    PIButton* UpgradeButtonNotEnough = nullptr;
    Text* UpgradeCostLabelNotEnough = nullptr;

    // What the popup says a city of that grade gains from its next.
    static std::string GainText(int grade);

    // Executed when the popup starts to hide.
    Signal<> OnPopupClosed;

    // Registers the popup's template.
    static const ObjectTemplate& RegisterTemplate();

    // Shows the offer over the city, replacing the opening before it. Without its managers
    // (still resolving, or missing) it shows nothing.
    void ShowOffer(CityUpgradeOffer offer) override;
    void HideWithAnimation() override { Close(); }
    UpgradePopupLayout Layout() const override;

    // The back key closes the popup, as a tap on empty map does.
    bool OnBackPressed() override;

protected:
    AsyncTask<> OnCreation() override;
    void OnHideBegin() override;
    void OnEnabled() override;

private:
    void ShowPrice(double cost);

    MData* _mData = nullptr;
};

} // namespace wf
