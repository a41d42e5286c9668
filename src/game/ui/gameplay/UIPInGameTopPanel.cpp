/*
 * Shows the level, experience, money and keys in a strip, with a reset button, a bonus badge and a
 * save notice below it, and flies key icons into the strip. The template builds the parts;
 * creation resolves the managers and binds what lasts beyond one showing, and each showing binds
 * the remaining values anew. The progress bar swaps between a live binding and a level-up blink
 * that restores the binding at its end. Flights are coroutines sharing one cancellation source,
 * which a hide or a switch-off cancels.
 */
#include "game/ui/gameplay/UIPInGameTopPanel.h"

#include "framework/core/CorCol.h"
#include "framework/core/Manager.h"
#include "framework/ui/IObservableExtension.h"
#include "game/camera/MCamera.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/ui/PIButton.h"
#include "game/ui/UIEntityRoot.h"
#include "game/ui/UIFitInParent.h"
#include "game/ui/UIPalette.h"
#include "game/ui/popups/PopupParts.h"
#include "platform/async/Awaiters.h"
#include "platform/core/Random.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace wf {

namespace {

constexpr float StripHeight = 150.0f;
constexpr float StripTop = 36.0f;
constexpr float StripSide = 24.0f; // kept from the screen's side edges
constexpr float StripWidth = 1080.0f - 2.0f * StripSide;
constexpr glm::vec2 BarSize{300.0f, 40.0f};
constexpr glm::vec2 KeySize{96.0f, 96.0f};
constexpr glm::vec4 StripColor{0.12f, 0.16f, 0.24f, 0.82f};
constexpr glm::vec4 BarBackColor{0.05f, 0.07f, 0.11f, 0.9f};
constexpr int FlyingKeyCount = 3;
constexpr glm::vec2 BonusSize{290.0f, 76.0f};
constexpr glm::vec4 BonusTextColor{1.0f, 0.86f, 0.35f, 1.0f};
constexpr glm::vec2 NoticeSize{700.0f, 76.0f};

// The bar blinks between its two colours in half-second steps, then hands back.
FrameRoutine LevelUpBlink(Image& fill, glm::vec4 normal, glm::vec4 back, std::function<void()> done) {
    const float total = float(UIPInGameTopPanel::BlinkSteps) * UIPInGameTopPanel::BlinkStepSeconds;
    float elapsed = 0.0f;
    for (;;) {
        elapsed = std::min(total, elapsed + CorCol::StepTime(TimeScaleType::NORMAL));
        // With half-second steps, 0.7 s elapsed is step 1 with f = 0.4. At the very end the
        // division gives BlinkSteps, one past the last step, so the cap keeps the last step and f
        // reaches 1.
        const int step =
            std::min(int(elapsed / UIPInGameTopPanel::BlinkStepSeconds), UIPInGameTopPanel::BlinkSteps - 1);
        const float f = std::min(1.0f, (elapsed - float(step) * UIPInGameTopPanel::BlinkStepSeconds) /
                                           UIPInGameTopPanel::BlinkStepSeconds);
        const bool towardsBack = step % 2 == 0;
        fill.Color = glm::mix(towardsBack ? normal : back, towardsBack ? back : normal, f);
        if (elapsed >= total) {
            break;
        }
        co_yield RoutineWait::NextFrame();
    }
    // Reached only when the blink runs to its end; one stopped early leaves the bar unbound until
    // the next BindProgressBar.
    done();
}

// Where a UI element's middle is, in the units of the panel that spans the screen.
glm::vec2 PointInPanel(const RectTransform& panel, const RectTransform& element) {
    const auto p = panel.ScreenCorners();
    const auto e = element.ScreenCorners();
    const glm::vec2 screenSize = p[2] - p[0];
    const glm::vec2 middle = (e[0] + e[2]) * 0.5f;
    // On a 720 x 1280 screen with a 1080 x 1920 panel, a middle at pixel (600, 1200) becomes (900,
    // 1800). The floor of 0.001 avoids dividing by zero when the panel has no size.
    return (middle - p[0]) / glm::max(screenSize, glm::vec2(1e-3f)) * panel.Size();
}

glm::vec2 InsideUnitCircle() {
    const float angle = Random::Range(0.0f, 6.2831853f);
    // The square root spreads points evenly over the disc: a quarter of the draws fall below 0.25
    // and land within half the radius, which holds a quarter of the area. Without it they would
    // crowd the centre.
    const float radius = std::sqrt(Random::Range(0.0f, 1.0f));
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

AnimationCurve Curve(std::vector<Keyframe> keys) {
    return AnimationCurve(std::move(keys));
}

// One handle that whichever of the two bags is cleared first ends.
void AddToBoth(Subscription subscription, SubscriptionBag& a, SubscriptionBag& b) {
    // Both bags get a closure over the same handle, so the bag cleared second calls Dispose on it
    // again; the handle has to accept a repeated call.
    auto shared = std::make_shared<Subscription>(std::move(subscription));
    a.Add([shared] { shared->Dispose(); });
    b.Add([shared] { shared->Dispose(); });
}

} // namespace

const ObjectTemplate& UIPInGameTopPanel::RegisterTemplate() {
    return TemplateRegistry::Register(TemplateName, [](SceneObject& root) {
        UIEntityRoot::AddTo(root);
        auto& panel = root.AddBehaviour<UIPInGameTopPanel>();
        // The pulse peaks at 1.35 after 35% of its time and comes back to 1, the scale
        // StartKeyPulse sets at the end.
        panel.KeyScaleCurve =
            Curve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.35f, 1.35f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
        panel.FlyPosCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        panel.FlyScaleCurve =
            Curve({{0.0f, 0.5f, 0.0f, 0.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.7f, 0.0f, 0.0f}});
        panel.FlyRotationCurve =
            Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});

        // The strip, clear of the screen's top edge, as wide as the reference screen allows: a
        // narrower phone shrinks it whole (the coin never slides over the bar), a wide screen
        // keeps it in the middle rather than stretched across.
        SceneObject& strip = root.CreateChild("Strip");
        RectTransform& stripRt = RectTransform::Of(strip);
        stripRt.Place({0.5f, 1.0f}, {StripWidth, StripHeight}, {0.0f, -StripTop});
        // The content asked for is 1032 + 48 = 1080 wide and 150 + 36 = 186 high, so the margins
        // count too: a 900-wide canvas scales the strip by 0.833 instead of letting it touch the
        // sides.
        strip.AddBehaviour<UIFitInParent>(glm::vec2(StripWidth + 2.0f * StripSide, StripHeight + StripTop));
        Image& stripImage = strip.AddBehaviour<Image>();
        stripImage.Type = ImageType::RoundedRect;
        stripImage.Roundness = 48.0f;
        stripImage.Color = StripColor;
        stripImage.RaycastTarget = false;

        // Parts placed at an edge of the strip have their pivot there: offsets are edge to edge.
        // Left: the level star with the level in it, and the bar beside it.
        const glm::vec2 left{0.0f, 0.5f};
        PopupParts::Icon(strip, "LevelStar", "star", left, {130.0f, 130.0f}, {20.0f, 0.0f});
        panel.CurrentLevelText = &PopupParts::Label(strip, "LevelText", left, {110.0f, 80.0f}, 48,
                                                    {0.35f, 0.20f, 0.02f, 1.0f}, {30.0f, -4.0f});
        SceneObject& bar = strip.CreateChild("ProgressBar");
        RectTransform::Of(bar).Place(left, BarSize, {165.0f, 0.0f});
        Image& barBack = bar.AddBehaviour<Image>();
        barBack.SetSprite("progress_bar");
        barBack.Color = BarBackColor;
        barBack.RaycastTarget = false;
        SceneObject& fill = bar.CreateChild("Fill");
        RectTransform::Of(fill).Stretch();
        panel.ExperienceFill = &fill.AddBehaviour<Image>();
        panel.ExperienceFill->SetSprite("progress_bar");
        panel.ExperienceFill->Type = ImageType::Filled;
        panel.ExperienceFill->Fill = FillMethod::Horizontal;
        panel.ExperienceFill->FillAmount = 0.0f;
        panel.ExperienceFill->RaycastTarget = false;

        // Right: money, then keys at the edge.
        const glm::vec2 right{1.0f, 0.5f};
        // Measured from the right edge, the coin begins at 508, which is 524 from the left of the
        // 1032-wide strip and 59 past the end of the bar at 465. Wider parts use up that gap.
        PopupParts::Icon(strip, "Coin", "coin", right, {76.0f, 76.0f}, {-432.0f, 0.0f});
        panel.CurrentMoneyText = &PopupParts::Label(strip, "MoneyText", right, {190.0f, 80.0f}, 48,
                                                    PopupParts::ButtonTextColor, {-236.0f, 0.0f});
        panel.CurrentMoneyText->Align = TextAlign::Left;
        SceneObject& keyScale = strip.CreateChild("KeyScale");
        RectTransform::Of(keyScale).Place(right, KeySize, {-118.0f, 0.0f});
        panel.KeyScaleRT = &RectTransform::Of(keyScale);
        panel.KeyIconTransform = &RectTransform::Of(
            PopupParts::Icon(keyScale, "KeyIcon", "key", {0.5f, 0.5f}, {84.0f, 84.0f}).Object());
        panel.CurrentKeysText = &PopupParts::Label(strip, "KeysText", right, {90.0f, 80.0f}, 48,
                                                   PopupParts::ButtonTextColor, {-24.0f, 0.0f});
        panel.CurrentKeysText->Align = TextAlign::Left;

        // Under the strip on the right, while the continent can be started again.
        Text* resetLabel = nullptr;
        PIButton& reset =
            PopupParts::PriceButton(strip, "TopPanelResetButton", {1.0f, 0.0f},
                                    {300.0f, PopupParts::MinTapSize}, UIPalette::Warm, resetLabel);
        // Moving the pivot to the top right corner hangs the button below the strip's bottom edge,
        // 24 units down. As a child of the strip it shrinks along with it.
        RectTransform::Of(reset.Object()).SetPivot({1.0f, 1.0f});
        RectTransform::Of(reset.Object()).SetAnchoredPosition({0.0f, -24.0f});
        resetLabel->SetText("RESET");
        panel.ResetButton = &reset;
        panel.ResetButtonGO = &reset.Object();
        panel.ResetButtonGO->SetActive(false);

        // Under the middle of the strip, between the settings and reset buttons, while a reset bonus
        // raises the income.
        SceneObject& bonus = root.CreateChild("IncomeMultiplier");
        // Its top lies 36 + 150 + 20 = 206 units below the screen's top. It is a child of the
        // root, so it does not shrink with the strip.
        RectTransform::Of(bonus).Place({0.5f, 1.0f}, BonusSize, {0.0f, -StripTop - StripHeight - 20.0f});
        Image& bonusBack = bonus.AddBehaviour<Image>();
        bonusBack.Type = ImageType::RoundedRect;
        bonusBack.Roundness = 36.0f;
        bonusBack.Color = StripColor;
        bonusBack.RaycastTarget = false;
        panel.IncomeMultiplierText =
            &PopupParts::Label(bonus, "IncomeMultiplierText", {0.5f, 0.5f}, BonusSize, 40, BonusTextColor);
        panel.IncomeMultiplierGO = &bonus;
        bonus.SetActive(false);

        // Centred below the row of the settings and reset buttons, while saves fail: small, in the
        // strip's colours (the bonus's light text, legible on them).
        SceneObject& notice = root.CreateChild("SaveNotice");
        RectTransform::Of(notice).Place({0.5f, 1.0f}, NoticeSize, {0.0f, -StripTop - StripHeight - 170.0f});
        Image& noticeImage = notice.AddBehaviour<Image>();
        noticeImage.Type = ImageType::RoundedRect;
        noticeImage.Roundness = NoticeSize.y * 0.5f;
        noticeImage.Color = StripColor;
        noticeImage.RaycastTarget = false;
        panel.SaveNoticeText = &PopupParts::Label(notice, "SaveNoticeText", {0.5f, 0.5f},
                                                  NoticeSize - glm::vec2(32.0f, 0.0f), 30, BonusTextColor);
        panel.SaveNoticeGO = &notice;
        notice.SetActive(false);

        SceneObject& flyingParent = root.CreateChild("FlyingKeys");
        RectTransform::Of(flyingParent).Stretch();
        for (int i = 0; i < FlyingKeyCount; ++i) {
            // Keys are anchored at the panel's bottom-left corner because flights compute their
            // positions from there, in panel units. They are created once and reused in turn.
            Image& key = PopupParts::Icon(flyingParent, fmt::format("FlyingKey{0}", i), "key", {0.0f, 0.0f},
                                          {110.0f, 110.0f});
            key.Object().SetActive(false);
            panel.FlyingKeys.push_back(&RectTransform::Of(key.Object()));
        }
    });
}

