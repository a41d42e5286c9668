// STutorial: the first-run tutorial. A hand shows a new player the two things the game rests on:
// dragging a road from one city to another (the road hint), and, once two connections earn enough
// for it, opening a city's upgrade popup and pressing its upgrade button (the upgrade hint). After
// a continent reset, while every country opens for free and none is open, it points at the free
// badge nearest the middle of the view (the free country hint, VisualConfig's
// TutorialPointsAtFreeCountries), until the player opens one.
//
// A plain system: it runs on no entities and blocks no input; each hint ends as soon as the player
// has done what it shows. Progress lives in MData (RoadTutorialCompleted, TutorialRoadsBuilt, which
// road building counts, and UpgradeTutorialCompleted, which this system sets), so a finished stage
// never comes back, and a restart resumes the stage the player was in.
//
// Owns one bag per stage (the road hint, the upgrade hint's watch, its running pointer, the
// push-button hint after the popup opened), each also cleared when the system is disabled. Keeps
// no city: the tutorial cities are looked up by id when a hint starts. The hand and the popup
// are UI entities; the hint routines run on the hand, so they stop with it.
#pragma once

#include "framework/ecs/BaseSystem.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"
#include "platform/scene/LifeFlag.h"

#include <array>

namespace wf {

class CCountry;
class FrameRoutine;
class MCamera;
class MConfig;
class MData;
class MMeta;
class SceneObject;
class Transform;
class UIPCityUpgradePopup;
class UIPTutorFinger;

struct STutorialSettings {
    // City A and city B of the road hint (the map's TutorialCities): the hand slides from A to B.
    std::array<int, 2> Cities{0, 1};
};

class STutorial final : public BaseSystem {
public:
    // The upgrade hint is due once more roads than this were built in the tutorial (two per
    // connection: the second connection) ...
    static constexpr int RoadsBeforeUpgradeHint = 3;
    // ... and money covers this many times CostToUpgrade (the first upgrade with some to spare).
    static constexpr double UpgradeHintMoneyFactor = 2.0;

    explicit STutorial(STutorialSettings settings = {}) : _settings(settings) {}

    // Whether the upgrade hint is due now (after the first value, it follows roads and money).
    const ObservableValue<bool>& UpgradeHintDue() const { return _upgradeDue; }

protected:
    AsyncTask<> OnSystemEnable() override;
    void OnSystemDisable() override;

private:
    // The city's place on the map, or null when it is not among the enabled cities.
    const Transform* TutorialCity(int which) const;
    void ShowFinger(float scale);
    void HideFinger();

    void ArmRoadHint();
    void StartRoadPasses();
    // One pass after another: the hand grows on city A, slides to city B and shrinks there. The
    // cities are held weakly: the passes end once either is destroyed (the map unloaded).
    FrameRoutine RoadPasses(WeakRef<const SceneObject> a, WeakRef<const SceneObject> b);
    void EndRoadHint();

    void ArmUpgradeHint();
    void ActivateUpgradeHint();
    // Waits for city A to be on the map, then keeps the hand on it, grown in and pulsing.
    FrameRoutine UpgradePointer();
    void DeactivateUpgradeHint();
    FrameRoutine ShrinkAndHide();
    void CompleteUpgradeHint();

    void StartPushButtonHint();
    FrameRoutine PushButtonPointer();
    void EndPushButtonHint();

    void ArmFreeCountryHint();
    // Each frame: keeps the hand on a free badge while any country opens for free, else hides it.
    void FollowFreeCountries();
    // The country offering its free opening whose badge is nearest the middle of the view, or null.
    CCountry* NearestFreeCountry() const;

    // For ever: waits `pause`, shrinks a little and grows back, waits `afterPause`.
    FrameRoutine Pulse(float pause, float afterPause);

    STutorialSettings _settings;
    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    MCamera* _mCamera = nullptr;
    MConfig* _mConfig = nullptr;
    UIPTutorFinger* _finger = nullptr;
    UIPCityUpgradePopup* _popup = nullptr;
    ObservableValue<bool> _upgradeDue{false};
    bool _upgradeHandShown = false; // the upgrade hint's hand is out (and owns it)
    SubscriptionBag _roadStage;
    SubscriptionBag _roadPointer;
    SubscriptionBag _upgradeStage;
    SubscriptionBag _upgradePointer;
    SubscriptionBag _pushButton;
    SubscriptionBag _freeCountryStage;
    SubscriptionBag _freeCountryPointer;
    WeakRef<CCountry> _freeCountry; // the country the hand points at, while it does
};

} // namespace wf
