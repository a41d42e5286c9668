#include "game/map/systems/ESAreaBehaviour.h"

#include "framework/core/Manager.h"
#include "framework/core/Triggerable.h"
#include "framework/ecs/Entity.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CAreaUnlock.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CCountry.h"
#include "platform/physics2d/components/PolygonCollider2D.h"
#include "platform/reactive/Observable.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <fmt/format.h>
#include <memory>
#include <vector>

namespace wf {

void ESAreaBehaviour::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CArea>();
}

AsyncTask<> ESAreaBehaviour::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "areas keep their state", _mData, _mMeta);
    // At once: a level the economy raised before the watch began would reach the store without its
    // openings. The level the record was loaded at is what the watch starts from, so the loaded
    // level itself grants nothing.
    StartLevelWatch();
}

void ESAreaBehaviour::StartLevelWatch() {
    if (!_mData || !_mMeta) {
        return;
    }
    // Levels reached since the record was loaded (experience that completed a level as the game
    // loaded) still owe their openings: they are granted now, in the commit of the record.
    _prevLevel = _mData->LevelAtLoad();
    if (_mMeta->CCLevelRx.Value() != _prevLevel) {
        auto together = _mData->SaveTogether();
        GrantOpenings(_mMeta->CCLevelRx.Value());
        _mData->SaveContinentData();
    }
    LifetimeDisposables.Add(
        _mMeta->CCLevelRx.SubscribeToChanges([this](const int& newLevel) { GrantOpenings(newLevel); }));
}

void ESAreaBehaviour::GrantOpenings(int newLevel) {
    const int delta = newLevel - _prevLevel;
    _prevLevel = newLevel;
    ObservableValue<int>& grants = _mData->CCData.CanUnlockNewAreasCount;
    // Level 0 only comes from a continent reset: the grants of the old run are gone with it.
    grants.SetValue(newLevel == 0 ? 0 : std::max(0, grants.Value() + delta));
}

// Ids index the save vectors directly, so this check comes before a record is touched. It reads
// _mData without a test of its own; callers test that pointer first.
bool ESAreaBehaviour::HasRecords(const CArea& area) const {
    const ContinentSaveData& cc = _mData->CCData;
    const bool areaOk = area.UniqueID >= 0 && size_t(area.UniqueID) < cc.AreasData.size();
    const bool countryOk = area.ParentCountry && area.ParentCountry->UniqueID >= 0 &&
                           size_t(area.ParentCountry->UniqueID) < cc.CountriesData.size();
    if (!areaOk || !countryOk) {
        LogError(fmt::format("Area {} ({}) has no record in the continent data: its state is not derived",
                             area.UniqueID, area.Object().Name()));
    }
    return areaOk && countryOk;
}

void ESAreaBehaviour::OnEntityRegistered(Entity& entity) {
    CArea* area = entity.EComponent<CArea>();
    if (!area || !_mData || !_mMeta || !HasRecords(*area)) {
        return;
    }
    area->UnlockedAtLevel = _mData->CCData.AreasData[size_t(area->UniqueID)].UnlockedAtLevel;

    if (CAreaUnlock* badge = area->AreaUnlock) {
        if (badge->UnlockForMoneyButton) {
            // Replacing the trigger keeps a repeated registration from stacking handlers that
            // would each charge the player. The handler holds a plain pointer to the area, which
            // is why OnEntityUnregistered resets the triggers.
            badge->UnlockForMoneyButton->ReplaceTrigger(
                PointerEventType::PointerClick,
                [this, area](const PointerEventData&) { UnlockForMoney(*area); });
        }
        if (badge->UnlockForFreeButton) {
            badge->UnlockForFreeButton->ReplaceTrigger(
                PointerEventType::PointerClick,
                [this, area](const PointerEventData&) { UnlockForFree(*area); });
        }
    }

    // Derived once before the subscriptions below, so they start from the saved state and not from
    // the component's default.
    UpdateAreaState(*area);

    AddToEntityDisposable(entity, area->UpdateState.Subscribe([this, area] { UpdateAreaState(*area); }));
    // Reduced to open or not open, so a move from Locked to CanUnlockForMoney does not touch the
    // collider.
    AddToEntityDisposable(entity, ToObservable(area->State)
                                      .Select([](const AreaState& s) { return s == AreaState::Unlocked; })
                                      .DistinctUntilChanged()
                                      .Subscribe([area](const bool& unlocked) {
                                          if (area->BlockingCollider) {
                                              area->BlockingCollider->SetEnabled(!unlocked);
                                          }
                                      }));
    AddToEntityDisposable(entity, _mData->CCData.CanUnlockNewAreasCount.Subscribe(
                                      [this, area](const int&) { UpdateAreaState(*area); }));
    BindGoldEarning(entity, *area);
}