AsyncTask<> UIPInGameTopPanel::OnCreation() {
    // Made before the first wait so that it exists by the time the managers are set, which is what
    // OnShowBegin checks before using it.
    _flights = std::make_unique<CancellationTokenSource>();
    const bool found =
        co_await Managers::ResolveAllAsync(*this, "the top panel shows nothing", _mData, _mMeta, _mCamera);
    if (!found) {
        co_return;
    }
    // These two bindings sit in _lifetime rather than in the showing's bag, so the button and the
    // badge stay current while the panel is hidden.
    _lifetime.Add(_mMeta->ContinentResetAvailable.Subscribe(
        [this](const bool& available) { ResetButtonGO->SetActive(available); }));
    _lifetime.Add(_mData->ContinentsCompleted.Subscribe([this](const int&) { ShowIncomeMultiplier(); }));
}

void UIPInGameTopPanel::ShowIncomeMultiplier() {
    const double multiplier = _mMeta->ResetMultiplier();
    IncomeMultiplierGO->SetActive(multiplier > 1.0);
    IncomeMultiplierText->SetText("Income " + UtilityCalculations::FormatMultiplier(multiplier));
}

void UIPInGameTopPanel::OnShowBegin() {
    if (!_mData || !_mMeta || !_mCamera) {
        return;
    }
    // A cancelled source stays cancelled, so after a hide the next showing needs a new one or its
    // flights would end at their first wait.
    if (_flights->IsCancellationRequested()) {
        _flights = std::make_unique<CancellationTokenSource>();
    }
    // Offers this panel as the IKeyFlight for the showing; EndFlights withdraws it by clearing
    // _provided.
    _provided.Add(Managers::Provide<IKeyFlight>(*this));
    SubscriptionBag& showtime = ShowtimeDisposables();

    showtime.Add(IObservableExtension::OnThrottledClickAsObservable(*ResetButton, ResetThrottleSeconds)
                     .Subscribe([this](const Unit&) {
                         if (IResetOffer* offer = _resetOffer.Get()) {
                             offer->ShowReadyToResetPopup();
                         }
                     }));
    // Levels count from 0 in the data and from 1 on screen, so level 0 shows as "1".
    showtime.Add(_mMeta->CCLevelRx.Subscribe(
        [this](const int& level) { CurrentLevelText->SetText(fmt::format("{0}", level + 1)); }));
    BindProgressBar();
    showtime.Add(_mMeta->CCLevelRx.SubscribeToChanges([this](const int&) { StartLevelUpEffect(); }));
    showtime.Add(_mMeta->CCMoneyRx.Subscribe([this](const double& money) {
        CurrentMoneyText->SetText(UtilityCalculations::FormatDoubleLong(money));
    }));
    KeyScaleRT->Object().GetTransform().SetLocalScale(glm::vec3(1.0f));
    // Written directly because the subscription below also starts a pulse, which belongs to a
    // changed count and not to opening the panel.
    CurrentKeysText->SetText(fmt::format("{0}", _mData->Keys.Value()));
    showtime.Add(_mData->Keys.SubscribeToChanges([this](const int& count) {
        CurrentKeysText->SetText(fmt::format("{0}", count));
        StartKeyPulse();
    }));
    showtime.Add(_mData->SaveTrouble.Subscribe([this](const std::string& trouble) {
        SaveNoticeGO->SetActive(!trouble.empty());
        if (!trouble.empty()) {
            SaveNoticeText->SetText(SaveNoticeFor(trouble));
        }
    }));
}

