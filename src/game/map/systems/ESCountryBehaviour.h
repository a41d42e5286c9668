// ESCountryBehaviour: decides which state every country is in, shows its unlock badge (the key
// price with the affordable or unaffordable look, or the free opening), handles the badge's two
// buttons and writes openings into the continent record.
//
// A country's state comes only from the record: while no country is open every country offers
// itself for free (a new run after a reset); otherwise the open ones are Unlocked and every other
// can be bought, wherever it lies. Each state change makes the country's areas re-derive theirs.
//
// Owns no state of its own; every subscription is tied to the country's registration, and the
// key watch of the buy badge also to the state it was made for (CCountry::StateDisposable). The
// haptics are resolved through the IVibration they provide when a tap needs them.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/map/components/CountryState.h"
#include "game/ports/IVibration.h"

namespace wf {

class CCountry;
class MData;
class MMeta;

class ESCountryBehaviour final : public OnEntitySystem {
public:
    // Derives the country's state from the record and sets it; never Locked.
    void UpdateCountryState(CCountry& country);
    // Buys the country with keys when they suffice; silently nothing otherwise.
    void UnlockForGold(CCountry& country);
    // Opens the country without keys; every country re-evaluates afterwards.
    void UnlockForFree(CCountry& country);

    // Clears the country's StateDisposable, shows `state` and makes every child area re-derive its
    // state; a value outside the enumeration throws std::out_of_range naming "state".
    void ApplyState(Entity& entity, CountryState state);
    void SetStateHidden(Entity& entity);
    void SetStateUnlocked(Entity& entity);
    void SetStateCanUnlock(Entity& entity);
    void SetStateCanUnlockForFree(Entity& entity);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;
    void OnEntityUnregistered(Entity& entity) override;

private:
    // Whether the country's record exists; logs when not.
    bool HasRecord(const CCountry& country) const;
    // Switches the two badge groups.
    static void ShowBadges(CCountry& country, bool buy, bool free);
    // The button-click vibration of a tap that opens a country.
    void PlayButtonVibration() const;

    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    Needs<IVibration> _vibration{*this, LogLevel::Info, "unlock buttons do not vibrate"};
};

} // namespace wf
