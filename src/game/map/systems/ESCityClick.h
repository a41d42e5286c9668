// ESCityClick: a tap on a connected city opens its upgrade popup (grade, car, price of the next
// grade) and brings the popup into view; the popup's button buys the next grade.
//
// Runs on cities with CCity and CClickable. Keeps no state beyond the managers it observes: each
// tap captures its own city (weakly) and price. The popup is resolved at each tap through
// ICityUpgradeOffer, so the map never names the screen that shows it.
#pragma once

#include "framework/core/Needs.h"
#include "framework/ecs/OnEntitySystem.h"
#include "game/map/systems/ICityUpgradeOffer.h"
#include "platform/input/PointerEventData.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

class CCity;
class MCamera;
class MConfig;
class MData;
class MMeta;

class ESCityClick final : public OnEntitySystem {
public:
    // Seconds the camera takes to bring the popup into view.
    static constexpr float CameraMoveSeconds = 0.5f;

    // A tap on the city: nothing for a city without roads; else the offer, and the camera move.
    void BindCityClick(const PointerEventData& event, CCity& city);
    // Buys the next grade when money covers the price: money down by it, grade up by one, and both
    // stored in one flush. False (nothing changed) when money is short, the city is gone or is at
    // the highest grade already.
    bool Purchase(const WeakRef<CCity>& city, double cost);

protected:
    void DeclareSystem(SystemDeclarations& d) const override;
    AsyncTask<> OnSystemEnable() override;
    void OnEntityRegistered(Entity& entity) override;

private:
    MCamera* _mCamera = nullptr;
    MConfig* _mConfig = nullptr;
    MData* _mData = nullptr;
    MMeta* _mMeta = nullptr;
    Needs<ICityUpgradeOffer> _cityPopup{*this, LogLevel::Info, "a tap on a city opens no upgrade popup"};
};

} // namespace wf
