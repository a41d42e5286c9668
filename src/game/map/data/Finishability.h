// Whether a player can open every country of a continent, whatever order they open them in.
//
// Countries are bought with keys, one key per finished area, and any closed country can be bought
// while another is open (there is no neighbourhood rule for countries). A player starts with one
// country open and no key: a new continent opens its start country, a continent reset lets the
// player open any one country for free. With the countries S open, the keys held are the areas of S
// less the prices of the countries bought (all of S but the first): keys(S) = areas(S) - price(S) +
// price(first). S is a dead end when it is not every country and no closed country costs at most
// keys(S). A continent is finishable from a first country when no set of open countries that some
// order of purchases reaches from it is a dead end; a player who reached a dead end could never
// leave it (keys come from nowhere else).
//
// When no country costs more than the keys its own areas award, buying a country never lowers the
// keys held, so a country affordable once stays affordable, every order ends in the same set (the
// only dead end there can be), and buying the cheapest closed country until none is affordable finds
// it: that is the answer at any size. Otherwise, up to MaxSearchedCountries, every reachable set is
// visited (one bit per country, each set once); a larger continent with a country dearer than its
// own areas is not searched, and says so: its finishability is unknown, which a map may not be.
#pragma once

#include <span>
#include <vector>

namespace wf {

// A country as the key economy sees it.
struct KeyedCountry {
    int UnlockCost = 0; // keys it takes to open, 0 or more
    int Keys = 0;       // keys its areas award once all are finished: one per area
};

struct FinishVerdict {
    enum class Outcome {
        Finishable,       // no reachable dead end from any first country tried
        DeadEnd,          // the fields below describe the first one found
        TooManyCountries, // beyond the exhaustive search, with a country dearer than its areas
    };
    Outcome Result = Outcome::Finishable;
    int FirstCountry = -1;   // the country opened first on the way to the dead end
    std::vector<int> Open;   // the open countries of the dead end, by id
    long long Keys = 0;      // the keys held there
    int CheapestClosed = -1; // the cheapest closed country (lowest id among equals) and its price
    long long CheapestPrice = 0;

    bool Ok() const { return Result == Outcome::Finishable; }
};

class Finishability {
public:
    // Sets of open countries are visited one by one up to this many countries: 2^16 sets of 16 tries
    // each per first country.
    static constexpr int MaxSearchedCountries = 16;

    // Checks each first country in the given order and reports the first dead end found. The sets
    // reached from one first country are visited by how many countries are open, so the dead end
    // told is one a player meets soonest.
    static FinishVerdict Check(const std::vector<KeyedCountry>& countries,
                               std::span<const int> firstCountries);

    // One purchase of the cheapest order: the country, the keys held just before, its price.
    struct Purchase {
        int Country = -1;
        long long KeysBefore = 0;
        long long Price = 0;
    };

    // The order of a player who always buys the cheapest closed country (lowest id among equals),
    // from `first` until every country is open or the cheapest is not affordable.
    static std::vector<Purchase> CheapestOrder(const std::vector<KeyedCountry>& countries, int first);
};

} // namespace wf
