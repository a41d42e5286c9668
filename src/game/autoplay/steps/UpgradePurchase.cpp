/*
 * Judges an upgrade by the city's grade against the one saved when the purchase was made.
 */
#include "game/autoplay/steps/UpgradePurchase.h"

#include "game/autoplay/AutoplayNotes.h"
#include "game/autoplay/OpenScreen.h"
#include "game/map/components/CCity.h"
#include "game/ui/popups/UIPCityUpgradePopup.h"

#include <fmt/format.h>

namespace wf {

// The name carries the grade being bought: a city at grade 2 is recorded with a 3.
UpgradePurchase::UpgradePurchase(CCity& city, double price, const ShownState& before)
    : ShownPurchase(fmt::format("upgrade {} {}", city.UniqueID, city.Grade.Value() + 1), price), _city(&city),
      _grade(city.Grade.Value()) {
    Before = before;
}

std::optional<bool> UpgradePurchase::Answered() const {
    const CCity* city = _city.Get();
    if (!city) {
        return std::nullopt;
    }
    return city->Grade.Value() > _grade || !OpenScreen<UIPCityUpgradePopup>();
}

// Ignores the answer, which is also true for a closed popup. The city must be alive, as
// TapUntilAnswered ensures by calling Answered just before.
void UpgradePurchase::Finish(bool, AutoplayNotes& notes) {
    // The popup may have gone without the upgrade.
    ShownPurchase::Finish(_city->Grade.Value() > _grade, notes);
}

} // namespace wf
