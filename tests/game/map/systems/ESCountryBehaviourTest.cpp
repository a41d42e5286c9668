// Country states from the record, buying with keys, the free opening after a reset, the buy
// badge's price and looks, and the areas that follow their country.
#include "CitySystemsFixture.h"
#include "platform/render/components/TextRenderer.h"

#include <stdexcept>

namespace wf::test {
namespace {

using CS = CountryState;

// Opens and closes two countries, through the record or through the purchase calls, and follows
// the effect outwards. The record's flags decide each country's state, the state decides which
// badge shows and whether the country's areas are hidden, and the key count decides the look of a
// priced badge. Tests that edit the record directly call Reevaluate afterwards to bring the states
// in line, while the purchase calls update states by themselves. Areas 3 and 4 belong to country 1
// and area 0 to country 0.
class ESCountryBehaviourTest : public CitySystemsFixture {
protected:
    // The price has to be in the definition before a test starts the systems, because the label is
    // written only once.
    ESCountryBehaviourTest() { def.Countries[1].UnlockCost = 3; }

    // Both flags false means no badge at all, which is how an open country looks.
    struct Badge {
        bool buy, free;
        bool operator==(const Badge&) const = default;
    };
    Badge BadgeOf(int id) {
        return {Country(id).UnlockGO->ActiveSelf(), Country(id).UnlockForFreeGO->ActiveSelf()};
    }
    bool Affordable(int id) {
        // The two variants must exclude each other, so every query also checks that one of them,
        // and not both, is active.
        EXPECT_NE(Country(id).UnlockButtonEnoughMoneyVariantGO->ActiveSelf(),
                  Country(id).UnlockButtonNotEnoughMoneyVariantGO->ActiveSelf());
        return Country(id).UnlockButtonEnoughMoneyVariantGO->ActiveSelf();
    }
    // Both countries are evaluated because the state of a closed one depends on whether the other
    // is open.
    void Reevaluate() {
        Country(0).UpdateState.Execute();
        Country(1).UpdateState.Execute();
    }
    // What a continent reset leaves: no country and no area open.
    void CloseEverything() {
        // Each entry is reset but the number of entries stays, so country and area ids remain
        // valid indices.
        Record().CountriesData.assign(Record().CountriesData.size(), {});
        Record().AreasData.assign(Record().AreasData.size(), {});
        Reevaluate();
    }
};

TEST_F(ESCountryBehaviourTest, StatesFollowTheRecord) {
    StartCitySystems();
    struct Case {
        const char* name;
        std::vector<bool> open;
        CS states[2];
        Badge badges[2];
    };
    // A closed country costs keys as soon as any country is open, and is free only when none is.
    // With {false, true} country 0 becomes CanUnlock; with {false, false} both become
    // CanUnlockForFree.
    const std::vector<Case> cases = {
        {"new continent", {true, false}, {CS::Unlocked, CS::CanUnlock}, {{false, false}, {true, false}}},
        {"both open", {true, true}, {CS::Unlocked, CS::Unlocked}, {{false, false}, {false, false}}},
        {"only the other open: no neighbourhood needed",
         {false, true},
         {CS::CanUnlock, CS::Unlocked},
         {{true, false}, {false, false}}},
        {"none open",
         {false, false},
         {CS::CanUnlockForFree, CS::CanUnlockForFree},
         {{false, true}, {false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.open.size(); ++i) {
            Record().CountriesData[i].Unlocked = c.open[i];
        }
        Reevaluate();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Country(i).State.Value(), c.states[i]);
            EXPECT_EQ(BadgeOf(i), c.badges[i]);
        }
    }
}

TEST_F(ESCountryBehaviourTest, BuyingNeedsTheWholePriceAndOpensTheCountrysAreas) {
    StartCitySystems();
    ASSERT_EQ(Country(1).State.Value(), CS::CanUnlock);
    ASSERT_EQ(StateOf(3), AreaState::Hidden);
    const CS otherBefore = Country(0).State.Value();

    // One key short of the price of 3: the refusal must leave state and keys alone and give no
    // vibration.
    mData->Keys.SetValue(2);
    countries->UnlockForGold(Country(1));
    EXPECT_EQ(Country(1).State.Value(), CS::CanUnlock);
    EXPECT_EQ(mData->Keys.Value(), 2);
    EXPECT_EQ(vibration.Count(VibrationsTypes::UIButtonClick), 0);

    mData->Keys.SetValue(3); // exactly the price
    const int flushes = store.FlushCount();
    countries->UnlockForGold(Country(1));
    EXPECT_EQ(Country(1).State.Value(), CS::Unlocked);
    EXPECT_TRUE(Record().CountriesData[1].Unlocked);
    EXPECT_EQ(mData->Keys.Value(), 0);
    // The keys and the open country in one flush: a crash keeps both or neither.
    EXPECT_GT(store.FlushCount(), flushes);
    EXPECT_TRUE(SavedRecord()->CountriesData[1].Unlocked);
    // The default of -1 makes a key count that was never stored fail here instead of passing for
    // 0.
    EXPECT_EQ(store.GetInt(MData::KeysKey, -1), 0);
    EXPECT_EQ(vibration.Count(VibrationsTypes::UIButtonClick), 1);
    EXPECT_EQ(BadgeOf(1), (Badge{false, false}));
    // Buying the country does not open its areas; it turns them from hidden into ones that can be
    // opened for free.
    EXPECT_EQ(StateOf(3), AreaState::CanUnlockForFree);
    EXPECT_EQ(StateOf(4), AreaState::CanUnlockForFree);
    EXPECT_EQ(Country(0).State.Value(), otherBefore);
}

TEST_F(ESCountryBehaviourTest, BuyingAnOpenCountryIsReportedAndStillTakesTheKeys) {
    StartCitySystems();
    mData->Keys.SetValue(5);
    countries->UnlockForGold(Country(0)); // country 0 costs 1 and is open
    EXPECT_TRUE(log.Contains("Country is already opened, something wrong"));
    EXPECT_EQ(mData->Keys.Value(), 4);
    EXPECT_EQ(Country(0).State.Value(), CS::Unlocked);
}

TEST_F(ESCountryBehaviourTest, ThePriceIsWrittenOnceAndTheLookFollowsTheKeysWhileOnOffer) {
    StartCitySystems();
    EXPECT_EQ(Country(1).EnoughCostLabel->Text(), "3");
    EXPECT_EQ(Country(1).NotEnoughCostLabel->Text(), "3");
    EXPECT_FALSE(Affordable(1));
    int flips = 0;
    auto watch = Country(1).UnlockButtonEnoughMoneyVariantGO;
    bool last = watch->ActiveSelf();
    // The look starts as not affordable and changes only when the price of 3 is crossed, at 2 to 3
    // and at 5 to 2. That makes two flips; the steps 3, 4, 5 and 2, 0 must cause none.
    for (int keys : {1, 2, 3, 4, 5, 2, 0}) {
        mData->Keys.SetValue(keys);
        EXPECT_EQ(Affordable(1), keys >= 3) << keys;
        flips += watch->ActiveSelf() != last;
        last = watch->ActiveSelf();
    }
    EXPECT_EQ(flips, 2);
    Country(1).UnlockCost = 10; // a price change alone does not reach the label
    // Changing the keys gives the badge an occasion to refresh, and the label must still show the
    // old price.
    mData->Keys.SetValue(4);
    EXPECT_EQ(Country(1).EnoughCostLabel->Text(), "3");

    // Once the country is open the keys no longer move the looks.
    Record().CountriesData[1].Unlocked = true;
    Reevaluate();
    const bool frozen = Country(1).UnlockButtonEnoughMoneyVariantGO->ActiveSelf();
    mData->Keys.SetValue(0);
    EXPECT_EQ(Country(1).UnlockButtonEnoughMoneyVariantGO->ActiveSelf(), frozen);
}

TEST_F(ESCountryBehaviourTest, AfterAResetOneFreeOpeningPricesAllTheOthers) {
    StartCitySystems();
    CloseEverything();
    ASSERT_EQ(BadgeOf(0), (Badge{false, true}));
    ASSERT_EQ(BadgeOf(1), (Badge{false, true}));
    // Fewer keys than country 1's price of 3, and the count must be unchanged after the free
    // opening.
    mData->Keys.SetValue(2);

    countries->UnlockForFree(Country(1));
    EXPECT_EQ(mData->Keys.Value(), 2);
    EXPECT_EQ(vibration.Count(VibrationsTypes::UIButtonClick), 1);
    EXPECT_EQ(Country(1).State.Value(), CS::Unlocked);
    // The test does not call Reevaluate here: opening one country must itself move the other from
    // free to priced.
    EXPECT_EQ(Country(0).State.Value(), CS::CanUnlock);
    EXPECT_EQ(BadgeOf(0), (Badge{true, false}));
    EXPECT_EQ(Country(0).EnoughCostLabel->Text(), "1");
    // The badge has just come on offer with no key change since, so its look must be worked out
    // from the 2 keys already held against a price of 1.
    EXPECT_TRUE(Affordable(0));
    EXPECT_EQ(StateOf(3), AreaState::CanUnlockForFree);
    EXPECT_EQ(StateOf(4), AreaState::CanUnlockForFree);
    // Country 0 is still closed, so its area stays hidden while those of country 1 appear.
    EXPECT_EQ(StateOf(0), AreaState::Hidden);
}

TEST_F(ESCountryBehaviourTest, AStateOutsideTheEnumerationIsRefused) {
    StartCitySystems();
    // The cast yields a value with no enumerator. Passing it straight to ApplyState bypasses the
    // record, and it must end in an exception instead of being applied as a state.
    EXPECT_THROW(countries->ApplyState(*Country(0).GetEntity(), CountryState(7)), std::out_of_range);
}

} // namespace
} // namespace wf::test
