/*
 * Builds the upgrade popup's object tree and fills it for one city at a time. ShowOffer opens the
 * popup, writes the texts that stay fixed, and ties the camera follow, the purchase and the money
 * watch to the current opening. The same tree serves one opening after another, so each offer must
 * set the active state of the gain line, both buttons and the max-grade group again. Hiding runs
 * through OnHideBegin, which tells the listeners, sends the camera back and then lets the base
 * class finish.
 */
#include "game/ui/popups/UIPCityUpgradePopup.h"

#include "framework/core/Manager.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/map/systems/ESCityClick.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/art/ArtAtlas.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/ArtLibrary.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>

namespace wf {

namespace {

constexpr glm::vec2 UpgradeFrameSize{560.0f, 440.0f}; // room for the gain line above the button
// The tail takes 36 of the frame's 440 units, which leaves a bubble 404 high. The rows in
// RegisterTemplate are laid out against that height, so a change here moves the button row closer
// to or further from the gain line.
constexpr float UpgradeTail = 36.0f;
constexpr glm::vec2 CarBox{150.0f, 96.0f};

// The car box keeps the sprite's own proportions, whatever size its painter gave it.
void FitCar(Image& car, const std::string& sprite) {
    // The full box is the fallback when there is no art library, the atlas lacks the sprite, or
    // its region has a zero side, which would otherwise be divided by.
    glm::vec2 size = CarBox;
    if (const ArtLibrary* art = ArtLibrary::Current()) {
        if (const AtlasRegion* region = art->Atlas().Find(sprite);
            region && region->Size.x > 0 && region->Size.y > 0) {
            const glm::vec2 pixels(region->Size);
            // The smaller ratio makes the whole sprite fit: 300 x 96 pixels give min(0.5, 1) and a
            // size of 150 x 48. Small sprites are scaled up too, so 75 x 48 becomes 150 x 96.
            size = pixels * std::min(CarBox.x / pixels.x, CarBox.y / pixels.y);
        }
    }
    RectTransform::Of(car.Object()).SetSizeDelta(size);
}

} // namespace

const ObjectTemplate& UIPCityUpgradePopup::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& popup = root.AddBehaviour<UIPCityUpgradePopup>();

        SceneObject& area = root.CreateChild("PopupArea");
        RectTransform::Of(area).Stretch();
        // Clear of the top panel and the stat buttons at the bottom of the gameplay window.
        SceneObject& limit = area.CreateChild("LimitZone");
        popup.LimitZone = &RectTransform::Of(limit);
        popup.LimitZone->Stretch();
        // In a 1080 x 1920 area these offsets leave a zone from x 24 to 1056 and from y 320 to
        // 1680.
        popup.LimitZone->SetOffsetMin({24.0f, 320.0f});
        popup.LimitZone->SetOffsetMax({-24.0f, -240.0f});

        popup.PivotParent = &PopupParts::Frame(area, UpgradeFrameSize);
        // The same rect serves both roles, so the size reported by Layout includes the tail.
        popup.SizeRect = popup.PivotParent;
        SceneObject& bubble = PopupParts::Bubble(popup.PivotParent->Object(), UpgradeTail);

        const glm::vec2 top{0.5f, 1.0f};
        // The sprite and the final size arrive with each offer in ShowOffer.
        popup.CarImage = &PopupParts::Icon(bubble, "CarImage", "", top, CarBox, {-150.0f, -40.0f});
        popup.CarCountLabel = &PopupParts::Label(bubble, "CarCountLabel", top, {150.0f, 80.0f}, 56,
                                                 PopupParts::InkColor, {-5.0f, -48.0f});
        PopupParts::Icon(bubble, "GradeStar", "star", top, {60.0f, 60.0f}, {115.0f, -58.0f});
        popup.GradeLabel = &PopupParts::Label(bubble, "GradeLabel", top, {130.0f, 80.0f}, 52,
                                              PopupParts::InkColor, {200.0f, -48.0f});
        // Between the car row and the button: what the upgrade gives.
        popup.UpgradeGainLabel = &PopupParts::Label(bubble, "UpgradeGainLabel", top, {520.0f, 56.0f}, 38,
                                                    PopupParts::InkColor, {0.0f, -148.0f});

        const glm::vec2 bottom{0.5f, 0.0f};
        const glm::vec2 buttonSize{470.0f, PopupParts::MinTapSize};
        // Both buttons occupy the same place, and ShowPrice keeps exactly one of them active.
        // PriceButton writes each cost label's pointer through its last argument.
        popup.UpgradeButtonEnough = &PopupParts::PriceButton(
            bubble, "UpgradeButtonEnough", bottom, buttonSize, UIPalette::Go, popup.UpgradeCostLabelEnough);
        popup.UpgradeButtonNotEnough =
            &PopupParts::PriceButton(bubble, "UpgradeButtonNotEnough", bottom, buttonSize, UIPalette::Quiet,
                                     popup.UpgradeCostLabelNotEnough);
        for (PIButton* button : {popup.UpgradeButtonEnough, popup.UpgradeButtonNotEnough}) {
            // PriceButton takes no offset, so the buttons are lifted off the bubble's bottom edge
            // here.
            RectTransform::Of(button->Object()).SetAnchoredPosition({0.0f, 40.0f});
        }

        SceneObject& maxGrade = bubble.CreateChild("MaxGradeParent");
        // Same anchor, size and offset as the buttons, since the group stands in for them at the
        // highest grade.
        RectTransform::Of(maxGrade).Place(bottom, buttonSize, {0.0f, 40.0f});
        PopupParts::Icon(maxGrade, "MaxStar", "star", {0.5f, 0.5f}, {80.0f, 80.0f}, {-120.0f, 0.0f});
        Text& maxLabel = PopupParts::Label(maxGrade, "MaxGradeLabel", {0.5f, 0.5f}, {260.0f, 90.0f}, 56,
                                           PopupParts::InkColor, {40.0f, 0.0f});
        maxLabel.SetText("MAX");
        popup.MaxGradeParent = &maxGrade;
    });
}

