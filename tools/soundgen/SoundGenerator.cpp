#include "soundgen/SoundGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace wf::soundgen {

namespace {

constexpr double Pi = 3.14159265358979323846;

std::int16_t ToSample(double v) {
    return std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// A MIDI note number's frequency.
double NoteHz(int note) {
    return 440.0 * std::pow(2.0, double(note - 69) / 12.0);
}

// One plucked note into the buffer: a 4 ms attack, then an exponential decay, with a soft octave.
void AddPluck(std::vector<double>& out, int rate, size_t start, size_t length, double hz, double gain,
              double decay) {
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double attack = std::min(1.0, t / 0.004);
        const double release = std::min(1.0, double(length - i) / (0.01 * rate)); // no click at the end
        const double env = attack * std::exp(-t / decay) * release;
        const double wave = std::sin(2.0 * Pi * hz * t) + 0.25 * std::sin(4.0 * Pi * hz * t);
        out[start + i] += gain * env * wave;
    }
}

AudioClip Clip(const char* name, int rate, const std::vector<double>& mix) {
    AudioClip clip;
    clip.Name = name;
    clip.SampleRate = rate;
    clip.Channels = 1;
    clip.Samples.reserve(mix.size());
    for (double v : mix) {
        clip.Samples.push_back(ToSample(v));
    }
    return clip;
}

} // namespace

AudioClip ButtonClick() {
    std::vector<double> mix(size_t(0.07 * ClickSampleRate), 0.0);
    AddPluck(mix, ClickSampleRate, 0, mix.size(), 1320.0, 0.45, 0.012);
    AddPluck(mix, ClickSampleRate, 0, mix.size(), 2640.0, 0.15, 0.006);
    return Clip("ui_button_click", ClickSampleRate, mix);
}

AudioClip DefaultMusic() {
    // C, A minor, F, G: two seconds each, picked up and down in eighths at 120 beats a minute.
    constexpr std::array<std::array<int, 4>, 4> chords{
        {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}}};
    constexpr std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 2, 1};
    const size_t eighth = size_t(0.25 * MusicSampleRate);
    std::vector<double> mix(eighth * pattern.size() * chords.size(), 0.0);
    for (size_t c = 0; c < chords.size(); ++c) {
        const size_t bar = c * eighth * pattern.size();
        // The root held under the bar, an octave down.
        AddPluck(mix, MusicSampleRate, bar, eighth * pattern.size(), NoteHz(chords[c][0] - 12), 0.18, 1.2);
        for (size_t p = 0; p < pattern.size(); ++p) {
            AddPluck(mix, MusicSampleRate, bar + p * eighth, eighth, NoteHz(chords[c][size_t(pattern[p])]),
                     0.14, 0.18);
        }
    }
    return Clip("music_default", MusicSampleRate, mix);
}

std::vector<AudioClip> AllClips() {
    return {ButtonClick(), DefaultMusic()};
}

} // namespace wf::soundgen
