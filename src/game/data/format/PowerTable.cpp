#include "game/data/format/PowerTable.h"

#include "game/data/format/UtilityCalculations.h"

#include <cstdint>
#include <cstring>

namespace wf {

double PowerTable::Pow(float value, int power) {
    if (power <= 1) {
        return 1.0;
    }
    if (power > MaxKept) {
        return UtilityCalculations::Pow(value, power);
    }
    // Compared by bits: a NaN base must find its own table again. (The browser build's library
    // has no std::bit_cast.)
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (!_filled || bits != _valueBits) {
        _valueBits = bits;
        _filled = true;
        _powers.assign(1, 1.0);
    }
    // Pow(value, 2) is the rounded base itself: the factor of every step.
    const double factor = UtilityCalculations::Pow(value, 2);
    while (int(_powers.size()) < power) {
        _powers.push_back(_powers.back() * factor);
    }
    return _powers[size_t(power - 1)];
}

} // namespace wf
