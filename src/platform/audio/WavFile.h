// Reading and writing the one WAV form the game ships: RIFF/WAVE, 16-bit PCM, mono or stereo.
//
// The clips are made by tools/soundgen and committed; reading checks every length against the
// bytes, so a truncated or foreign file is an error naming what was wrong, never a crash.
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wf {

class WavFile {
public:
    // The clip in the bytes, or nullopt with the reason in error ("expected 16-bit PCM, found 8-bit").
    static std::optional<AudioClip> Read(std::span<const std::uint8_t> bytes, std::string name,
                                         std::string& error);
    // The clip as a WAV file.
    static std::vector<std::uint8_t> Write(const AudioClip& clip);
};

} // namespace wf
