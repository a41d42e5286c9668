// The powers of one base exactly as UtilityCalculations::Pow gives them, kept as they are asked
// for. Every price on a map grows with the tier of its area, and a large map's launch prices
// thousands of saved roads at tiers in the hundreds: a power is then one look-up, not a loop of
// as many multiplications as the tier.
//
// The table multiplies step by step as Pow does, so every kept value is the very double Pow
// returns (overflow, zero, +-1 and NaN included); powers beyond MaxKept are not kept.
#pragma once

#include <cstdint>
#include <vector>

namespace wf {

class PowerTable {
public:
    static constexpr int MaxKept = 1 << 16;

    // UtilityCalculations::Pow(value, power). A new value starts the table again.
    double Pow(float value, int power);

private:
    std::uint32_t _valueBits = 0; // the base's bits
    bool _filled = false;         // the base's table has been begun
    std::vector<double> _powers;  // _powers[i] = Pow(base, i + 1)
};

} // namespace wf
