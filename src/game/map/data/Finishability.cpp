#include "game/map/data/Finishability.h"

#include <cstdint>

namespace wf {

namespace {

using Mask = std::uint32_t;

bool IsOpen(Mask open, int country) {
    return (open >> country) & 1u;
}

// The cheapest closed country (lowest id among equals); -1 when every country is open.
int CheapestClosed(const std::vector<KeyedCountry>& countries, const std::vector<bool>& open) {
    int cheapest = -1;
    for (int c = 0; c < static_cast<int>(countries.size()); ++c) {
        if (!open[c] && (cheapest < 0 || countries[c].UnlockCost < countries[cheapest].UnlockCost)) {
            cheapest = c;
        }
    }
    return cheapest;
}

FinishVerdict DeadEnd(const std::vector<KeyedCountry>& countries, int first, const std::vector<bool>& open,
                      long long keys) {
    FinishVerdict verdict;
    verdict.Result = FinishVerdict::Outcome::DeadEnd;
    verdict.FirstCountry = first;
    for (int c = 0; c < static_cast<int>(countries.size()); ++c) {
        if (open[c]) {
            verdict.Open.push_back(c);
        }
    }
    verdict.Keys = keys;
    verdict.CheapestClosed = CheapestClosed(countries, open);
    verdict.CheapestPrice = countries[verdict.CheapestClosed].UnlockCost;
    return verdict;
}

// Every set of open countries reachable from `first`, fewest open countries first; the first dead end.
// Each set is queued once, with the keys held there (the same whatever order reached it).
FinishVerdict SearchEverySet(const std::vector<KeyedCountry>& countries, int first) {
    struct Reached {
        Mask Open;
        long long Keys;
    };
    const int count = static_cast<int>(countries.size());
    const Mask all = (Mask{1} << count) - 1;
    std::vector<std::uint8_t> seen(size_t{1} << count, 0);
    std::vector<Reached> queue{{Mask{1} << first, countries[first].Keys}};
    seen[queue.front().Open] = 1;
    for (size_t next = 0; next < queue.size(); ++next) {
        const auto [open, keys] = queue[next];
        if (open == all) {
            continue;
        }
        bool affordable = false;
        for (int c = 0; c < count; ++c) {
            if (IsOpen(open, c) || countries[c].UnlockCost > keys) {
                continue;
            }
            affordable = true;
            const Mask after = open | (Mask{1} << c);
            if (!seen[after]) {
                seen[after] = 1;
                queue.push_back({after, keys + countries[c].Keys - countries[c].UnlockCost});
            }
        }
        if (!affordable) {
            std::vector<bool> openList(count);
            for (int c = 0; c < count; ++c) {
                openList[c] = IsOpen(open, c);
            }
            return DeadEnd(countries, first, openList, keys);
        }
    }
    return {};
}

// Whether no country but the first costs more than its own areas award: then buying never lowers
// the keys held and following the cheapest is exact (see the header).
bool NeverLosesKeys(const std::vector<KeyedCountry>& countries, int first) {
    for (int c = 0; c < static_cast<int>(countries.size()); ++c) {
        if (c != first && countries[c].UnlockCost > countries[c].Keys) {
            return false;
        }
    }
    return true;
}

// Exact only when no country but the first costs more than its own areas award (see the header).
FinishVerdict FollowTheCheapest(const std::vector<KeyedCountry>& countries, int first) {
    const int count = static_cast<int>(countries.size());
    for (int c = 0; c < count; ++c) {
        if (c != first && countries[c].UnlockCost > countries[c].Keys) {
            FinishVerdict verdict;
            verdict.Result = FinishVerdict::Outcome::TooManyCountries;
            verdict.FirstCountry = first;
            verdict.CheapestClosed = c;
            verdict.CheapestPrice = countries[c].UnlockCost;
            return verdict;
        }
    }
    const std::vector<Finishability::Purchase> order = Finishability::CheapestOrder(countries, first);
    if (static_cast<int>(order.size()) == count - 1) {
        return {};
    }
    std::vector<bool> open(count, false);
    open[first] = true;
    long long keys = countries[first].Keys;
    for (const Finishability::Purchase& purchase : order) {
        open[purchase.Country] = true;
        keys += countries[purchase.Country].Keys - purchase.Price;
    }
    return DeadEnd(countries, first, open, keys);
}

} // namespace

FinishVerdict Finishability::Check(const std::vector<KeyedCountry>& countries,
                                   std::span<const int> firstCountries) {
    for (int first : firstCountries) {
        // Where following the cheapest is exact, it is the answer at any size: every order ends in
        // the one set it finds, so that set is the only dead end there can be.
        const bool search =
            static_cast<int>(countries.size()) <= MaxSearchedCountries && !NeverLosesKeys(countries, first);
        FinishVerdict verdict =
            search ? SearchEverySet(countries, first) : FollowTheCheapest(countries, first);
        if (!verdict.Ok()) {
            return verdict;
        }
    }
    return {};
}

std::vector<Finishability::Purchase> Finishability::CheapestOrder(const std::vector<KeyedCountry>& countries,
                                                                  int first) {
    std::vector<bool> open(countries.size(), false);
    open[first] = true;
    long long keys = countries[first].Keys;
    std::vector<Purchase> order;
    for (int cheapest = CheapestClosed(countries, open);
         cheapest >= 0 && countries[cheapest].UnlockCost <= keys;
         cheapest = CheapestClosed(countries, open)) {
        order.push_back({cheapest, keys, countries[cheapest].UnlockCost});
        keys += static_cast<long long>(countries[cheapest].Keys) - countries[cheapest].UnlockCost;
        open[cheapest] = true;
    }
    return order;
}

} // namespace wf
