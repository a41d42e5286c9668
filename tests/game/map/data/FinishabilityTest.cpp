#include "game/map/data/Finishability.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace wf {
namespace {

using Outcome = FinishVerdict::Outcome;

struct FinishCase {
    const char* Name;
    std::vector<KeyedCountry> Countries; // {UnlockCost, Keys}
    std::vector<int> Firsts;
    Outcome Expected;
    // For a dead end, what it must say.
    int FirstCountry = -1;
    std::vector<int> Open;
    long long Keys = 0;
    int CheapestClosed = -1;
    long long CheapestPrice = 0;
};

// n countries of one price and key count after a first country of its own.
std::vector<KeyedCountry> Many(KeyedCountry first, int n, KeyedCountry rest) {
    std::vector<KeyedCountry> countries(n, rest);
    countries[0] = first;
    return countries;
}

FinishCase Finishable(const char* name, std::vector<KeyedCountry> countries, std::vector<int> firsts) {
    return {name, std::move(countries), std::move(firsts), Outcome::Finishable, -1, {}, 0, -1, 0};
}

FinishCase Stuck(const char* name, std::vector<KeyedCountry> countries, std::vector<int> firsts, int first,
                 std::vector<int> open, long long keys, int cheapest, long long price) {
    return {name,
            std::move(countries),
            std::move(firsts),
            Outcome::DeadEnd,
            first,
            std::move(open),
            keys,
            cheapest,
            price};
}

std::vector<KeyedCountry> WithLast(std::vector<KeyedCountry> countries, KeyedCountry last) {
    countries.back() = last;
    return countries;
}

TEST(FinishabilityTest, FindsTheDeadEndsOfEveryOrderAndOnlyThose) {
    const std::vector<FinishCase> cases = {
        Finishable("one country only", {{0, 3}}, {0}),
        Finishable("keys exactly the price", {{0, 3}, {3, 1}}, {0}),
        Stuck("one key short", {{0, 3}, {4, 1}}, {0}, 0, {0}, 3, 1, 4),
        // Country 2 costs nothing: buying it first gives the key that country 1 needs.
        Finishable("a free country unblocks", {{0, 1}, {2, 4}, {0, 1}}, {0}),
        // Cheapest first: 4 keys, buy 1 (5 left), buy 2 (2 left). Buying 2 first leaves 1 key against 2.
        Stuck("dead end only off the cheapest order", {{0, 4}, {2, 3}, {4, 1}}, {0}, 0, {0, 2}, 1, 1, 2),
        // From the start country every order works; a reset lets a player open country 1 first, whose
        // single key buys nothing (the start country's price counts once it is closed).
        Finishable("start is fine", {{3, 5}, {1, 1}, {2, 2}}, {0}),
        Stuck("dead end after a reset", {{3, 5}, {1, 1}, {2, 2}}, {0, 1, 2}, 1, {1}, 1, 2, 2),
        // The first country's own price is never paid.
        Finishable("first country's price is free", {{9, 2}, {2, 1}}, {0}),
        // Keys falling as countries open, yet every order ends with everything open.
        Finishable("keys fall but never too far", {{0, 6}, {3, 1}, {3, 1}, {1, 1}}, {0}),
        // No price above its own country's keys: the one dead end is where the cheapest order stops.
        Stuck("within their keys, stuck after one purchase", {{0, 1}, {1, 1}, {5, 5}}, {0}, 0, {0, 1}, 1, 2,
              5),
        // At the limit of the search every set is still visited: country 15 costs more than it awards.
        Finishable("sixteen countries searched", WithLast(Many({0, 20}, 16, {1, 1}), {3, 1}), {0, 15}),
        Stuck("sixteen countries, dead end found", WithLast(Many({0, 1}, 16, {1, 1}), {3, 1}), {0}, 0,
              {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1, 15, 3),
        // Beyond it, prices within each country's own keys are followed cheapest first.
        Finishable("seventeen countries within their keys", Many({0, 1}, 17, {1, 1}), {0, 5}),
        Stuck("seventeen countries, stuck at once", Many({0, 1}, 17, {2, 2}), {0}, 0, {0}, 1, 1, 2),
        {"seventeen countries, one dearer than its areas",
         WithLast(Many({0, 30}, 17, {1, 1}), {3, 2}),
         {0},
         Outcome::TooManyCountries,
         0,
         {},
         0,
         16,
         3},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const FinishVerdict verdict = Finishability::Check(c.Countries, c.Firsts);
        EXPECT_EQ(verdict.Result, c.Expected);
        if (c.Expected == Outcome::Finishable) {
            EXPECT_TRUE(verdict.Ok());
            continue;
        }
        EXPECT_EQ(verdict.FirstCountry, c.FirstCountry);
        EXPECT_EQ(verdict.Open, c.Open);
        EXPECT_EQ(verdict.Keys, c.Keys);
        EXPECT_EQ(verdict.CheapestClosed, c.CheapestClosed);
        EXPECT_EQ(verdict.CheapestPrice, c.CheapestPrice);
    }
}

// The cheapest order takes the lowest id among equal prices, counts the keys before each purchase,
// and stops at the first price it cannot pay.
TEST(FinishabilityTest, TheCheapestOrderBuysTheCheapestWhileItCanPay) {
    using P = Finishability::Purchase;
    const std::vector<KeyedCountry> countries = {{0, 2}, {2, 3}, {1, 1}, {1, 2}, {9, 1}};
    const std::vector<P> order = Finishability::CheapestOrder(countries, 0);
    ASSERT_EQ(order.size(), 3u);
    const std::vector<P> expected = {{2, 2, 1}, {3, 2, 1}, {1, 3, 2}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(order[i].Country, expected[i].Country);
        EXPECT_EQ(order[i].KeysBefore, expected[i].KeysBefore);
        EXPECT_EQ(order[i].Price, expected[i].Price);
    }
}

} // namespace
} // namespace wf
