// The compact list: swap-with-last removal, identity search, doubling, walks that see appends.
#include "framework/ecs/EcsReadOnlyList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wf {
namespace {

struct Item {
    int Value;
};

// Reads in storage order, so the expected lists fix positions and not only contents.
std::vector<int> Values(const EcsReadOnlyList<Item*>& list) {
    std::vector<int> out;
    for (Item* i : list) {
        out.push_back(i->Value);
    }
    return out;
}

struct RemovalCase {
    const char* Name;
    int Count;                // items 0..Count-1 are added
    std::vector<int> Removed; // removed in this order (values; 99 = not in the list)
    std::vector<int> Left;    // what is left, by position
};

TEST(EcsReadOnlyList, RemovalMovesTheLastItemIntoTheHole) {
    // Removing 0 from 0, 1, 2 puts 2 in its place and leaves 2, 1; removing 2 then leaves 1. A
    // second removal of the same item finds nothing and changes nothing.
    const std::vector<RemovalCase> cases = {
        {"only item", 1, {0}, {}},
        {"first of three", 3, {0}, {2, 1}},
        {"middle of three", 3, {1}, {0, 2}},
        {"last of three", 3, {2}, {0, 1}},
        {"absent item", 3, {99}, {0, 1, 2}},
        {"twice the same", 3, {0, 0}, {2, 1}},
        {"all from the front", 3, {0, 2, 1}, {}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Item> items;
        for (int i = 0; i < c.Count; ++i) {
            items.push_back({i});
        }
        Item absent{99};
        EcsReadOnlyList<Item*> list;
        // The list stores addresses into the vector, so the vector is filled completely first; a
        // later push_back could move the items.
        for (Item& i : items) {
            list.Add(&i);
        }
        for (int v : c.Removed) {
            // Each value equals its index in the vector, while 99 picks an item that was never
            // added.
            list.Remove(v == 99 ? &absent : &items[size_t(v)]);
        }
        EXPECT_EQ(Values(list), c.Left);
        EXPECT_EQ(list.Count(), int(c.Left.size()));
    }
}

TEST(EcsReadOnlyList, SearchIsByIdentityNotValue) {
    Item a{7};
    Item b{7};
    EcsReadOnlyList<Item*> list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(list.GetIndex(&b), 1);
    // A search by value would find index 0 and remove the wrong item.
    list.Remove(&b);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], &a);
}

TEST(EcsReadOnlyList, GrowsByDoublingAndClearKeepsTheRoom) {
    std::vector<Item> items(11);
    EcsReadOnlyList<Item*> list;
    EXPECT_EQ(list.Capacity(), 10);
    for (int i = 0; i < 10; ++i) {
        list.Add(&items[size_t(i)]);
    }
    EXPECT_EQ(list.Capacity(), 10);
    // The eleventh item is one more than the default room of 10 and forces the first doubling.
    list.Add(&items[10]);
    EXPECT_EQ(list.Capacity(), 20);
    EXPECT_EQ(list.Count(), 11);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 20);
    EXPECT_THROW(EcsReadOnlyList<Item*>(0), std::invalid_argument);
}

TEST(EcsReadOnlyList, AWalkVisitsItemsAppendedDuringIt) {
    std::vector<Item> items = {{0}, {1}, {2}, {3}};
    // Room for two, both taken before the walk, so the first append inside it must grow the store.
    EcsReadOnlyList<Item*> list(2);
    list.Add(&items[0]);
    list.Add(&items[1]);
    std::vector<int> seen;
    // A range-for evaluates end() once, so the iterator has to follow the current count and store,
    // not those at the start. Visiting 0 appends 2 and visiting 1 appends 3; these two append
    // nothing, so the walk ends.
    for (Item* i : list) {
        seen.push_back(i->Value);
        if (i->Value < 2) {
            list.Add(&items[size_t(i->Value + 2)]); // grows the store mid-walk
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

} // namespace
} // namespace wf