// The base class resolves its own managers first. Until the second wait ends _mData may still be
// null, which is why ShowOffer tests it separately.
AsyncTask<> UIPCityUpgradePopup::OnCreation() {
    co_await UIPMapPopup::OnCreation();
    co_await Managers::ResolveAllAsync(*this, "the city upgrade popup shows nothing", _mData);
}

void UIPCityUpgradePopup::OnEnabled() {
    Provided().Add(Managers::Provide<ICityUpgradeOffer>(*this));
    Provided().Add(Managers::Provide<ICityUpgradePopup>(*this));
}

void UIPCityUpgradePopup::ShowOffer(CityUpgradeOffer offer) {
    // Ready covers the base class's managers and camera but not _mData. When _mData is null the
    // test stops there and Ready logs nothing.
    if (!_mData || !Ready("the city's upgrade offer")) {
        return;
    }
    const glm::vec3 city = offer.CityPosition;
    // Open must come before the subscriptions below, because it ends the previous opening and
    // whatever is already in Opening().
    Open(city);
    // After the frame's updates, so the popup stands where the moved camera shows the city.
    Engine::Current().EveryUpdate().Subscribe([this, city] { PlaceOver(city); }).AddTo(Opening());

    CarImage->SetSprite(offer.CarSprite);
    FitCar(*CarImage, offer.CarSprite);
    GradeLabel->SetText(fmt::format("{0}/3", offer.Grade));
    // The number of cars equals the grade: grade 2 shows "2/3" and "x 2".
    CarCountLabel->SetText(fmt::format("x {0}", offer.Grade));
    const MConfig* config = Managers::Resolve<MConfig>();
    // Without a config the gain line stays hidden.
    const bool saysGain = config && config->Visuals().UpgradePopupSaysGain;
    UpgradeGainLabel->Object().SetActive(saysGain && offer.Grade <= 2);
    UpgradeGainLabel->SetText(GainText(offer.Grade));

    // The buttons are switched off explicitly because an earlier opening may have left one active.
    // Returning here also skips the money watch, whose ShowPrice would switch a button on again.
    if (offer.Grade > 2) {
        UpgradeButtonEnough->Object().SetActive(false);
        UpgradeButtonNotEnough->Object().SetActive(false);
        MaxGradeParent->SetActive(true);
        return;
    }
    MaxGradeParent->SetActive(false);
    // Just the enough button gets a handler. Purchase is moved out of the offer here, so it must
    // not be read from the offer further down.
    UpgradeButtonEnough->OnClick
        .Subscribe([this, purchase = std::move(offer.Purchase)] {
            // Hiding ends this subscription, so a second tap in the same hide buys nothing; the
            // action is copied out first, since it lives in the subscription being ended.
            auto buy = purchase;
            Close();
            if (buy) {
                buy();
            }
        })
        .AddTo(Opening());
    const double cost = offer.Cost;
    // The emitted value is ignored, since ShowPrice reads the money from _mData. The cost stays
    // the one given with the offer for the whole opening.
    Meta()->CCMoneyRx.Subscribe([this, cost](const double&) { ShowPrice(cost); }).AddTo(Opening());
}

// Grades 0 and 1 both give "Grade 1 → 2: +1 car", and grade 2 gives "Grade 2 → 3: +1 car".
// ShowOffer also asks for the text at the highest grade, but the label is inactive then.
std::string UIPCityUpgradePopup::GainText(int grade) {
    // A city without roads has grade 0 but drives like grade 1: its first upgrade is still to 2.
    const int from = std::max(grade, 1);
    return fmt::format("Grade {0} → {1}: +1 car", from, from + 1);
}

// Both labels get the price, so switching buttons never reveals an old one. Money equal to the
// cost is enough: a cost of 100 with 100 in hand shows the enough button.
void UIPCityUpgradePopup::ShowPrice(double cost) {
    const std::string text = UtilityCalculations::FormatDoubleShort(cost);
    UpgradeCostLabelEnough->SetText(text);
    UpgradeCostLabelNotEnough->SetText(text);
    const bool enough = cost <= _mData->CCData.Money;
    UpgradeButtonEnough->Object().SetActive(enough);
    UpgradeButtonNotEnough->Object().SetActive(!enough);
}

// Listeners hear of the closing before the camera starts back and before the base class does its
// part. The camera is tested because the popup may hide without having one.
void UIPCityUpgradePopup::OnHideBegin() {
    OnPopupClosed.Execute();
    if (MCamera* camera = Camera()) {
        camera->ReturnFromUpgrade(ESCityClick::CameraMoveSeconds);
    }
    UIPMapPopup::OnHideBegin();
}

// A part that is not set leaves its fields at the layout's defaults. The container is the frame's
// parent, PopupArea, so the popup size and the limits are in the same canvas units.
UpgradePopupLayout UIPCityUpgradePopup::Layout() const {
    UpgradePopupLayout layout;
    if (SizeRect) {
        layout.PopupSize = SizeRect->Size();
    }
    if (PivotParent) {
        layout.ContainerSize = PivotParent->ParentRect().Size();
    }
    if (LimitZone) {
        layout.LimitOffsetMin = LimitZone->OffsetMin();
        layout.LimitOffsetMax = LimitZone->OffsetMax();
    }
    return layout;
}

// Reports true in every case, even when the popup is already hidden and Close does nothing.
bool UIPCityUpgradePopup::OnBackPressed() {
    Close();
    return true;
}

} // namespace wf
