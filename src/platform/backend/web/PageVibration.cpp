#include "platform/backend/web/PageVibration.h"

#include <emscripten.h>

namespace wf {

namespace {

// Browsers refuse it before the player's first touch of the page; that is no fault.
// clang-format off
EM_JS(void, NavigatorVibrate, (int milliseconds), {
    navigator.vibrate(milliseconds);
});

EM_JS(int, NavigatorCanVibrate, (), {
    return typeof navigator.vibrate === 'function' ? 1 : 0;
});
// clang-format on

void VibrateFor(int milliseconds) {
    if (milliseconds > 0) {
        NavigatorVibrate(milliseconds);
    }
}

} // namespace

bool PageVibration::Available() {
    return NavigatorCanVibrate() != 0;
}

void PageVibration::PlayPreset(HapticPreset preset) {
    VibrateFor(PresetAsRumble(preset).Milliseconds);
}

void PageVibration::Vibrate(int milliseconds, int amplitude) {
    if (amplitude > 0) {
        VibrateFor(milliseconds);
    }
}

} // namespace wf
