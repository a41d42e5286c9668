// The game's icons and marks: the city's white circle and selection ring, the unlock badges (lock,
// key, coin, star), the tutorial's pointing hand and the settings glyphs.
//
// Glyphs that a button tints (circle, ring, gear, sound, vibration) are painted pure white.
#pragma once

#include "platform/art/SdfCanvas.h"

namespace wf::art {

void PaintWhiteCircle(SdfCanvas& c);
void PaintSelectionRing(SdfCanvas& c);
void PaintLock(SdfCanvas& c);
void PaintKey(SdfCanvas& c);
void PaintCoin(SdfCanvas& c);
void PaintStar(SdfCanvas& c);
// Index finger up; the sprite's pivot is meant to be the fingertip.
void PaintFinger(SdfCanvas& c);
void PaintGear(SdfCanvas& c);
void PaintSoundOn(SdfCanvas& c);
void PaintSoundOff(SdfCanvas& c);
void PaintVibration(SdfCanvas& c);

} // namespace wf::art