// The subscriptions are tied to the entity, but the button handlers are not, so they are cleared
// by hand here.
void ESAreaBehaviour::OnEntityUnregistered(Entity& entity) {
    CArea* area = entity.EComponent<CArea>();
    if (!area || !area->AreaUnlock) {
        return;
    }
    if (Triggerable* t = area->AreaUnlock->UnlockForMoneyButton) {
        t->ResetTriggers();
    }
    if (Triggerable* t = area->AreaUnlock->UnlockForFreeButton) {
        t->ResetTriggers();
    }
}

// The first matching rule wins, so the order of the checks is the rule itself. In an open country
// with one area open and 2 grants left, a closed area is for sale if a neighbour is open and
// Locked if none is. With 0 grants it is Locked either way. The open neighbour may belong to
// another country.
void ESAreaBehaviour::UpdateAreaState(CArea& area) {
    if (!_mData || !_mMeta || !HasRecords(area)) {
        return;
    }
    const ContinentSaveData& cc = _mData->CCData;
    const CountrySaveData& country = cc.CountriesData[size_t(area.ParentCountry->UniqueID)];
    const AreaSaveData& record = cc.AreasData[size_t(area.UniqueID)];

    if (!country.Unlocked) {
        area.State.SetValue(AreaState::Hidden);
        return;
    }
    if (record.Unlocked) {
        area.State.SetValue(AreaState::Unlocked);
        return;
    }
    // The first area of a country opens anywhere in it, and needs no grant.
    if (country.UnlockedAreasCount == 0) {
        area.State.SetValue(AreaState::CanUnlockForFree);
        return;
    }
    if (cc.CanUnlockNewAreasCount.Value() == 0) {
        area.State.SetValue(AreaState::Locked);
        return;
    }
    for (const CArea* neighbour : area.NeighbourAreas) {
        if (!neighbour || neighbour->UniqueID < 0 || size_t(neighbour->UniqueID) >= cc.AreasData.size()) {
            continue;
        }
        if (cc.AreasData[size_t(neighbour->UniqueID)].Unlocked) {
            // Price before state: whoever watches the state already reads the new price.
            area.UnlockCost.SetValue(_mMeta->CalculateAreaUnlockCost(cc.UnlockedAreasCount + 1));
            area.State.SetValue(AreaState::CanUnlockForMoney);
            return;
        }
    }
    area.State.SetValue(AreaState::Locked);
}

void ESAreaBehaviour::UnlockForMoney(CArea& area) {
    if (!_mData || !_mMeta) {
        return;
    }
    ContinentSaveData& cc = _mData->CCData;
    // Charges the price that UpdateAreaState published together with the offer. Having exactly
    // that much money is enough.
    const double cost = area.UnlockCost.Value();
    if (cc.Money < cost) {
        return;
    }
    PlayButtonVibration();
    cc.Money -= cost;
    // Raised before UnlockNewArea, which stores the count as the area's UnlockedAtLevel: after 4
    // earlier purchases this area records 5.
    cc.UnlockedAreasCount += 1;
    UnlockNewArea(area);
    // Every area hears this: the next price is higher, or no grant is left and they lock.
    cc.CanUnlockNewAreasCount.SetValue(cc.CanUnlockNewAreasCount.Value() - 1);
    // A negative count must not stay, because UpdateAreaState treats every value but 0 as a grant
    // in hand. Setting 0 also makes the areas derive their state again.
    if (cc.CanUnlockNewAreasCount.Value() < 0) {
        cc.CanUnlockNewAreasCount.SetValue(0);
        LogError("CCData.CanUnlockNewAreasCount is somehow below zero");
    }
    // Money was spent on it: a crash before the next autosave must not take the area back.
    _mData->SaveContinentData();
}

