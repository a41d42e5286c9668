// The game's sound through the browser's Web Audio: one AudioContext for the page, each clip made
// an AudioBuffer once, each source a gain (its mute) that its held clip and its one-shots play
// through.
//
// Browsers keep a page silent until the player touches it: the context starts suspended and the
// first touch, click or key of the page resumes it. Owns the page's audio objects (the JS side,
// by number); sources must not outlive it.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <map>
#include <memory>

namespace wf {

class WebAudio final : public AudioDevice {
public:
    // Null when the browser has no Web Audio.
    static std::unique_ptr<WebAudio> Open();
    ~WebAudio() override;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    std::unique_ptr<AudioSource> CreateSource() override;

    // The page's buffer of the clip, made on first use (0 for a clip with no samples).
    int BufferFor(const std::shared_ptr<const AudioClip>& clip);

private:
    WebAudio() = default;

    // The clip is kept with its buffer so the address the map is keyed by stays its own.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, int>> _buffers;
};

} // namespace wf
