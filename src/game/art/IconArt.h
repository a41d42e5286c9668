// The game's icons and marks: the city's white circle and selection ring, the unlock badges (lock,
// key, coin, star), the income label, the tutorial's pointing hand, the settings glyphs and the
// map popups' bubble and money status marks.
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
// The floating label of a trip's income: a green "+$" tag, wider than high (96 x 64).
void PaintIncomeLabel(SdfCanvas& c);
// The income label with its amount: a dark green pill with a coin at the left (160 x 64, so
// IncomePillHeight design units high); the amount is text laid on its right part.
inline constexpr float IncomePillHeight = 40.0f;
void PaintIncomePill(SdfCanvas& c);
void PaintStar(SdfCanvas& c);
// The rating's unlit star: the star's shape in light greys, no gold.
void PaintStarUnlit(SdfCanvas& c);
// Index finger up; the sprite's pivot is meant to be the fingertip.
void PaintFinger(SdfCanvas& c);
void PaintGear(SdfCanvas& c);
void PaintSoundOn(SdfCanvas& c);
void PaintSoundOff(SdfCanvas& c);
void PaintVibration(SdfCanvas& c);
// The popups' bubble: a light rounded panel meant to be nine-sliced, and the tail under it.
void PaintPopupPanel(SdfCanvas& c);
void PaintPopupTail(SdfCanvas& c);
// Money covers the price: a green disc with a white tick.
void PaintStatusEnough(SdfCanvas& c);
// Money is short: a white disc with a bar cut out, tinted by the popup.
void PaintStatusShort(SdfCanvas& c);
// The stat upgrades: car speed (a lightning bolt), trip income (a stack of coins), experience gain
// (a rising arrow). Coloured and outlined, so they read on a green or a grey button alike.
void PaintUpgradeSpeed(SdfCanvas& c);
void PaintUpgradeIncome(SdfCanvas& c);
void PaintUpgradeExp(SdfCanvas& c);
// The level progress bar: a white pill as wide as the sprite (256 x 40), tinted by the panel.
void PaintProgressBar(SdfCanvas& c);

} // namespace wf::art
