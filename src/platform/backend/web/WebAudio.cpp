/*
 * Plays clips with Web Audio nodes that live in JavaScript and are known to C++ by array index.
 * AudioOpen comes first, as it creates the shared object the other page functions use. A source
 * gets a clip's buffer number from BufferFor and starts a node that feeds the source's own gain.
 * Such a node cannot be paused or started twice, so a pause stops it and keeps the offset, and a
 * resume starts a new node from there.
 */
#include "platform/backend/web/WebAudio.h"

#include "platform/audio/AudioSource.h"

#include <emscripten.h>

namespace wf {

namespace {

// The page's side: Module.wayfareAudio holds the context, the buffers and the sources by number.
// A source is { out: its gain (mute), held: the held clip's node and gain, when it was started
// and how far it had got when paused }.
// clang-format off
EM_JS(int, AudioOpen, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        return 0;
    }
    const audio = { context: new Context(), buffers: [null], sources: [null] };
    Module.wayfareAudio = audio;
    const wake = () => {
        if (audio.context.state !== 'running') {
            // The listeners stay registered, so a context suspended again later is resumed by the
            // next input.
            audio.context.resume();
        }
    };
    for (const kind of ['touchstart', 'touchend', 'mousedown', 'keydown']) {
        // Capturing on the window lets this run before the canvas handlers, even if one of them
        // stops the event.
        window.addEventListener(kind, wake, { capture: true, passive: true });
    }
    return 1;
});

EM_JS(void, AudioClose, (), {
    const audio = Module.wayfareAudio;
    if (audio) {
        audio.context.close();
        Module.wayfareAudio = null;
    }
});

// Returns the new buffer's index. Slot 0 was filled with null at opening, so a real buffer is
// never 0 and 0 can mean none.
EM_JS(int, AudioMakeBuffer, (const short* samples, int frames, int channels, int rate), {
    const audio = Module.wayfareAudio;
    const buffer = audio.context.createBuffer(channels, frames, rate);
    const first = samples >> 1;
    for (let c = 0; c < channels; ++c) {
        const data = buffer.getChannelData(c);
        for (let i = 0; i < frames; ++i) {
            // Samples are interleaved 16-bit values, and first is the byte address halved to index
            // HEAP16. In stereo, frame 3 of channel 1 is at first + 7. Dividing maps -32768 to -1
            // and 16384 to 0.5.
            data[i] = HEAP16[first + i * channels + c] / 32768;
        }
    }
    audio.buffers.push(buffer);
    return audio.buffers.length - 1;
});

EM_JS(int, AudioMakeSource, (), {
    const audio = Module.wayfareAudio;
    const out = audio.context.createGain();
    out.connect(audio.context.destination);
    audio.sources.push({ out: out, held: null });
    return audio.sources.length - 1;
});

EM_JS(void, AudioDropSource, (int id), {
    const source = Module.wayfareAudio.sources[id];
    if (source.held && source.held.node) {
        // This stops the held clip only; one-shots still playing are cut off by disconnecting the
        // gain below. The slot is then set to null, not removed, so other sources keep their ids.
        source.held.node.stop();
    }
    source.out.disconnect();
    Module.wayfareAudio.sources[id] = null;
});

// Changes only the source's shared gain: clips keep their own volumes and go on running silently
// while muted.
EM_JS(void, AudioSetMute, (int id, int muted), {
    Module.wayfareAudio.sources[id].out.gain.value = muted ? 0 : 1;
});

// Each shot has its own node and gain, so shots overlap freely. The gain is disconnected when the
// shot ends, so finished ones do not pile up on the source.
EM_JS(void, AudioOneShot, (int id, int bufferId, float volume), {
    const audio = Module.wayfareAudio;
    const node = audio.context.createBufferSource();
    node.buffer = audio.buffers[bufferId];
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    node.connect(gain);
    gain.connect(audio.sources[id].out);
    node.onended = () => gain.disconnect();
    node.start();
});

// Starts the held clip from offset seconds into it (a resume) or from its beginning.
EM_JS(void, AudioStartHeld, (int id, int bufferId, float volume, int loop, double offset), {
    const audio = Module.wayfareAudio;
    const source = audio.sources[id];
    if (source.held && source.held.node) {
        // A source holds one clip at a time, so the earlier node must stop or both would be heard.
        source.held.node.stop();
    }
    const node = audio.context.createBufferSource();
    node.buffer = audio.buffers[bufferId];
    node.loop = loop !== 0;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    node.connect(gain);
    gain.connect(source.out);
    node.start(0, offset);
    source.held = { node: node, bufferId: bufferId, loop: loop !== 0,
                    startedAt: audio.context.currentTime - offset };
});

