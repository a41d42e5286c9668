/*
 * Turns the saved unlocked flags into each country's state and badges, and turns badge taps into
 * changes of those flags. A tap runs UnlockForGold or UnlockForFree, which changes the record,
 * saves it and has the state derived again by UpdateCountryState. That method only sets State; the
 * subscription made at registration passes a changed value to ApplyState, which switches the
 * badges and notifies the child areas. The record is therefore the single source: a state set
 * without changing the record is overwritten at the next derivation.
 */
#include "game/map/systems/ESCountryBehaviour.h"

#include "framework/core/Manager.h"
#include "framework/core/Triggerable.h"
#include "framework/ecs/Entity.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CArea.h"
#include "game/map/components/CCountry.h"
#include "platform/reactive/Observable.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/scene/SceneObject.h"

#include <fmt/format.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace wf {

void ESCountryBehaviour::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CCountry>();
}

AsyncTask<> ESCountryBehaviour::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "countries keep their state", _mData, _mMeta);
}

// UniqueID is the index into CountriesData, so with 5 records the ids 0 to 4 pass, while -1 and 5
// are logged and refused. Reads _mData without a check, so callers test it first.
bool ESCountryBehaviour::HasRecord(const CCountry& country) const {
    const bool ok = country.UniqueID >= 0 && size_t(country.UniqueID) < _mData->CCData.CountriesData.size();
    if (!ok) {
        LogError(fmt::format("Country {} ({}) has no record in the continent data: its state is not derived",
                             country.UniqueID, country.Object().Name()));
    }
    return ok;
}

void ESCountryBehaviour::OnEntityRegistered(Entity& entity) {
    CCountry* country = entity.EComponent<CCountry>();
    if (!country || !_mData || !_mMeta) {
        return;
    }
    Entity* e = &entity;
    // DistinctUntilChanged drops repeats: a country that is derived as CanUnlock twice in a row
    // keeps its badge and key watch, and its areas are not notified again.
    AddToEntityDisposable(
        entity,
        ToObservable(country->State).DistinctUntilChanged().Subscribe([this, e](const CountryState& s) {
            ApplyState(*e, s);
        }));
    // The key watch of the buy badge ends with the registration as surely as with its state.
    AddToEntityDisposable(entity, Subscription([country] { country->StateDisposable.Clear(); }));
    if (country->UnlockButton) {
        // The handler holds a raw pointer to the country and is not among the entity's
        // disposables, so OnEntityUnregistered has to take it off the button.
        country->UnlockButton->ReplaceTrigger(
            PointerEventType::PointerClick,
            [this, country](const PointerEventData&) { UnlockForGold(*country); });
    }
    if (country->UnlockForFreeButton) {
        country->UnlockForFreeButton->ReplaceTrigger(
            PointerEventType::PointerClick,
            [this, country](const PointerEventData&) { UnlockForFree(*country); });
    }
    // Runs after the State subscription is in place, so the state derived here reaches ApplyState
    // like any later change.
    UpdateCountryState(*country);
    AddToEntityDisposable(entity,
                          country->UpdateState.Subscribe([this, country] { UpdateCountryState(*country); }));
}

void ESCountryBehaviour::OnEntityUnregistered(Entity& entity) {
    CCountry* country = entity.EComponent<CCountry>();
    if (!country) {
        return;
    }
    for (Triggerable* t : {country->UnlockButton, country->UnlockForFreeButton}) {
        if (t) {
            t->ResetTriggers();
        }
    }
}

void ESCountryBehaviour::UpdateCountryState(CCountry& country) {
    if (!_mData || !HasRecord(country)) {
        return;
    }
    const std::vector<CountrySaveData>& records = _mData->CCData.CountriesData;
    // One open country anywhere ends the free offer for all. With flags false, true, false the
    // countries come out as CanUnlock, Unlocked, CanUnlock; with three times false each is
    // CanUnlockForFree.
    bool anyOpen = false;
    for (const CountrySaveData& r : records) {
        if (r.Unlocked) {
            anyOpen = true;
            break;
        }
    }
    if (!anyOpen) {
        country.State.SetValue(CountryState::CanUnlockForFree);
        return;
    }
    country.State.SetValue(records[size_t(country.UniqueID)].Unlocked ? CountryState::Unlocked
                                                                      : CountryState::CanUnlock);
}

void ESCountryBehaviour::UnlockForGold(CCountry& country) {
    if (!_mData || !HasRecord(country)) {
        return;
    }
    CountrySaveData& record = _mData->CCData.CountriesData[size_t(country.UniqueID)];
    if (record.Unlocked) {
        LogError("Country is already opened, something wrong");
    }
    // Keys equal to the price are enough: with a cost of 3, a player holding 3 keys ends at 0, and
    // one holding 2 keeps them and feels no vibration.
    if (_mData->Keys.Value() < country.UnlockCost) {
        return;
    }
    PlayButtonVibration();
    _mData->Keys.SetValue(_mData->Keys.Value() - country.UnlockCost);
    record.Unlocked = true;
    // The keys and the open country reach the store in one flush.
    _mData->SaveContinentData();
    // The others stay as they are: one open country more changes nobody else's offer.
    UpdateCountryState(country);
}

