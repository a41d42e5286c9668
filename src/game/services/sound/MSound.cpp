/*
 * Plays sounds and music in steps that narrow down: a kind is looked up in the sound record, its
 * entry is resolved to a clip in the library, and the clip goes to one of two sources. A failed
 * lookup is logged and ends the call. Initialisation checks the settings and sources, then links
 * the player's switch and the UI clicks to them.
 */
#include "game/services/sound/MSound.h"

#include "framework/ui/UIManager.h"
#include "game/data/MData.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace wf {

MSound::MSound(MSoundSettings settings) : _settings(std::move(settings)) {}

AsyncTask<> MSound::ManagerInitialization() {
    // Made only when absent, so initialising again keeps the sources and whatever they hold.
    if (!_musicSource) {
        _musicSource = AudioDevice::Current().CreateSource();
    }
    if (!_soundSource) {
        _soundSource = AudioDevice::Current().CreateSource();
    }
    bool stated = true;
    // Collects the failures instead of stopping at the first, so one run logs everything that is
    // not in place.
    auto require = [&stated](bool present, const char* message) {
        if (!present) {
            Log::Error(message);
            stated = false;
        }
    };
    require(_settings.SoundsConfig.has_value() && _settings.Clips != nullptr,
            "[SoundManager]: SoundConfig is not stated");
    require(_musicSource != nullptr, "[SoundManager]: MusicSource is not stated");
    require(_soundSource != nullptr, "[SoundManager]: SoundSource is not stated");
    if (!stated) {
        Log::Error("[SoundManager]: Couldn't initialize due to errors");
        AbortRegistration();
        co_return;
    }

    // Bound only after the checks above, since the handler uses both sources without a null test.
    // SoundEnabled alone mutes both; MusicEnabled only decides whether PlayMusic starts the
    // source.
    LifetimeDisposables.Add(SoundEnabled.Subscribe([this](const bool& on) {
        _musicSource->SetMute(!on);
        _soundSource->SetMute(!on);
    }));

    const bool found = co_await Managers::ResolveAllAsync(*this, "there is no sound", _mData, _uiManager);
    if (!found) {
        // Without the player's data there is no switch to follow, so the manager does not
        // register.
        AbortRegistration();
        co_return;
    }
    // One player switch drives sounds and music alike.
    LifetimeDisposables.Add(_mData->SoundEnabled.Subscribe([this](const bool& on) {
        SoundEnabled.SetValue(on);
        MusicEnabled.SetValue(on);
    }));
    LifetimeDisposables.Add(
        _uiManager->UiButtonClicked.Subscribe([this] { PlaySound(SoundTypes::UIButtonClick); }));
}

void MSound::PlaySound(SoundTypes type) {
    if (const AudioClipParameters* entry = EntryOf(&SoundsConfig::Sounds, type, "sound")) {
        PlaySound(*entry);
    }
}

void MSound::PlaySound(const AudioClipParameters& parameters) {
    std::shared_ptr<const AudioClip> clip = ClipOf(parameters);
    if (!clip) {
        Log::Error("[SoundManager]: sound audio clip is missing");
        return;
    }
    PlaySound(clip, parameters.Volume);
}

void MSound::PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume) {
    // Muting is not enough here: a sound started while muted could be heard partway through once
    // the switch comes back on.
    if (SoundEnabled.Value() && _soundSource) {
        _soundSource->PlayOneShot(clip, volume);
    }
}

void MSound::PlayMusic(MusicTypes type) {
    if (const AudioClipParameters* entry = EntryOf(&SoundsConfig::Music, type, "music")) {
        PlayMusic(*entry);
    }
}

void MSound::PlayMusic(const AudioClipParameters& parameters) {
    std::shared_ptr<const AudioClip> clip = ClipOf(parameters);
    if (!clip) {
        Log::Error("[SoundManager]: music audio clip is missing");
        return;
    }
    if (!_musicSource) {
        return;
    }
    // Asking for the clip already held does not set it again, but Play() below is still called.
    if (_musicSource->Clip() != clip) {
        _musicSource->SetClip(clip, parameters.Volume, true);
    }
    // While music is off, the clip is set but not started; switching music on later does not start
    // it from here.
    if (MusicEnabled.Value()) {
        _musicSource->Play();
    }
}

void MSound::PauseMusic() {
    if (_musicSource) {
        _musicSource->Pause();
    }
}

void MSound::ResumeMusic() {
    if (_musicSource) {
        _musicSource->Resume();
    }
}

// The member pointer picks the map to search, so sounds and music share one lookup and one error
// text.
template <class Kind>
const AudioClipParameters* MSound::EntryOf(std::map<Kind, AudioClipParameters> SoundsConfig::*entries,
                                           Kind type, std::string_view what) const {
    if (_settings.SoundsConfig) {
        // Must stay a reference: the returned pointer leads into this map, and a copy would be
        // gone on return. The entry lives as long as the settings keep it.
        const auto& map = (*_settings.SoundsConfig).*entries;
        if (auto entry = map.find(type); entry != map.end()) {
            return &entry->second;
        }
    }
    Log::Error(fmt::format("[SoundManager]: {} {} is missing", EnumName(type), what));
    return nullptr;
}

std::shared_ptr<const AudioClip> MSound::ClipOf(const AudioClipParameters& parameters) const {
    // Null covers an entry without a clip name as well as an absent library; the callers log it,
    // each with its own message.
    if (parameters.Clip.empty() || !_settings.Clips) {
        return nullptr;
    }
    return _settings.Clips->Find(parameters.Clip);
}

} // namespace wf