// Spends neither money nor a grant. The count keeps its value, so the forced notification is what
// makes the other areas look again.
void ESAreaBehaviour::UnlockForFree(CArea& area) {
    if (!_mData || !_mMeta) {
        return;
    }
    PlayButtonVibration();
    UnlockNewArea(area);
    // The new open area makes its neighbours purchasable, and the country's other areas lose
    // their free offer.
    _mData->CCData.CanUnlockNewAreasCount.ForceNotify();
    _mData->SaveContinentData();
}

// The shared core of both unlocks. The record and the country's count are written before
// UpdateAreaState, which reads them. Notifying the other areas and saving are left to the callers.
void ESAreaBehaviour::UnlockNewArea(CArea& area) {
    if (!_mData || !HasRecords(area)) {
        return;
    }
    ContinentSaveData& cc = _mData->CCData;
    cc.LastUnlockedArea = area.UniqueID;
    area.UnlockedAtLevel = cc.UnlockedAreasCount;
    AreaSaveData& record = cc.AreasData[size_t(area.UniqueID)];
    record.Unlocked = true;
    record.UnlockedAtLevel = area.UnlockedAtLevel;
    cc.CountriesData[size_t(area.ParentCountry->UniqueID)].UnlockedAreasCount += 1;
    if (IGameAnalytics* analytics = _analytics.Get()) {
        analytics->ReportAreaOpened(area);
    }
    UpdateAreaState(area);
}

void ESAreaBehaviour::PlayButtonVibration() const {
    if (IVibration* vibration = _vibration.Get()) {
        vibration->Play(VibrationsTypes::UIButtonClick);
    }
}

void ESAreaBehaviour::BindGoldEarning(Entity& entity, CArea& area) {
    AreaSaveData& record = _mData->CCData.AreasData[size_t(area.UniqueID)];
    // An area without cities has to leave here: the check below would find no unconnected city and
    // award the key at once.
    if (record.AllCitiesConnected || area.Cities.empty()) {
        return;
    }
    // One watch per city; the first moment every city has a road the key is awarded and all the
    // watches end, so it is awarded at most once per registration (and the record flag keeps it
    // once per run).
    struct Watch {
        std::vector<Subscription> Grades;
        bool Done = false;
        // Holds the award back until every city is subscribed, so a callback cannot dispose of the
        // list while it is still being filled.
        bool Binding = true;
    };
    auto watch = std::make_shared<Watch>();
    auto award = [this, &area, watch] {
        if (watch->Done || watch->Binding) {
            return;
        }
        // A single city without a road, or a null entry, ends the check with no award.
        for (const CCity* city : area.Cities) {
            if (!city || city->Grade.Value() <= 0) {
                return;
            }
        }
        // Set before the key is added, so a grade change set off by the award itself cannot award
        // a second one.
        watch->Done = true;
        _mData->CCData.AreasData[size_t(area.UniqueID)].AllCitiesConnected = true;
        glm::vec3 from = area.AreaUnlock && area.AreaUnlock->UnlockForMoneyButton
                             ? area.AreaUnlock->UnlockForMoneyButton->GetTransform().Position()
                             : area.GetTransform().Position();
        _mMeta->AddKeys(1, glm::vec2(from));
        // The flag and the key reach the store in one flush: a crash between two flushes would keep
        // the flag, and the area never awards its key again.
        _mData->SaveContinentData();
        // Moved to a local first, so the loop does not walk a list that a disposal could change or
        // release.
        auto grades = std::move(watch->Grades);
        for (Subscription& s : grades) {
            s.Dispose();
        }
    };
    for (CCity* city : area.Cities) {
        if (city) {
            watch->Grades.push_back(city->Grade.SubscribeToChanges([award](const int&) { award(); }));
        }
    }
    watch->Binding = false;
    award(); // every city may have its road already
    if (!watch->Done) {
        // Needed only while the watch is still open. Marking it done first makes a late callback
        // return before it touches the area.
        AddToEntityDisposable(entity, Subscription([watch] {
                                  watch->Done = true;
                                  auto grades = std::move(watch->Grades);
                                  for (Subscription& s : grades) {
                                      s.Dispose();
                                  }
                              }));
    }
}

} // namespace wf
