// One voice of the audio device: a held clip that plays (looping or not), pauses and resumes, and
// one-shot clips played over it. Muting silences everything the source plays, at once, and keeps
// it going: unmuted, music that was started is heard again where it has got to.
//
// The state (clip, volume, loop, mute, playing) lives here; a device only makes it heard, through
// the protected hooks. A source must not outlive the device that made it.
#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>

namespace wf {

class AudioSource {
public:
    virtual ~AudioSource() = default;

    // Plays the clip once at the volume (0..1), over whatever the source plays already.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume);

    // The held clip, its volume and whether it loops; a new clip stops the old one.
    void SetClip(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    float Volume() const { return _volume; }
    bool Loop() const { return _loop; }

    // Starts the held clip from its beginning (nothing without a clip).
    void Play();
    void Pause();
    void Resume();
    // True from Play until Pause or a new clip (the held clip was started and not paused since).
    bool IsPlaying() const { return _playing; }

    void SetMute(bool muted);
    bool Muted() const { return _muted; }

protected:
    // The loudness a device gives a clip asked at this volume: 0 while muted.
    float AudibleVolume(float volume) const { return _muted ? 0.0f : volume; }

    // The hooks get the volume asked for (0..1); the device applies AudibleVolume.

    // The clip is handed shared, so a device may keep what it made of it for as long as it lives.
    virtual void StartClip(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void StopClip() = 0;
    virtual void PauseClip() = 0;
    virtual void ResumeClip() = 0;
    virtual void StartOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) = 0;
    // The mute changed: apply AudibleVolume to what plays.
    virtual void MuteChanged() = 0;

private:
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playing = false;
    bool _paused = false;
    bool _muted = false;
};

} // namespace wf
