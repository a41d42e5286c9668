/*
 * Implements the mask so that sets of different lengths compare without resizing: missing words
 * count as zero. Negative indexes throw when writing but read as unset.
 */
#include "framework/ecs/BitSet.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

void BitSet::SetBit(int index) {
    if (index < 0) {
        throw std::invalid_argument("index");
    }
    // For index 37 the word is 37 >> 5 = 1 and the bit 37 & 31 = 5, so a one-word array grows to
    // two.
    size_t word = size_t(index) >> ByteSize;
    if (word >= _bits.size()) {
        _bits.resize(word + 1, 0u);
    }
    _bits[word] |= 1u << (index & BitSize);
}

void BitSet::ClearBit(int index) {
    if (index < 0) {
        throw std::invalid_argument("index");
    }
    size_t word = size_t(index) >> ByteSize;
    if (word < _bits.size()) {
        _bits[word] &= ~(1u << (index & BitSize));
    }
}

void BitSet::ClearAll() {
    std::fill(_bits.begin(), _bits.end(), 0u);
}

bool BitSet::IsSubsetOf(const BitSet& other) const {
    size_t shorter = std::min(_bits.size(), other._bits.size());
    for (size_t i = 0; i < shorter; ++i) {
        if ((_bits[i] & ~other._bits[i]) != 0u) {
            return false;
        }
    }
    // Words beyond the other mask face zeros, so a single bit there breaks the subset. An empty
    // mask is a subset of every mask.
    for (size_t i = shorter; i < _bits.size(); ++i) {
        if (_bits[i] != 0u) {
            return false;
        }
    }
    return true;
}

bool BitSet::IsIntersectWith(const BitSet& other) const {
    // Words past the shorter mask cannot share a bit, so they are skipped.
    size_t shorter = std::min(_bits.size(), other._bits.size());
    for (size_t i = 0; i < shorter; ++i) {
        if ((_bits[i] & other._bits[i]) != 0u) {
            return true;
        }
    }
    return false;
}

bool BitSet::IsSet(int index) const {
    if (index < 0) {
        return false;
    }
    return (Word(index >> ByteSize) & (1u << (index & BitSize))) != 0u;
}

} // namespace wf
