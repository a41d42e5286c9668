/*
 * Guides the player with one animated hand: along the first road, to a city to upgrade, to the
 * upgrade button, and to a country that can be unlocked for free. OnSystemEnable resolves what the
 * hints need, then arms those still due. A stage bag holds the watches that decide when a hint
 * starts or ends, and a pointer bag holds the routine moving the hand; the push-button hint keeps
 * both in one bag. As the hand is shared, FollowFreeCountries reads the other hints' bags as a
 * sign that it is taken. Handlers that end their own hint clear the bag they live in last.
 */
#include "game/tutorial/STutorial.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIM.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "game/tutorial/UIPTutorFinger.h"
#include "game/ui/PIButton.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"
#include "platform/async/FrameRoutine.h"
#include "platform/loop/Engine.h"
#include "platform/render/components/CameraBehaviour.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>

namespace wf {

namespace {

// The road hint's pace, in real seconds.
constexpr float GrowSeconds = 0.35f;
constexpr float SlideSeconds = 1.5f;
constexpr float RestSeconds = 1.0f;
// The upgrade hints' pace: the hand grows in, then pulses between full and this size.
constexpr float AppearSeconds = 0.5f;
// One beat takes two of these, down to 0.75 and back to full, plus the pauses given to Pulse.
constexpr float PulseScale = 0.75f;
constexpr float PulseSeconds = 0.35f;
// The push-button hint waits for the popup's own opening before it points at the button.
constexpr float PopupSettleSeconds = 0.7f;

} // namespace

AsyncTask<> STutorial::OnSystemEnable() {
    const bool found =
        co_await Managers::ResolveAllAsync(*this, "no tutorial is shown", _mData, _mMeta, _mCamera, _mConfig);
    if (!found) {
        co_return;
    }
    UIPTutorFinger* finger = co_await UIM::ResolveUIEntityAsync<UIPTutorFinger>();
    UIPCityUpgradePopup* popup = co_await UIM::ResolveUIEntityAsync<UIPCityUpgradePopup>();
    if (!finger || !popup) {
        LogError("The tutorial's hand or the city upgrade popup is missing: no tutorial is shown");
        co_return;
    }
    // Stored only when both were found, so the methods that use them need no null checks once a
    // hint is armed.
    _finger = finger;
    _popup = popup;
    // Has to come before the finished check below, which returns early for a player who has
    // completed both first-run hints.
    if (_mConfig->Visuals().TutorialPointsAtFreeCountries) {
        ArmFreeCountryHint(); // after any reset, whatever became of the first-run hints
    }
    if (_mConfig->Dev().SkipTutorial) {
        // Setting both flags here makes the next check return, so neither first-run hint is armed.
        _mData->RoadTutorialCompleted.SetValue(true);
        _mData->UpgradeTutorialCompleted.SetValue(true);
    }
    if (_mData->RoadTutorialCompleted.Value() && _mData->UpgradeTutorialCompleted.Value()) {
        Log("The tutorial was finished before: no first-run hint is shown");
        co_return;
    }
    // The two are armed independently: a player who stopped after the first road gets only the
    // upgrade hint.
    if (!_mData->RoadTutorialCompleted.Value()) {
        ArmRoadHint();
    }
    if (!_mData->UpgradeTutorialCompleted.Value()) {
        ArmUpgradeHint();
    }
}

void STutorial::OnSystemDisable() {
    for (SubscriptionBag* stage : {&_roadStage, &_roadPointer, &_upgradeStage, &_upgradePointer, &_pushButton,
                                   &_freeCountryStage, &_freeCountryPointer}) {
        stage->Clear();
    }
    // Forgotten together with its pointer; otherwise, after enabling again, FollowFreeCountries
    // would take a still free country as already pointed at and start no hand.
    _freeCountry = {};
}

const Transform* STutorial::TutorialCity(int which) const {
    for (const CCity* city : CCity::GetAllComponents()) {
        // The argument is an index into the configured pair, 0 for city A and 1 for city B, not a
        // city's id. Null means that the city is not among the components now, which callers must
        // expect.
        if (city->UniqueID == _settings.Cities[size_t(which)]) {
            return &city->Object().GetTransform();
        }
    }
    return nullptr;
}

void STutorial::ShowFinger(float scale) {
    // Set before showing, so the hand does not appear at the size the previous hint left it.
    _finger->SetScale(scale);
    _finger->Show(false).Forget();
}

void STutorial::HideFinger() {
    _finger->Hide(false).Forget();
}

// --- The road hint

void STutorial::ArmRoadHint() {
    Log("The road hint waits for the camera");
    // The launch's camera move brings the start area into view; the hint starts when it arrives
    // and again after every later smooth move, so it is never shown over a map still moving.
    _mCamera->OnMoveEnded.Subscribe([this] { StartRoadPasses(); }).AddTo(_roadStage);
    _mData->RoadTutorialCompleted
        .SubscribeToChanges([this](const bool& done) {
            if (done) {
                EndRoadHint();
            }
        })
        .AddTo(_roadStage);
}

void STutorial::StartRoadPasses() {
    const Transform* a = TutorialCity(0);
    const Transform* b = TutorialCity(1);
    // Each camera arrival replaces the running passes; two routines would pull the one hand to
    // different places. Clearing before the city check also stops old passes when a city is no
    // longer found.
    _roadPointer.Clear();
    if (!a || !b) {
        LogWarning(fmt::format("Tutorial cities {} and {} are not on the map: the road hint is not shown",
                               _settings.Cities[0], _settings.Cities[1]));
        return;
    }
    Log("The road hint is shown");
    // The cities go in as weak references because the routine runs over many frames and must not
    // rely on them staying alive.
    _finger->StartRoutine(RoadPasses(&a->Object(), &b->Object())).AddTo(_roadPointer);
}

FrameRoutine STutorial::RoadPasses(WeakRef<const SceneObject> cityA, WeakRef<const SceneObject> cityB) {
    UIPTutorFinger& f = *_finger;
    for (;;) {
        if (!cityA || !cityB) {
            co_return;
        }
        const Transform& a = cityA->GetTransform();
        const Transform& b = cityB->GetTransform();
        // Back to invisible and zero size before the jump to city A, so the return from B is not
        // seen.
        ShowFinger(0.0f);
        f.SetAlpha(0.0f);
        f.MoveTo(a.Position());
        std::vector<FrameRoutine> steps;
        // Moving from a to a holds the hand at city A while it grows and fades in. A whole pass
        // takes 0.35 + 1.5 + 0.35 + 1.0 = 3.2 seconds.
        steps.push_back(UIPTutorFinger::Together(UIPTutorFinger::Steps(
            f.MoveFromTo(a, a, GrowSeconds), f.Scale(1.0f, GrowSeconds), f.Fade(1.0f, GrowSeconds))));
        steps.push_back(f.MoveFromTo(a, b, SlideSeconds));
        steps.push_back(UIPTutorFinger::Together(UIPTutorFinger::Steps(
            f.MoveFromTo(b, b, GrowSeconds), f.Scale(0.0f, GrowSeconds), f.Fade(0.0f, GrowSeconds))));
        steps.push_back(f.Delay(RestSeconds));
        // The pass is stepped by hand, once a frame, until Step returns false; the outer loop then
        // checks the cities again and builds a new pass.
        for (FrameRoutine pass = UIPTutorFinger::Sequence(std::move(steps)); pass.Step();) {
            co_yield RoutineWait::NextFrame();
        }
    }
}

void STutorial::EndRoadHint() {
    Log("The road hint is done: the first road is built");
    HideFinger();
    _roadPointer.Clear();
    _roadStage.Clear(); // last: the handler that called us lives in this bag
}

// --- The upgrade hint

void STutorial::ArmUpgradeHint() {
    Log("The upgrade hint waits for roads and money");
    _upgradeDue.SetValue(false);
    const double money = UpgradeHintMoneyFactor * _mConfig->Core().CostToUpgrade;
    auto check = [this, money] {
        // Strictly more roads than the constant are needed, while money equal to the threshold is
        // enough. Spending can take the money below it again, so this may go back to false and
        // hide the hint.
        _upgradeDue.SetValue(_mData->TutorialRoadsBuilt.Value() > RoadsBeforeUpgradeHint &&
                             _mMeta->CCMoneyRx.Value() >= money);
    };
    // Each handler keeps its own copy of check, which is a local that is gone when this method
    // returns.
    _mData->TutorialRoadsBuilt.Subscribe([check](const int&) { check(); }).AddTo(_upgradeStage);
    _mMeta->CCMoneyRx.Subscribe([check](const double&) { check(); }).AddTo(_upgradeStage);
    _upgradeDue
        .Subscribe([this](const bool& due) {
            if (due) {
                ActivateUpgradeHint();
            } else {
                // Also reached when the hand was never up; DeactivateUpgradeHint then leaves it
                // alone.
                DeactivateUpgradeHint();
            }
        })
        .AddTo(_upgradeStage);
}

void STutorial::ActivateUpgradeHint() {
    _upgradePointer.Clear();
    _upgradeHandShown = false;
    if (_popup->IsOpen.Value()) {
        // The watch below reacts to the popup opening, which has already happened here. Returning
        // at once matters: completion clears both upgrade bags, and anything added afterwards
        // would outlive the hint.
        CompleteUpgradeHint(); // the player is there already
        return;
    }
    // Any city's popup will do: the hint shows the way, not the one city to upgrade. The watch
    // comes first: the hand may have to wait for city A, the stage must not.
    _popup->IsOpen
        .SubscribeToChanges([this](const bool& open) {
            if (open) {
                CompleteUpgradeHint();
            }
        })
        .AddTo(_upgradePointer);
    _finger->StartRoutine(UpgradePointer()).AddTo(_upgradePointer);
}

FrameRoutine STutorial::UpgradePointer() {
    // At a launch the hint is due on its first frame, before the map has switched its cities on.
    const Transform* a = TutorialCity(0);
    if (!a) {
        Log(fmt::format("The upgrade hint waits for tutorial city {} to be on the map", _settings.Cities[0]));
    }
    // Looks again every frame until the city appears. Clearing _upgradePointer ends the wait, for
    // instance when the money drops or a popup opens first.
    for (; !a; a = TutorialCity(0)) {
        co_yield RoutineWait::NextFrame();
    }
    Log("The upgrade hint is shown");
    // Set only once the hand is really in use; DeactivateUpgradeHint relies on it to tell a shown
    // hint from one still waiting for its city.
    _upgradeHandShown = true;
    ShowFinger(0.0f);
    // The road hint fades the hand, and may have left it transparent.
    _finger->SetAlpha(1.0f);
    _finger->AttachTo(*a);
    // Pulse never finishes, so this loop runs until its bag is cleared. After growing for 0.5
    // seconds, each beat takes 0.5 + 0.35 + 0.35 = 1.2 seconds.
    for (FrameRoutine pulse = UIPTutorFinger::Sequence(
             UIPTutorFinger::Steps(_finger->Scale(1.0f, AppearSeconds), Pulse(AppearSeconds, 0.0f)));
         pulse.Step();) {
        co_yield RoutineWait::NextFrame();
    }
}

void STutorial::DeactivateUpgradeHint() {
    const bool shown = _upgradeHandShown;
    _upgradeHandShown = false;
    // Ends the pulse before the shrink starts, since both write the hand's scale.
    _upgradePointer.Clear();
    if (!shown) {
        return; // never shown: the road hint may own the hand right now
    }
    Log("The upgrade hint is hidden until money comes back");
    // Kept in the pointer bag so that, if the hint falls due again during the shrink,
    // ActivateUpgradeHint drops this routine before it can hide the new hand.
    _finger->StartRoutine(ShrinkAndHide()).AddTo(_upgradePointer);
}

FrameRoutine STutorial::ShrinkAndHide() {
    for (FrameRoutine shrink = _finger->Scale(0.0f, AppearSeconds); shrink.Step();) {
        co_yield RoutineWait::NextFrame();
    }
    HideFinger();
}

void STutorial::CompleteUpgradeHint() {
    Log("The upgrade hint is done: an upgrade popup is open");
    _mData->UpgradeTutorialCompleted.SetValue(true);
    HideFinger();
    // Lives in its own bag, so the two clears below do not end it.
    StartPushButtonHint();
    _upgradePointer.Clear();
    _upgradeStage.Clear(); // last: the handler that called us lives in one of these bags
}

// --- The push-button hint, in this run only

void STutorial::StartPushButtonHint() {
    _pushButton.Clear();
    // Closing the popup and pressing the button both end the hint; whichever comes first clears
    // the bag and with it the other watch.
    _popup->OnPopupClosed.Subscribe([this] { EndPushButtonHint(); }).AddTo(_pushButton);
    _popup->UpgradeButtonEnough->OnClick.Subscribe([this] { EndPushButtonHint(); }).AddTo(_pushButton);
    _finger->StartRoutine(PushButtonPointer()).AddTo(_pushButton);
}

FrameRoutine STutorial::PushButtonPointer() {
    UIPTutorFinger& f = *_finger;
    for (FrameRoutine wait = f.Delay(PopupSettleSeconds); wait.Step();) {
        co_yield RoutineWait::NextFrame();
    }
    Log("The upgrade button is pointed at");
    ShowFinger(0.0f);
    f.SetAlpha(1.0f);
    f.AttachTo(RectTransform::Of(_popup->UpgradeButtonEnough->Object()));
    // Endless like the upgrade pulse, with the rest split around the beat: 0.25 + 0.35 + 0.35 +
    // 0.25 is again 1.2 seconds.
    for (FrameRoutine pulse =
             UIPTutorFinger::Sequence(UIPTutorFinger::Steps(f.Scale(1.0f, GrowSeconds), Pulse(0.25f, 0.25f)));
         pulse.Step();) {
        co_yield RoutineWait::NextFrame();
    }
}

void STutorial::EndPushButtonHint() {
    Log("The tutorial is done");
    HideFinger();
    _pushButton.Clear(); // last: the handler that called us lives in this bag
}

// --- The free country hint, after a reset

void STutorial::ArmFreeCountryHint() {
    // Polled every frame rather than bound to each country, so a change of state, a lost country
    // and a freed hand are all noticed in one place.
    Engine::Current().EveryUpdate().Subscribe([this] { FollowFreeCountries(); }).AddTo(_freeCountryStage);
}

void STutorial::FollowFreeCountries() {
    if (!_roadPointer.Empty() || !_upgradePointer.Empty() || !_pushButton.Empty()) {
        return; // a first-run hint has the hand
    }
    CCountry* current = _freeCountry.Get();
    // The chosen country is kept while it stays free, even if the camera moves closer to another,
    // so the hand does not hop between badges.
    if (current && current->State.Value() == CountryState::CanUnlockForFree) {
        return;
    }
    CCountry* next = NearestFreeCountry();
    // Read before the clear, after which the bag is empty in any case. Without it the hide below
    // would be requested on every frame that has no free country.
    const bool shown = !_freeCountryPointer.Empty();
    _freeCountryPointer.Clear();
    _freeCountry = WeakRef<CCountry>(next);
    if (!next) {
        if (shown) {
            Log("The free country hint is done: a country is open");
            HideFinger();
        }
        return;
    }
    Log(fmt::format("The free badge of country {} is pointed at", next->UniqueID));
    ShowFinger(0.0f);
    _finger->SetAlpha(1.0f);
    // NearestFreeCountry skips countries without a badge object, so the pointer is set here.
    _finger->AttachTo(next->UnlockForFreeGO->GetTransform());
    _finger
        ->StartRoutine(UIPTutorFinger::Sequence(
            UIPTutorFinger::Steps(_finger->Scale(1.0f, AppearSeconds), Pulse(AppearSeconds, 0.0f))))
        .AddTo(_freeCountryPointer);
}

CCountry* STutorial::NearestFreeCountry() const {
    const CameraBehaviour* camera = CameraBehaviour::Main();
    // Distance is measured on the x and y plane only, ignoring the camera's z. Without a main
    // camera the origin stands in for the middle of the view.
    const glm::vec2 middle = camera ? glm::vec2(camera->Camera().Position) : glm::vec2(0.0f);
    CCountry* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (CCountry* country : CCountry::GetAllComponents()) {
        if (country->State.Value() != CountryState::CanUnlockForFree || !country->UnlockForFreeGO) {
            continue;
        }
        const float d = glm::distance(glm::vec2(country->UnlockForFreeGO->GetTransform().Position()), middle);
        // The first candidate is taken whatever its distance, so the initial 0 is never compared.
        // Ties keep the earlier one: of distances 5, 3 and 3 the second country wins.
        if (!nearest || d < nearestDistance) {
            nearest = country;
            nearestDistance = d;
        }
    }
    return nearest;
}

FrameRoutine STutorial::Pulse(float pause, float afterPause) {
    UIPTutorFinger& f = *_finger;
    for (;;) {
        // A fresh sequence is made for each beat, as a finished one is spent: wait, shrink to
        // 0.75, grow back to 1, wait. Callers place it last in their own sequence, because nothing
        // after it would ever run.
        for (FrameRoutine beat = UIPTutorFinger::Sequence(
                 UIPTutorFinger::Steps(f.Delay(pause), f.Scale(PulseScale, PulseSeconds),
                                       f.Scale(1.0f, PulseSeconds), f.Delay(afterPause)));
             beat.Step();) {
            co_yield RoutineWait::NextFrame();
        }
    }
}

} // namespace wf
