/*
 * Logs clip starts instead of sounding them: the AudioSource base calls the two start hooks, which
 * append to the one list that a device's sources share.
 */
#include "platform/audio/SilentAudioDevice.h"

namespace wf {

namespace {

class SilentAudioSource final : public AudioSource {
public:
    explicit SilentAudioSource(std::shared_ptr<std::vector<AudioPlay>> plays) : _plays(std::move(plays)) {}

protected:
    void StartClip(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        _plays->push_back({clip->Name, AudibleVolume(volume), false, loop});
    }
    void StopClip() override {}
    void PauseClip() override {}
    void ResumeClip() override {}
    void StartOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override {
        _plays->push_back({clip->Name, AudibleVolume(volume), true, false});
    }
    // An entry keeps the loudness it had at its start, so a later mute leaves the list alone.
    void MuteChanged() override {}

private:
    std::shared_ptr<std::vector<AudioPlay>> _plays;
};

} // namespace

std::unique_ptr<AudioSource> SilentAudioDevice::CreateSource() {
    return std::make_unique<SilentAudioSource>(_plays);
}

} // namespace wf
