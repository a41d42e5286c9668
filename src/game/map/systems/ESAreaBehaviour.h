// ESAreaBehaviour: decides which of the five states every area is in, handles the two unlock
// buttons of its badge, writes openings into the continent record and awards a key once all of an
// area's cities are connected.
//
// The state comes only from the record (the area's and its country's) and the level grants
// (CanUnlockNewAreasCount): it is derived again whenever UpdateState is executed (the country
// system does it on every country change) or the grant count notifies. The blocking collider of an
// area is on exactly while the area is not Unlocked, so road building cannot cross closed land.
//
// Owns no state beyond the level last seen; every subscription is tied to the area's registration
// or to the system's lifetime. The haptics and analytics are resolved through the interfaces they
// provide (IVibration, IGameAnalytics) when a tap needs them.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/ports/IGameAnalytics.h"
#include "game/ports/IVibration.h"

namespace wf {

class CArea;
class MData;
class MMeta;

class ESAreaBehaviour final : public OnEntitySystem {
public:
    // Derives the area's state from the record and sets it (the price first, when it can be bought).
    void UpdateAreaState(CArea& area);
    // Buys the area when the money suffices (spending one level grant); silently nothing otherwise.
    void UnlockForMoney(CArea& area);
    // Opens the area without money or grant; every area re-evaluates afterwards.
    void UnlockForFree(CArea& area);
    // Marks the area open in the component and the record, then re-derives its state.
    void UnlockNewArea(CArea& area);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;
    void OnEntityUnregistered(Entity& entity) override;

private:
    void StartLevelWatch();
    // One opening per level gained since the level last seen; none left after a continent reset.
    void GrantOpenings(int newLevel);
    void BindGoldEarning(Entity& entity, CArea& area);
    // The button-click vibration of a successful tap on an unlock button.
    void PlayButtonVibration() const;
    // Whether the area's and its country's records exist; logs once per call when not.
    bool HasRecords(const CArea& area) const;

    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    int _prevLevel = 0;
    Needs<IVibration> _vibration{*this, LogLevel::Info, "unlock buttons do not vibrate"};
    Needs<IGameAnalytics> _analytics{*this, LogLevel::Info, "area openings are not reported"};
};

} // namespace wf
