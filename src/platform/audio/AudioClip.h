// One sound as the game keeps it in memory: 16-bit PCM samples, interleaved by channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wf {

struct AudioClip {
    std::string Name; // the file's name without ".wav"; what config records call it
    int SampleRate = 0;
    int Channels = 0;                  // 1 or 2
    std::vector<std::int16_t> Samples; // frames x channels

    double Seconds() const {
        return SampleRate > 0 && Channels > 0 ? double(Samples.size()) / double(SampleRate * Channels) : 0.0;
    }
};

} // namespace wf
