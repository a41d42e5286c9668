#include "game/data/MMeta.h"

#include "framework/core/CorCol.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/format/UtilityCalculations.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CContinent.h"
#include "game/map/components/CCountry.h"
#include "game/map/components/CRoad.h"
#include "platform/core/Assert.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/reactive/Observable.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

namespace wf {

AsyncTask<> MMeta::ManagerInitialization() {
    const bool found =
        co_await Managers::ResolveAllAsync(*this, "the economy does not start", _mData, _mConfig);
    if (!found) {
        AbortRegistration();
        co_return;
    }
    _coreConf = &_mConfig->Core();

    // The loaded level is no change to save: only the mirror's later changes are.
    CCLevelRx.SetValue(_mData->CCData.Level);
    LifetimeDisposables.Add(Engine::Current().EveryUpdate().Subscribe([this] { MirrorRecord(); }));
    MirrorRecord();

    LifetimeDisposables.Add(CCLevelRx.Subscribe(
        [this](const int&) { CCPointsToCompleteLevel = CalculateExpToLevel(_mData->CCData.Level + 1); }));

    LifetimeDisposables.Add(CCCurrentLevelProgressRx.Subscribe([this](const double& progress) {
        if (progress > CCPointsToCompleteLevel) {
            _mData->CCData.CurrentLevelProgress = 0.0;
            _mData->CCData.Level += 1;
        }
    }));

    BindResetActivation();
}

void MMeta::MirrorRecord() {
    const ContinentSaveData& cc = _mData->CCData;
    if (std::abs(CCMoneyRx.Value() - cc.Money) > MirrorThreshold) {
        CCMoneyRx.SetValue(cc.Money);
    }
    if (CCLevelRx.Value() != cc.Level) {
        // The level's watchers change the record too (the area part grants an opening per level):
        // the record is saved once they all have, so a level never reaches the store without them.
        auto together = _mData->SaveTogether();
        CCLevelRx.SetValue(cc.Level);
        _mData->SaveLevelChange();
    }
    if (std::abs(CCCurrentLevelProgressRx.Value() - cc.CurrentLevelProgress) > MirrorThreshold) {
        CCCurrentLevelProgressRx.SetValue(cc.CurrentLevelProgress);
    }
}

void MMeta::BindResetActivation() {
    const CContinent* continent = _mConfig->StartContinent;
    ContinentResetAvailable.SetValue(false);
    if (!continent) {
        LogError("No StartContinent: the continent reset is never offered");
        return;
    }
    _allCities = continent->CitiesCount;
    LifetimeDisposables.Add([this] { _resetWatch.Clear(); });
    ArmResetWatch();
}

// Each run of the continent offers its reset once: the watch ends with its first hit and is armed
// again by every reset, so a continent completed a second time is offered again.
void MMeta::ArmResetWatch() {
    _resetWatch.Clear();
    if (_allCities < 0) {
        return;
    }
    _resetWatch.Add(
        ToObservable(ConnectedCitiesCount)
            .Where([allCities = _allCities](const int& connected) { return connected >= allCities; })
            .First()
            .Subscribe([this](const int&) { ContinentResetAvailable.SetValue(true); }));
    _resetWatch.Add(ToObservable(ContinentResetAvailable)
                        .Where([](const bool& available) { return available; })
                        .First()
                        .Subscribe([this](const bool&) {
                            _resetWatch.Add(StartRoutine(CorCol::DelayAction(
                                float(ReadyToResetPopupDelay), [this] { ShowReadyToResetPopup(); })));
                        }));
}

void MMeta::ShowReadyToResetPopup() {
    if (IResetOffer* offer = _resetOffer.Get()) {
        offer->ShowReadyToResetPopup();
    }
}

int MMeta::Tier(const CCity& city) {
    WF_ASSERT(city.ParentArea, "a city of the map always has its area");
    return city.ParentArea ? city.ParentArea->UnlockedAtLevel : 0;
}

float MMeta::CostBase() const {
    return _coreConf->CostExponent;
}

double MMeta::CalculateRoadCost(const CCity& a, const CCity& b) const {
    const float distance = glm::distance(a.GetTransform().Position(), b.GetTransform().Position());
    const float perLength = _coreConf->RoadCostPerUnit * distance;
    return _costPowers.Pow(CostBase(), std::max(Tier(a), Tier(b))) * double(perLength);
}

double MMeta::CalculateTripMoney(const CCity& a, const CCity& b) const {
    return CalculateRoadCost(a, b) * double(_coreConf->RoadTripMoneyMultiplier) +
           double(_coreConf->EarlyGameBoost);
}

double MMeta::CalculateCityUpgradeCost(const CCity& city) const {
    return _costPowers.Pow(CostBase(), Tier(city)) *
           (double(_coreConf->CostToUpgrade) * double(city.Grade.Value() + 1));
}

double MMeta::CalculateAreaUnlockCost(int n) const {
    return _costPowers.Pow(CostBase(), n) * double(_coreConf->CostToUnlock);
}

double MMeta::CalculateExpToLevel(int level) const {
    const float levelBase = _coreConf->CostExponent * 1.11f;
    return UtilityCalculations::Pow(levelBase, level) * double(_coreConf->PointsPerLevel) -
           double(_coreConf->PointsEarlyGameBoost);
}

double MMeta::CalculateUpgradeButtonCost(int level) const {
    return _costPowers.Pow(CostBase(), level) * double(_coreConf->CostPerUpgrade);
}

float MMeta::GetCarVelocity() const {
    return _coreConf->CarSpeed *
           (_coreConf->SpeedPerUpgrade * float(_mData->CCData.SpeedUpgradeLevel) + 1.0f);
}

float MMeta::GetCarSendDelay() const {
    return Random::Range(_coreConf->MinMaxCarDelay.x, _coreConf->MinMaxCarDelay.y);
}

double MMeta::MultiplierFor(int completions) const {
    if (!_coreConf->ResetBonusEnabled) {
        return 1.0;
    }
    return 1.0 + double(_coreConf->ResetIncomeBonus) * double(std::max(completions, 0));
}

double MMeta::ResetMultiplier() const {
    return MultiplierFor(_mData->ContinentsCompleted.Value());
}

double MMeta::NextResetMultiplier() const {
    return MultiplierFor(_mData->ContinentsCompleted.Value() + 1);
}

double MMeta::AddIncome(double x) {
    const float f = _coreConf->IncomePerUpgrade * float(_mData->CCData.IncomeUpgradeLevel) + 1.0f;
    // Times exactly 1 before any continent is completed (or with the bonus off): the design's sums.
    const double income = double(f) * x * ResetMultiplier();
    _mData->CCData.Money += income;
    IncomeAdded.Execute(income);
    return income;
}

double MMeta::AddExp(double x) {
    const float f = _coreConf->ExpPerUpgrade * float(_mData->CCData.ExpUpgradeLevel) + 1.0f;
    const double exp = double(f) * x * ResetMultiplier();
    _mData->CCData.CurrentLevelProgress += exp;
    return exp;
}

// Experience is based on x, not on the multiplied income, so the two upgrades do not compound.
// With factors 2 for income and 1.5 for experience, 10 gives 20 money and 15 experience.
double MMeta::AddIncomeWithExp(double x) {
    const double income = AddIncome(x);
    AddExp(x);
    return income;
}

// Applies no upgrade factor and does not fire IncomeAdded, so its listeners do not hear of this
// money.
void MMeta::AddIncomeRaw(double x) {
    _mData->CCData.Money += x;
}

void MMeta::AddExpRaw(double x) {
    _mData->CCData.CurrentLevelProgress += x;
}

void MMeta::AddKeys(int count, glm::vec2 position) {
    AddKeysFlow(count, position).Forget();
}

AsyncTask<> MMeta::AddKeysFlow(int count, glm::vec2 position) {
    if (IKeyFlight* keyFlight = _keyFlight.Get()) {
        // The keys are the player's from now on (a save during the flight keeps them); the counter
        // shows them when they land.
        _mData->KeysTakeOff(count);
        AsyncTask<> flight = keyFlight->AnimateKeyAcquisition(position);
        // The keys must land even when the manager that asked for them goes in the meantime.
        std::shared_ptr<LifeFlag> life = _mData->Life();
        // Both flags and the data pointer are taken as locals before the wait, because this
        // manager may be gone when the coroutine resumes and its members must not be touched then.
        std::shared_ptr<LifeFlag> self = Life();
        MData* mData = _mData;
        try {
            co_await flight;
        } catch (const std::exception& e) {
            // A flight cut short (its panel went away) still pays: the keys are the player's.
            if (self->alive) {
                LogWarning(std::string("The key flight ended early: ") + e.what());
            }
        }
        if (!life->alive) {
            co_return; // stored already: the next launch has them
        }
        mData->KeysLand(count);
        co_return;
    }
    _mData->Keys.SetValue(_mData->Keys.Value() + count);
}

void MMeta::ResetContinent() {
    // One commit for the whole reset: the record, the keys and the openings cleared at the end, so a
    // kill at any moment restarts on the untouched continent or the fully reset one.
    auto together = _mData->SaveTogether();
    if (IGameAnalytics* analytics = _analytics.Get()) {
        analytics->ReportGameReset();
    }

    ContinentSaveData& cc = _mData->CCData;
    cc.Level = 0;
    cc.Money = double(_coreConf->StartMoney);
    cc.CurrentLevelProgress = 0.0;
    _mData->Keys.SetValue(0);
    cc.SpeedUpgradeLevel = 0;
    cc.IncomeUpgradeLevel = 0;
    cc.ExpUpgradeLevel = 0;
    cc.UnlockedAreasCount = 0;
    cc.LastUnlockedArea = 0;
    std::fill(cc.CountriesData.begin(), cc.CountriesData.end(), CountrySaveData{});
    std::fill(cc.CitiesData.begin(), cc.CitiesData.end(), CitySaveData{});
    std::fill(cc.AreasData.begin(), cc.AreasData.end(), AreaSaveData{});
    _mData->CountCompletedContinent();
    ContinentResetting.Execute();

    // Switching an area off and on takes it out of the list and appends it again: walk a copy.
    const auto& activeAreas = CArea::GetAllComponents();
    std::vector<CArea*> areas;
    for (int i = 0; i < activeAreas.Count(); ++i) {
        areas.push_back(activeAreas[i]);
    }
    for (CArea* area : areas) {
        for (CCity* city : area->Cities) {
            city->Grade.SetValue(0);
            if (ICarWorld* cars = city->AssignedCarsEntities.empty() ? nullptr : _carWorld.Get()) {
                for (SoaEntity car : city->AssignedCarsEntities) {
                    cars->DeleteCarEntity(car);
                }
            }
            // Deleting a road may take it out of the list being walked.
            const std::vector<CRoad*> roads = city->ConnectedRoads.Items();
            for (CRoad* road : roads) {
                road->Delete.Execute();
            }
            city->CountedAsConnected = false;
            city->AvailableCarsCount = 0;
            city->CarsInTransitionCount = 0;
            city->AssignedCarsEntities.clear();
            city->UpgradeAnimationDisposable.Clear();
            city->ConnectedRoads.Clear();
        }
        SceneObject& object = area->Object();
        object.SetActive(false);
        object.SetActive(true);
    }

    const auto& countries = CCountry::GetAllComponents();
    std::vector<CCountry*> countryList;
    for (int i = 0; i < countries.Count(); ++i) {
        countryList.push_back(countries[i]);
    }
    for (CCountry* country : countryList) {
        country->UpdateState.Execute();
    }

    cc.CanUnlockNewAreasCount.SetValue(0);
    cc.CanUnlockNewAreasCount.ForceNotify();
    ConnectedCitiesCount.SetValue(0);
    ContinentResetAvailable.SetValue(false);
    ArmResetWatch();
    _mData->SaveContinentData();
}

} // namespace wf