void ESCountryBehaviour::UnlockForFree(CCountry& country) {
    if (!_mData || !HasRecord(country)) {
        return;
    }
    PlayButtonVibration();
    // Set before the loop below, so each country that derives its state there already finds an
    // open one.
    _mData->CCData.CountriesData[size_t(country.UniqueID)].Unlocked = true;
    _mData->SaveContinentData();
    // The first open country turns every other free offer into a price. Copied: a state change
    // may switch objects and so change the component list while it is walked.
    std::vector<CCountry*> all;
    for (CCountry* c : CCountry::GetAllComponents()) {
        all.push_back(c);
    }
    for (CCountry* c : all) {
        // Reaches UpdateCountryState through the subscription each country made when it
        // registered, this country included.
        c->UpdateState.Execute();
    }
}

void ESCountryBehaviour::PlayButtonVibration() const {
    // Without a vibration provider the tap still opens the country, just silently.
    if (IVibration* vibration = _vibration.Get()) {
        vibration->Play(VibrationsTypes::UIButtonClick);
    }
}

void ESCountryBehaviour::ApplyState(Entity& entity, CountryState state) {
    CCountry* country = entity.EComponent<CCountry>();
    if (!country) {
        return;
    }
    // Ends the key watch of an earlier CanUnlock before the new look is applied; otherwise a later
    // change of keys would go on switching the button variants of a country that is no longer for
    // sale.
    country->StateDisposable.Clear();
    switch (state) {
    case CountryState::Locked:
        SetStateHidden(entity);
        break;
    case CountryState::Unlocked:
        SetStateUnlocked(entity);
        break;
    case CountryState::CanUnlock:
        SetStateCanUnlock(entity);
        break;
    case CountryState::CanUnlockForFree:
        SetStateCanUnlockForFree(entity);
        break;
    default:
        throw std::out_of_range("state");
    }
    // Walks a copy, so an area's reaction may change ChildAreas without upsetting the loop.
    const std::vector<CArea*> areas = country->ChildAreas;
    for (CArea* area : areas) {
        if (area) {
            area->UpdateState.Execute();
        }
    }
}

void ESCountryBehaviour::ShowBadges(CCountry& country, bool buy, bool free) {
    if (country.UnlockGO) {
        country.UnlockGO->SetActive(buy);
    }
    if (country.UnlockForFreeGO) {
        country.UnlockForFreeGO->SetActive(free);
    }
}

void ESCountryBehaviour::SetStateHidden(Entity& entity) {
    ShowBadges(*entity.EComponent<CCountry>(), false, false);
}

void ESCountryBehaviour::SetStateUnlocked(Entity& entity) {
    ShowBadges(*entity.EComponent<CCountry>(), false, false);
}

void ESCountryBehaviour::SetStateCanUnlockForFree(Entity& entity) {
    ShowBadges(*entity.EComponent<CCountry>(), false, true);
}

void ESCountryBehaviour::SetStateCanUnlock(Entity& entity) {
    CCountry& country = *entity.EComponent<CCountry>();
    ShowBadges(country, true, false);
    // The price is written once, when the offer is made; it does not follow anything.
    const std::string price = fmt::format("{0}", country.UnlockCost);
    // Both button variants carry the same price, since the key watch below decides which of them
    // is visible.
    for (TextRenderer* label : {country.EnoughCostLabel, country.NotEnoughCostLabel}) {
        if (label) {
            label->SetText(price);
        }
    }
    if (!_mData) {
        return;
    }
    // Captured by value, so the watch compares against the same price the labels show until the
    // state is applied anew.
    const int cost = country.UnlockCost;
    CCountry* c = &country;
    // Reduces the key count to affordable or not, so the variants switch only when the price is
    // crossed. At a cost of 3, going from 2 to 3 keys shows the affordable one, and going from 3
    // to 4 does nothing.
    country.StateDisposable.Add(ToObservable(_mData->Keys)
                                    .Select([cost](const int& keys) { return keys >= cost; })
                                    .DistinctUntilChanged()
                                    .Subscribe([c](const bool& enough) {
                                        if (c->UnlockButtonEnoughMoneyVariantGO) {
                                            c->UnlockButtonEnoughMoneyVariantGO->SetActive(enough);
                                        }
                                        if (c->UnlockButtonNotEnoughMoneyVariantGO) {
                                            c->UnlockButtonNotEnoughMoneyVariantGO->SetActive(!enough);
                                        }
                                    }));
}

} // namespace wf
