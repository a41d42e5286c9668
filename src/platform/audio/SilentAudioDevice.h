// An audio device that makes no sound and keeps a list of what would have been heard: the device
// of headless runs, and what tests read to see which clip played at which loudness.
//
// Owns the list; its sources add to it while it lives.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

// One start of a clip: a one-shot, or a held clip started by Play.
struct AudioPlay {
    std::string Clip;
    float Volume = 0.0f; // as heard: 0 while the source was muted
    bool OneShot = true;
    bool Loop = false;
};

class SilentAudioDevice final : public AudioDevice {
public:
    std::unique_ptr<AudioSource> CreateSource() override;

    const std::vector<AudioPlay>& Plays() const { return *_plays; }
    void ClearPlays() { _plays->clear(); }

private:
    // Shared with the sources, so a source that outlives a test's device still has somewhere to write.
    std::shared_ptr<std::vector<AudioPlay>> _plays = std::make_shared<std::vector<AudioPlay>>();
};

} // namespace wf