std::string UIPInGameTopPanel::SaveNoticeFor(const std::string& trouble) {
    // The match is case-sensitive: "disk full" gives the full-disk wording, while "Full" or other
    // text gives the general one.
    const bool full = trouble.find("full") != std::string::npos;
    return fmt::format("Not saved: {}. Trying again...",
                       full ? "the disk is full" : "the disk cannot be written");
}

void UIPInGameTopPanel::BindProgressBar() {
    _progressBarDisposable.Clear();
    ExperienceFill->Color = ExperienceFillColor;
    Subscription progress = _mMeta->CCCurrentLevelProgressRx.Subscribe([this](const double& value) {
        // CCPointsToCompleteLevel is read on each update, not captured, so a changed requirement
        // counts at the next one. With 120 needed, 30 gives 0.25 and 150 is capped at 1; a
        // requirement of 0 shows a full bar instead of dividing by zero.
        const double need = _mMeta->CCPointsToCompleteLevel;
        ExperienceFill->FillAmount = need > 0.0 ? float(std::clamp(value / need, 0.0, 1.0)) : 1.0f;
    });
    // Either a level-up effect or a hide ends the binding.
    AddToBoth(std::move(progress), _progressBarDisposable, ShowtimeDisposables());
}

void UIPInGameTopPanel::StartLevelUpEffect() {
    // Unbinding comes first because the new level's progress would otherwise overwrite the full
    // bar during the blink.
    _progressBarDisposable.Clear();
    ExperienceFill->FillAmount = 1.0f;
    ShowtimeDisposables().Add(StartRoutine(LevelUpBlink(
        *ExperienceFill, ExperienceFillColor, ExperienceFillBackColor, [this] { BindProgressBar(); })));
}

