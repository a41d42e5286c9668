// Component masks: growth, word-by-word subset and intersection across masks of different lengths.
#include "framework/ecs/BitSet.h"

#include <gtest/gtest.h>
#include <vector>

namespace wf {
namespace {

// An empty list gives a fresh mask of one zero word; otherwise the highest bit decides the length.
BitSet Mask(const std::vector<int>& bits) {
    BitSet m;
    for (int b : bits) {
        m.SetBit(b);
    }
    return m;
}

TEST(BitSet, SettingABitPastTheEndGrowsTheMaskWithZeroWords) {
    BitSet m;
    ASSERT_EQ(m.WordCount(), 1);
    m.SetBit(40);
    EXPECT_EQ(m.WordCount(), 2);
    EXPECT_EQ(m.Word(0), 0u);
    // Words hold 32 bits: bit 40 is in word 40 / 32 = 1, at position 40 - 32 = 8.
    EXPECT_EQ(m.Word(1), 1u << 8);
    EXPECT_TRUE(m.IsSet(40));
    // Bit 8 has the same position in word 0, so this fails if the word index is lost.
    EXPECT_FALSE(m.IsSet(8));
}

TEST(BitSet, ClearingNeverShrinksAndIgnoresBitsPastTheEnd) {
    BitSet m = Mask({3, 40});
    // Bit 100 would be in word 3 of a mask that has two; clearing it must not grow the mask.
    m.ClearBit(100);
    EXPECT_EQ(m.WordCount(), 2);
    m.ClearBit(3);
    EXPECT_FALSE(m.IsSet(3));
    EXPECT_TRUE(m.IsSet(40));
    m.ClearAll();
    EXPECT_EQ(m.WordCount(), 2);
    EXPECT_FALSE(m.IsSet(40));
}

struct MaskCase {
    const char* Name;
    std::vector<int> A;
    std::vector<int> B;
    bool ASubsetOfB;
    bool Intersect;
};

TEST(BitSet, SubsetAndIntersectionAcrossLengths) {
    // A mask grown past word 0 and cleared again: two words, all zero.
    BitSet grownEmpty = Mask({40});
    grownEmpty.ClearBit(40);

    // Bits 3 and 35 share position 3 in different words, so comparing the wrong words would show.
    // An empty mask is a subset of every mask but intersects none.
    const std::vector<MaskCase> cases = {
        {"same one-word bits", {0, 3, 31}, {0, 3, 31}, true, true},
        {"one word inside two", {3}, {3, 35}, true, true},
        {"two words not inside one", {3, 35}, {3}, false, true},
        {"disjoint", {1}, {2}, false, false},
        {"empty inside anything", {}, {1, 2}, true, false},
        {"anything with empty", {1, 2}, {}, false, false},
        {"bit only past the other's end", {35}, {3}, false, false},
        {"high word shared", {33, 64}, {64}, false, true},
        {"missing one of two", {1, 2}, {2, 5}, false, true},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.Name);
        BitSet a = Mask(c.A);
        BitSet b = Mask(c.B);
        EXPECT_EQ(a.IsSubsetOf(b), c.ASubsetOfB);
        EXPECT_EQ(a.IsIntersectWith(b), c.Intersect);
        // Intersection is symmetric, so it is asked both ways, with the longer mask on either
        // side; the subset test is not symmetric.
        EXPECT_EQ(b.IsIntersectWith(a), c.Intersect);
    }
    // Zero words past the other's end do not count.
    EXPECT_TRUE(grownEmpty.IsSubsetOf(Mask({})));
    EXPECT_FALSE(grownEmpty.IsIntersectWith(Mask({0, 1, 2})));
}

TEST(BitSet, NegativeIndexIsAnArgumentError) {
    BitSet m;
    EXPECT_THROW(m.SetBit(-1), std::invalid_argument);
}

} // namespace
} // namespace wf
