/*
 * Writes confirmed purchases to the run's record and drops the notes on cities and roads when the
 * continent starts again.
 */
#include "game/autoplay/AutoplayNotes.h"

#include "game/autoplay/PlayerView.h"
#include "game/map/components/CCity.h"
#include "platform/core/Log.h"
#include "platform/loop/Time.h"

#include <algorithm>
#include <fmt/format.h>

namespace wf {

AutoplayNotes::CityPair AutoplayNotes::PairOf(const CCity& a, const CCity& b) {
    // Cities 7 and 3 give {3, 7} in either order, so a road has one key.
    return {std::min(a.UniqueID, b.UniqueID), std::max(a.UniqueID, b.UniqueID)};
}

void AutoplayNotes::Bought(const ShownState& before, const std::string& what, double price) {
    const double now = Time::TimeSinceStart();
    const ShownState after = PlayerView::TopPanel().value_or(before);
    Record.Purchase(now, before, after, what, price);
    // A name still held at the next choice makes Autoplayer::Think rest that offer as failed.
    if (what == Attempt) {
        Attempt.clear();
    }
    ++Purchases;
    Log::Info(fmt::format("Autoplay: bought {} for {} at {:.0f} s", what, price, now));
}

void AutoplayNotes::ForgetContinent() {
    // Record and Purchases stay, as they span resets.
    RoadPrices.clear();
    BlockedRoads.clear();
    UpgradePrices.clear();
    Attempt.clear();
}

} // namespace wf
