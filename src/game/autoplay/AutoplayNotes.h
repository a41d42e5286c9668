// What the autoplayer remembers between its looks, as a player would jot it down: the road and
// upgrade prices it surveyed, the pairs of cities out of its reach, the purchase it tried last, and
// the record of the run (every purchase the screen confirmed).
//
// Owns the record. Prices are kept by city ids: a road's price stays until it is built, an
// upgrade's until the city's grade changes.
#pragma once

#include "game/autoplay/PlayRecord.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace wf {

class CCity;

class AutoplayNotes {
public:
    // A city's upgrade price as its popup showed it, for the grade it had then (-1: looked at, no
    // price seen yet).
    struct UpgradePrice {
        int Grade = 0;
        double Price = 0.0;
    };
    using CityPair = std::pair<int, int>;

    explicit AutoplayNotes(const std::string& csvPath) : Record(csvPath) {}

    // The pair of two cities' ids, the lower first.
    static CityPair PairOf(const CCity& a, const CCity& b);
    // A purchase the screen showed done: recorded with the money shown before and now.
    void Bought(const ShownState& before, const std::string& what, double price);
    // Everything seen of the continent, after it was started again.
    void ForgetContinent();

    PlayRecord Record;
    std::map<CityPair, double> RoadPrices;
    // Pairs a closed area blocks (or too far apart) are looked at again after an opening.
    std::set<CityPair> BlockedRoads;
    std::map<int, UpgradePrice> UpgradePrices;
    // The purchase planned last, until the screen shows it done.
    std::string Attempt;
    int Purchases = 0;
};

} // namespace wf
