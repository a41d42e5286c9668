/*
 * Plays audio clips through SDL2_mixer, giving each source its own run of mixer channels. A source
 * asks the device for the clip's chunk, which is converted to the output format once and then
 * shared by all sources, and starts it on one of its channels. Each channel's wanted volume is
 * remembered apart from what is heard, so muting can change while sounds play. Sources hold a
 * reference to the device and halt their channels when destroyed, so they must go first.
 */
#include "platform/backend/sdl/SdlMixerAudio.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <fmt/format.h>

namespace wf {

namespace {

int MixerVolume(float volume) {
    // Rounds to the nearest mixer step: with MIX_MAX_VOLUME at 128, a volume of 0.5 gives 64.
    return int(std::lround(volume * float(MIX_MAX_VOLUME)));
}

// Channels [first, first + ChannelsPerSource): the first holds the clip, the others the one-shots.
class SdlMixerSource final : public AudioSource {
public:
    SdlMixerSource(SdlMixerAudio& device, int firstChannel) : _device(device), _first(firstChannel) {}
    ~SdlMixerSource() override {
        for (int c = _first; c < _first + SdlMixerAudio::ChannelsPerSource; ++c) {
            Mix_HaltChannel(c);
        }
    }
    SdlMixerSource(const SdlMixerSource&) = delete;
    SdlMixerSource& operator=(const SdlMixerSource&) = delete;

protected:
    void StartClip(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        // The mixer counts extra repeats: -1 loops until halted, 0 plays once.
        Start(_first, clip, volume, loop ? -1 : 0);
    }
    void StopClip() override { Mix_HaltChannel(_first); }
    void PauseClip() override { Mix_Pause(_first); }
    void ResumeClip() override { Mix_Resume(_first); }
    void StartOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override {
        // A free one-shot channel, else the one that started longest ago gives way.
        int channel = -1;
        // Starts one past the clip's channel, so a one-shot never cuts off the held clip.
        for (int c = _first + 1; c < _first + SdlMixerAudio::ChannelsPerSource && channel < 0; ++c) {
            if (!Mix_Playing(c)) {
                channel = c;
            }
        }
        if (channel < 0) {
            // Takes the one-shot channels in turn. With _first at 8, successive steals halt 9, 10
            // and so on to 15, then 9 again.
            channel = _first + 1 + (_nextSteal++ % (SdlMixerAudio::ChannelsPerSource - 1));
            Mix_HaltChannel(channel);
        }
        Start(channel, clip, volume, 0);
    }
    void MuteChanged() override {
        for (int i = 0; i < SdlMixerAudio::ChannelsPerSource; ++i) {
            // Works from the wanted volume, not the channel's current one, which may already have
            // been silenced.
            Mix_Volume(_first + i, MixerVolume(AudibleVolume(_wanted[size_t(i)])));
        }
    }

private:
    void Start(int channel, const std::shared_ptr<const AudioClip>& clip, float volume, int loops) {
        Mix_Chunk* chunk = _device.ChunkFor(clip);
        if (!chunk) {
            return;
        }
        _wanted[size_t(channel - _first)] = volume; // so unmuting gives it back
        // The volume belongs to the channel, not the chunk, so it is set before playing or the
        // sound would begin at the previous one's level.
        Mix_Volume(channel, MixerVolume(AudibleVolume(volume)));
        if (Mix_PlayChannel(channel, chunk, loops) < 0) {
            Log::Warning(fmt::format("[SdlMixerAudio]: cannot play \"{}\": {}", clip->Name, Mix_GetError()));
        }
    }

    SdlMixerAudio& _device;
    int _first;
    int _nextSteal = 0;
    // Unmuted volume per channel, indexed from _first.
    std::array<float, SdlMixerAudio::ChannelsPerSource> _wanted{};
};

// ALSA's library prints each step of a failed device search on stderr itself (eight lines on a
// machine without sound), before SDL hands us its one-line reason. Its error handler is set in the
// library SDL loads, so we load the same library and give it one that says nothing; the player
// gets our own line. Without ALSA installed there is nothing to quieten.
void QuietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
               const char* /*format*/, ...) {}

void QuietenAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL); // kept for the run
    if (library == nullptr) {
        return;
    }
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        set(&QuietAlsa);
    }
}

} // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    // Must come before SDL starts audio, as that is when the device search prints.
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("no audio subsystem ({})", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = fmt::format("no audio device ({})", Mix_GetError());
        // No SdlMixerAudio exists yet whose destructor would do this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    // The device may open with another rate or channel count than asked, and ChunkFor must convert
    // to what it really has.
    Mix_QuerySpec(&audio->_frequency, &audio->_format, &audio->_channels);
    Mix_AllocateChannels(ChannelsPerSource * MaxSources);
    Log::Info(fmt::format("[SdlMixerAudio]: sound on the \"{}\" driver, {} Hz, {} channels",
                          SDL_GetCurrentAudioDriver(), audio->_frequency, audio->_channels));
    return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
    // Nothing may still be playing when the chunks are freed. The samples they point to live in
    // _converted, which is destroyed only after this body.
    Mix_HaltChannel(-1);
    for (auto& [clip, converted] : _converted) {
        Mix_FreeChunk(converted.Chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioSource> SdlMixerAudio::CreateSource() {
    if (_sources >= MaxSources) {
        return nullptr;
    }
    // The count never goes down, so blocks start at 0, 8, 16 and 24 and a destroyed source's block
    // is not handed out again.
    return std::make_unique<SdlMixerSource>(*this, ChannelsPerSource * _sources++);
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = _converted.find(clip.get());
    if (found != _converted.end()) {
        return found->second.Chunk;
    }
    // The entry is stored before converting, so after a failure its null Chunk is found next time
    // and the conversion is not tried again.
    Converted& c = _converted[clip.get()];
    c.Clip = clip;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, std::uint8_t(clip->Channels), clip->SampleRate, _format,
                          std::uint8_t(_channels), _frequency) < 0) {
        Log::Error(fmt::format("[SdlMixerAudio]: cannot convert \"{}\": {}", clip->Name, SDL_GetError()));
        return nullptr;
    }
    const size_t bytes = clip->Samples.size() * sizeof(std::int16_t);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    c.Pcm.assign(bytes * size_t(cvt.len_mult), 0);
    std::memcpy(c.Pcm.data(), clip->Samples.data(), bytes);
    cvt.buf = c.Pcm.data();
    cvt.len = int(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error(fmt::format("[SdlMixerAudio]: cannot convert \"{}\": {}", clip->Name, SDL_GetError()));
        return nullptr;
    }
    // SDL sets len_cvt only when it converts; otherwise the input length stands. Shrinking leaves
    // the samples where they are.
    c.Pcm.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into Pcm without copying, so Pcm must not change from here on.
    c.Chunk = Mix_QuickLoad_RAW(c.Pcm.data(), std::uint32_t(c.Pcm.size()));
    return c.Chunk;
}

} // namespace wf
