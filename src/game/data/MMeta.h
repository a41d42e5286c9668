// MMeta: the economy. Owns every price and payout formula, adds trip money and experience with
// their upgrade multipliers, turns experience into levels, adds keys, offers the continent reset
// once every city is connected, and performs it.
//
// Game logic changes MData::CCData directly; MMeta mirrors money, level and progress into
// ObservableValues once per frame (money and progress only when they moved by more than 0.1) so
// the screens can observe them. A level-up happens on the mirror: progress above the current
// requirement sets progress to 0 and adds one level (the surplus is dropped, one level per change);
// the next frame's level mirror recomputes the requirement and saves the record.
//
// The parts built on the economy (the top panel's key flight, the ready-to-reset popup, the car
// world, analytics) are reached through the interfaces they provide, resolved at each use.
//
// Growth terms use UtilityCalculations::Pow, which raises the rounded CostExponent to the power
// minus one; products the designers' floats take part in are formed in single precision.
#pragma once

#include "framework/core/Manager.h"
#include "framework/core/Needs.h"
#include "game/data/ICarWorld.h"
#include "game/data/IKeyFlight.h"
#include "game/data/IResetOffer.h"
#include "game/data/format/PowerTable.h"
#include "game/ports/IGameAnalytics.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/Signal.h"
#include "platform/reactive/SubscriptionBag.h"

#include <glm/vec2.hpp>

namespace wf {

class CCity;
class MConfig;
class MData;
struct CoreConfig;

class MMeta final : public Manager<MMeta> {
public:
    // Money and progress mirrors follow the record when it moved by more than this.
    static constexpr double MirrorThreshold = 0.1;
    // Seconds between the whole continent being connected and the ready-to-reset popup.
    static constexpr double ReadyToResetPopupDelay = 5.0;

    ObservableValue<double> CCMoneyRx{0.0};
    ObservableValue<int> CCLevelRx{0};
    ObservableValue<double> CCCurrentLevelProgressRx{0.0};
    // Experience that completes the current level: CalculateExpToLevel(Level + 1).
    double CCPointsToCompleteLevel = 0.0;
    // True once every city of the continent is connected; false again after a reset, which arms the
    // watch again: connecting every city once more offers the reset once more.
    ObservableValue<bool> ContinentResetAvailable{false};
    // Cities with a grade above 0, counted by the city connections system; 0 again after a reset.
    ObservableValue<int> ConnectedCitiesCount{0};
    // Every trip's pay as AddIncome adds it to the record (multiplier applied), before any save can
    // hold it: what watches the player's earnings (the kill campaign) hears each one.
    Signal<double> IncomeAdded;
    // Executed inside ResetContinent before the reset continent is saved: what starts again with the
    // continent (the offline income measure) starts again here and is saved in the same commit.
    Signal<> ContinentResetting;

    // Pow(B, max(tier1, tier2)) * float(RoadCostPerUnit * distance); tier = the area's UnlockedAtLevel.
    double CalculateRoadCost(const CCity& a, const CCity& b) const;
    // CalculateRoadCost * RoadTripMoneyMultiplier + EarlyGameBoost.
    double CalculateTripMoney(const CCity& a, const CCity& b) const;
    // Pow(B, tier) * CostToUpgrade * (Grade + 1).
    double CalculateCityUpgradeCost(const CCity& city) const;
    // Pow(B, n) * CostToUnlock; area unlocking passes UnlockedAreasCount + 1.
    double CalculateAreaUnlockCost(int n) const;
    // Pow(B', level) * PointsPerLevel - PointsEarlyGameBoost, B' = float(CostExponent * 1.11) rounded.
    double CalculateExpToLevel(int level) const;
    // Pow(B, level) * CostPerUpgrade; the stat buttons pass the current upgrade level + 1.
    double CalculateUpgradeButtonCost(int level) const;
    // CarSpeed * (SpeedPerUpgrade * SpeedUpgradeLevel + 1), map units per second.
    float GetCarVelocity() const;
    // A uniform draw from MinMaxCarDelay, both ends included.
    float GetCarSendDelay() const;

    // The reset bonus of the continents completed so far: 1 + ResetIncomeBonus x completions (1 with
    // the bonus switched off). It multiplies trip money and experience, so a run after a reset goes
    // faster all through: areas open with levels as well as money.
    double ResetMultiplier() const;
    // The bonus the next run will have, once this continent is reset.
    double NextResetMultiplier() const;

    // Money += f * x * m with f = IncomePerUpgrade * IncomeUpgradeLevel + 1 and m the reset bonus;
    // returns f * x * m.
    double AddIncome(double x);
    // Progress += f * x * m with f = ExpPerUpgrade * ExpUpgradeLevel + 1 and m the reset bonus;
    // returns f * x * m.
    double AddExp(double x);
    // AddIncome(x), then AddExp(x) with the same x; returns AddIncome's result.
    double AddIncomeWithExp(double x);
    void AddIncomeRaw(double x);
    void AddExpRaw(double x);
    // Adds count keys after the top panel's key flight from position, or at once without a panel;
    // either way the stored key count holds them at once (flushed with the next save).
    void AddKeys(int count, glm::vec2 position);

    // Starts the continent again from nothing: record, keys, every city's roads and cars, every
    // area and country re-evaluated; counts the continent completed (the reset bonus) and saves it
    // with the record in one commit. No city counts as connected any more, and the reset is offered
    // again once every city is connected again.
    void ResetContinent();

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    void MirrorRecord();
    void BindResetActivation();
    void ArmResetWatch();
    void ShowReadyToResetPopup();
    AsyncTask<> AddKeysFlow(int count, glm::vec2 position);
    static int Tier(const CCity& city);
    // The rounded growth base B and the level base B'.
    float CostBase() const;
    double MultiplierFor(int completions) const;

    MData* _mData = nullptr;
    MConfig* _mConfig = nullptr;
    const CoreConfig* _coreConf = nullptr;
    mutable PowerTable _costPowers; // CostBase()'s powers, as the prices ask for them
    int _allCities = -1;            // cities of the continent; -1 without one (no reset is offered)
    SubscriptionBag _resetWatch;    // the watch for the whole continent connected, and the popup's wait
    Needs<IKeyFlight> _keyFlight{*this, LogLevel::Info, "keys are added at once, without their flight"};
    Needs<IResetOffer> _resetOffer{*this, LogLevel::Warning,
                                   "the continent can be reset, but nothing offers it to the player"};
    Needs<ICarWorld> _carWorld{*this, LogLevel::Warning, "the cars of the reset continent are not deleted"};
    Needs<IGameAnalytics> _analytics{*this, LogLevel::Info, "the game reset is not reported"};
};

} // namespace wf
