#include "game/map/systems/ESCityClick.h"

#include "framework/core/Manager.h"
#include "framework/ecs/Entity.h"
#include "game/camera/MCamera.h"
#include "game/config/MConfig.h"
#include "game/data/MData.h"
#include "game/data/MMeta.h"
#include "game/map/components/CCity.h"
#include "game/map/components/CClickable.h"

#include <fmt/format.h>

namespace wf {

void ESCityClick::DeclareSystem(SystemDeclarations& d) const {
    d.OnEntitiesWithComponents<CCity, CClickable>();
}

AsyncTask<> ESCityClick::OnSystemEnable() {
    co_await Managers::ResolveAllAsync(*this, "a tap on a city opens no upgrade popup", _mCamera, _mConfig,
                                       _mData, _mMeta);
}

void ESCityClick::OnEntityRegistered(Entity& entity) {
    CCity* city = entity.EComponent<CCity>();
    CClickable* clickable = entity.EComponent<CClickable>();
    if (!city || !clickable) {
        return;
    }
    AddToEntityDisposable(entity, clickable->OnClicked.Subscribe(
                                      [this, city](const PointerEventData& e) { BindCityClick(e, *city); }));
}

void ESCityClick::BindCityClick(const PointerEventData& /*event*/, CCity& city) {
    if (city.Grade.Value() <= 0 || !_mConfig || !_mMeta) {
        return;
    }
    ICityUpgradeOffer* popup = _cityPopup.Get();
    if (!popup) {
        return;
    }
    CityUpgradeOffer offer;
    offer.CityPosition = city.Object().GetTransform().Position();
    const auto& sets = _mConfig->Visuals().SpriteSets;
    if (auto set = sets.find(city.SetColor); set != sets.end()) {
        offer.CarSprite = set->second.CarSprite;
    } else {
        LogWarning(
            fmt::format("No sprite set for the colour of city {}: its popup shows no car", city.UniqueID));
    }
    offer.Cost = _mMeta->CalculateCityUpgradeCost(city);
    offer.Grade = city.Grade.Value();
    // Weak both ways: the popup may outlive the city (a continent reset) or this system.
    offer.Purchase = [self = WeakRef<ESCityClick>(this), target = WeakRef<CCity>(&city), cost = offer.Cost] {
        if (ESCityClick* system = self.Get()) {
            system->Purchase(target, cost);
        }
    };
    popup->ShowOffer(std::move(offer));
    if (_mCamera) {
        _mCamera->MoveSmoothlyToUpgrade(city.Object().GetTransform().Position(), CameraMoveSeconds);
    }
}

bool ESCityClick::Purchase(const WeakRef<CCity>& target, double cost) {
    CCity* city = target.Get();
    if (!city || !_mData || city->Grade.Value() >= CCity::MaxGrade || cost > _mData->CCData.Money) {
        return false;
    }
    _mData->CCData.Money -= cost;
    city->Grade.SetValue(city->Grade.Value() + 1);
    // The grade (written into the record by the city connections system as it changes) and the
    // money it cost reach the store in one flush: a crash never keeps one without the other.
    _mData->SaveContinentData();
    return true;
}

} // namespace wf
