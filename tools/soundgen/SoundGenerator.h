// The game's sounds, synthesised from a few sine partials with envelopes: no sample is recorded
// or fetched. The same code always gives the same samples, so the committed WAV files under
// content/sounds can be checked against it.
#pragma once

#include "platform/audio/AudioClip.h"

#include <vector>

namespace wf::soundgen {

// The click keeps its bright partials; the music's notes all lie below 1.1 kHz, so half the rate
// loses nothing of it and halves the file.
constexpr int ClickSampleRate = 22050;
constexpr int MusicSampleRate = 11025;

// "ui_button_click": a soft 70 ms tap, two partials with a quick decay.
AudioClip ButtonClick();
// "music_default": a calm 8-second loop (four chords picked in eighths) that ends where it starts.
AudioClip DefaultMusic();
// Every clip the game ships, in file order.
std::vector<AudioClip> AllClips();

} // namespace wf::soundgen
