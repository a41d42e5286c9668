// MSound: plays the one-shot sounds and the looping music the sound record names, through two
// sources of the audio device (one for music, one for sounds), and plays the button click on every
// UI button click.
//
// Follows the player's sound switch (MData.SoundEnabled): while it is off both sources are muted,
// so music that was started keeps running unheard and is heard again when it comes back on, and
// no sound is started. Owns its copy of the sound record, the two sources (made from
// AudioDevice::Current() when it first initialises) and a share of the clip library; a missing
// record, source or library stops its registration with the errors logged.
#pragma once

#include "framework/core/Manager.h"
#include "game/config/SoundsConfig.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/reactive/ObservableValue.h"

#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace wf {

class MData;
class UIManager;

struct MSoundSettings {
    std::optional<wf::SoundsConfig> SoundsConfig;
    std::shared_ptr<const AudioClipLibrary> Clips; // where the record's clip names are found
};

class MSound final : public Manager<MSound> {
public:
    explicit MSound(MSoundSettings settings = {});

    ObservableValue<bool> SoundEnabled{true};
    ObservableValue<bool> MusicEnabled{true};

    // The kind's clip from the record; a kind without an entry logs "[SoundManager]: <Kind> sound
    // is missing" and plays nothing.
    void PlaySound(SoundTypes type);
    // The named clip once at its volume, while sound is on; an empty or unknown clip logs
    // "[SoundManager]: sound audio clip is missing".
    void PlaySound(const AudioClipParameters& parameters);
    // The clip once at the volume, while sound is on (overlapping sounds allowed).
    void PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume);

    // As PlaySound(type), with the music entries ("[SoundManager]: <Kind> music is missing").
    void PlayMusic(MusicTypes type);
    // Gives the music source this clip looping (when it holds another), then, while music is on,
    // starts it from the beginning; an empty or unknown clip logs "[SoundManager]: music audio clip
    // is missing".
    void PlayMusic(const AudioClipParameters& parameters);
    void PauseMusic();
    void ResumeMusic();

    // The sources; null until the manager has initialised.
    const AudioSource* MusicSource() const { return _musicSource.get(); }
    const AudioSource* SoundSource() const { return _soundSource.get(); }

protected:
    AsyncTask<> ManagerInitialization() override;

private:
    // The record's entry of the kind; null (and "[SoundManager]: <Kind> <what> is missing" logged)
    // when there is none.
    template <class Kind>
    const AudioClipParameters* EntryOf(std::map<Kind, AudioClipParameters> SoundsConfig::*entries, Kind type,
                                       std::string_view what) const;
    // The clip the parameters name, or null.
    std::shared_ptr<const AudioClip> ClipOf(const AudioClipParameters& parameters) const;

    MSoundSettings _settings;
    std::unique_ptr<AudioSource> _musicSource;
    std::unique_ptr<AudioSource> _soundSource;
    MData* _mData = nullptr;
    UIManager* _uiManager = nullptr;
};

} // namespace wf