void UIPInGameTopPanel::StartKeyPulse() {
    // Ends a pulse still running, so a quick second key restarts it instead of leaving two
    // routines to set the same scale.
    _keyScaleDisposable.Clear();
    Transform& transform = KeyScaleRT->Object().GetTransform();
    Subscription pulse = StartRoutine(CorCol::LerpValue01(
        KeyScaleDuration, KeyScaleCurve,
        [&transform](float scale) { transform.SetLocalScale(glm::vec3(scale)); },
        [&transform] { transform.SetLocalScale(glm::vec3(1.0f)); }));
    AddToBoth(std::move(pulse), _keyScaleDisposable, ShowtimeDisposables());
}

AsyncTask<> UIPInGameTopPanel::AnimateKeyAcquisition(glm::vec2 from) {
    CameraBehaviour* mainCamera = _mCamera ? _mCamera->MainCamera() : nullptr;
    if (!mainCamera || FlyingKeys.empty()) {
        co_return;
    }
    const RectTransform& panel = RectTransform::Of(Object());
    // The world point becomes a fraction of the view: (0.5, 0.25) on a 1080 x 1920 panel is (540,
    // 480) from the bottom-left.
    const glm::vec2 start =
        glm::vec2(mainCamera->Camera().WorldToViewportPoint({from.x, from.y, 0.0f})) * panel.Size();
    // Measured once at take-off; an icon that moves during the flight is not followed.
    const glm::vec2 target = PointInPanel(panel, *KeyIconTransform);
    _curKey = (_curKey + 1) % int(FlyingKeys.size());
    RectTransform& key = *FlyingKeys[std::size_t(_curKey)];
    key.Object().SetActive(true);
    // The control point lies 25 to 75 units above the start and up to 25 to either side, so
    // flights from the same spot take different arcs.
    const glm::vec2 control = start + glm::vec2(0.0f, 50.0f) + InsideUnitCircle() * 25.0f;
    const glm::quat turned = glm::angleAxis(glm::radians(85.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    // A copy: a hide cancels it, and a panel that goes cancels it as it is switched off, so no
    // wait below resumes into a panel that is not there.
    const CancellationToken token = _flights->Token();
    float elapsed = 0.0f;
    for (;;) {
        elapsed += CorCol::StepTime(TimeScaleType::NORMAL);
        const float t = std::min(1.0f, elapsed / FlightSeconds);
        Transform& transform = key.Object().GetTransform();
        transform.SetLocalScale(glm::vec3(std::clamp(FlyScaleCurve.Evaluate(t), 0.0f, 1.0f)));
        const glm::vec2 path = glm::mix(control, target, t);
        // Bends the path by mixing twice: halfway, with both factors 0.5, the key is at half
        // start, a quarter control and a quarter target. At t = 1 the control point has no weight
        // and the key is on the target.
        key.SetAnchoredPosition(glm::mix(start, path, std::clamp(FlyPosCurve.Evaluate(t), 0.0f, 1.0f)));
        transform.SetLocalRotation(glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), turned,
                                              std::clamp(FlyRotationCurve.Evaluate(t), 0.0f, 1.0f)));
        if (t >= 1.0f) {
            break;
        }
        co_await NextFrame(token);
    }
    key.Object().SetActive(false);
}

void UIPInGameTopPanel::EndFlights() {
    // Withdrawn before the cancel, so that no new flight is requested from a panel that is
    // closing.
    _provided.Clear();
    if (_flights) {
        _flights->Cancel();
    }
    // A cancelled flight does not get to its own switch-off at the end, so the keys are hidden
    // here.
    for (RectTransform* key : FlyingKeys) {
        key->Object().SetActive(false);
    }
}

void UIPInGameTopPanel::OnHideBegin() {
    EndFlights();
}

void UIPInGameTopPanel::OnHideEnd() {
    _keyScaleDisposable.Clear();
}

void UIPInGameTopPanel::OnDisabled() {
    // Covers a panel switched off without a hide; after a normal hide it repeats EndFlights, which
    // must therefore bear a second call. _lifetime is left alone, so its bindings last.
    EndFlights();
    _keyScaleDisposable.Clear();
    _progressBarDisposable.Clear();
    UIWindowDependentPanel::OnDisabled();
}

} // namespace wf