EM_JS(void, AudioStopHeld, (int id), {
    const source = Module.wayfareAudio.sources[id];
    if (source.held && source.held.node) {
        source.held.node.stop();
    }
    source.held = null;
});

// Stops the held clip where it has got to; returns how far into it that is, -1 when nothing played.
EM_JS(double, AudioPauseHeld, (int id), {
    const audio = Module.wayfareAudio;
    const held = audio.sources[id].held;
    if (!held || !held.node) {
        // Covers a source that never started, was stopped or is already paused; ResumeClip takes
        // the negative value as nothing to resume.
        return -1;
    }
    const duration = audio.buffers[held.bufferId].duration;
    const played = audio.context.currentTime - held.startedAt;
    held.node.stop();
    held.node = null;
    return held.loop ? played % duration : Math.min(played, duration);
});
// clang-format on

class WebAudioSource final : public AudioSource {
public:
    WebAudioSource(WebAudio& device, int id) : _device(device), _id(id) {}
    ~WebAudioSource() override { AudioDropSource(_id); }
    WebAudioSource(const WebAudioSource&) = delete;
    WebAudioSource& operator=(const WebAudioSource&) = delete;

protected:
    void StartClip(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        if (const int buffer = _device.BufferFor(clip)) {
            AudioStartHeld(_id, buffer, volume, loop ? 1 : 0, 0.0);
        }
    }
    void StopClip() override {
        AudioStopHeld(_id);
        // Forgets the pause, so a later resume cannot bring back a stopped clip.
        _pausedAt = -1.0;
    }
    // The position is the context's clock minus startedAt, which was set back by the starting
    // offset. A 4 s clip begun at 10 s and paused at 16 s has run 6 s: a loop is 2 s in, a single
    // play is at its end, 4 s.
    void PauseClip() override { _pausedAt = AudioPauseHeld(_id); }
    void ResumeClip() override {
        // The base class still holds the clip, volume and loop flag; the buffer normally comes
        // from the cache.
        const int buffer = _device.BufferFor(Clip());
        if (buffer && _pausedAt >= 0.0) {
            AudioStartHeld(_id, buffer, Volume(), Loop() ? 1 : 0, _pausedAt);
        }
        // Cleared after use, so a second resume without a pause does not restart the clip.
        _pausedAt = -1.0;
    }
    void StartOneShot(const std::shared_ptr<const AudioClip>& clip, float volume) override {
        if (const int buffer = _device.BufferFor(clip)) {
            AudioOneShot(_id, buffer, volume);
        }
    }
    void MuteChanged() override { AudioSetMute(_id, Muted() ? 1 : 0); }

private:
    WebAudio& _device;
    int _id;
    double _pausedAt = -1.0; // seconds into the held clip where a pause stopped it
};

} // namespace

std::unique_ptr<WebAudio> WebAudio::Open() {
    // The object is made only once the page side exists, since its destructor and sources depend
    // on it.
    if (!AudioOpen()) {
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio());
}

WebAudio::~WebAudio() {
    AudioClose();
}

std::unique_ptr<AudioSource> WebAudio::CreateSource() {
    return std::make_unique<WebAudioSource>(*this, AudioMakeSource());
}

int WebAudio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // Rejected before reaching the page: Web Audio throws on an empty buffer, and zero channels
    // would divide by zero below.
    if (!clip || clip->Samples.empty() || clip->Channels <= 0 || clip->SampleRate <= 0) {
        return 0;
    }
    auto found = _buffers.find(clip.get());
    if (found == _buffers.end()) {
        // A frame is one sample per channel, so 88200 stereo samples make 44100 frames.
        const int frames = int(clip->Samples.size()) / clip->Channels;
        const int buffer = AudioMakeBuffer(clip->Samples.data(), frames, clip->Channels, clip->SampleRate);
        found = _buffers.emplace(clip.get(), std::make_pair(clip, buffer)).first;
    }
    return found->second.second;
}

} // namespace wf
