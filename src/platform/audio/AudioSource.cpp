/*
 * Turns play, pause, resume and mute calls into device hooks, calling them only when the state
 * allows. Playing and paused are never both true, so a repeated Pause or Resume does nothing.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace wf {

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) {
    if (clip) {
        StartOneShot(clip, std::clamp(volume, 0.0f, 1.0f));
    }
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // A paused clip is still started on the device, so it is stopped too before being replaced.
    if (_playing || _paused) {
        StopClip();
    }
    _playing = false;
    _paused = false;
    _clip = std::move(clip);
    _volume = std::clamp(volume, 0.0f, 1.0f);
    _loop = loop;
}

void AudioSource::Play() {
    if (!_clip) {
        return;
    }
    // Play on a paused clip restarts it; only Resume continues it.
    if (_playing || _paused) {
        StopClip();
    }
    StartClip(_clip, _volume, _loop);
    _playing = true;
    _paused = false;
}

void AudioSource::Pause() {
    if (_playing) {
        PauseClip();
        _playing = false;
        _paused = true;
    }
}

void AudioSource::Resume() {
    if (_paused) {
        ResumeClip();
        _playing = true;
        _paused = false;
    }
}

void AudioSource::SetMute(bool muted) {
    if (_muted != muted) {
        _muted = muted;
        MuteChanged();
    }
}

} // namespace wf
