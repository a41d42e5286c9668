// The desktop's sound output on SDL2_mixer: 44.1 kHz stereo, each source a block of mixer channels
// (the first for its held clip, the rest for its one-shots, so clicks overlap).
//
// Owns SDL's audio subsystem while it lives, the opened mixer and the mixer chunks made from the
// clips played (kept with the clip, so a clip freed elsewhere never leaves a chunk behind). Its
// sources must be gone before it is. SDL_AUDIODRIVER picks the driver as usual: "disk" writes
// what is heard to SDL_DISKAUDIOFILE, which is how a run without speakers is checked.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace wf {

class SdlMixerAudio final : public AudioDevice {
public:
    static constexpr int ChannelsPerSource = 8;
    static constexpr int MaxSources = 4;

    // Opens the mixer; null with the reason in error when there is no audio device.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Null once MaxSources have been made.
    std::unique_ptr<AudioSource> CreateSource() override;

    // The mixer chunk of the clip, converted to the output format on first use; null (and logged
    // once) when SDL cannot convert it.
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

private:
    struct Converted {
        std::shared_ptr<const AudioClip> Clip; // keeps the address the map is keyed by
        std::vector<std::uint8_t> Pcm;         // the chunk plays from here
        Mix_Chunk* Chunk = nullptr;
    };

    SdlMixerAudio() = default;

    int _frequency = 0;
    std::uint16_t _format = 0;
    int _channels = 0;
    int _sources = 0;
    std::map<const AudioClip*, Converted> _converted;
};

} // namespace wf
