// A component mask: one bit per component-type id, in 32-bit words compared word by word.
//
// Bit i lives in word i >> 5 at position i & 31. Words past the end read as zero; the array starts
// with one word and only grows (SetBit), so matching an entity against an archetype costs a few
// word operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf {

class BitSet {
public:
    static constexpr int BitSize = 31; // mask of the bit position inside a word
    static constexpr int ByteSize = 5; // shift from a bit index to a word index

    BitSet() : _bits(1, 0u) {}

    // Sets bit `index` (>= 0), growing the array with zero words when it is past the end.
    void SetBit(int index);
    // Clears bit `index`; a bit past the end is already clear and nothing happens.
    void ClearBit(int index);
    // Zeroes every word; the length stays.
    void ClearAll();
    // True when every bit set here is also set in `other`.
    bool IsSubsetOf(const BitSet& other) const;
    // True when some bit is set in both.
    bool IsIntersectWith(const BitSet& other) const;

    bool IsSet(int index) const;
    int WordCount() const { return int(_bits.size()); }
    uint32_t Word(int word) const { return word < WordCount() ? _bits[size_t(word)] : 0u; }

private:
    std::vector<uint32_t> _bits;
};

} // namespace wf
