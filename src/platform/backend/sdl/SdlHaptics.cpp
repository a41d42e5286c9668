/*
 * Finds something on the machine that can rumble and plays presets and plain vibrations on it.
 * Open tries the haptic devices first and turns to game controllers only when none of them will
 * do, so at most one of the two handles is set. Presets and vibrations both end in Rumble, which
 * drives whichever handle is held.
 */
#include "platform/backend/sdl/SdlHaptics.h"

#include <SDL.h>
#include <algorithm>
#include <fmt/format.h>

namespace wf {

namespace {

constexpr Uint32 Subsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

} // namespace

std::unique_ptr<SdlHaptics> SdlHaptics::Open(std::string& description) {
    if (SDL_InitSubSystem(Subsystems) != 0) {
        description = fmt::format("no haptic subsystem ({})", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlHaptics> haptics(new SdlHaptics());
    for (int i = 0; i < SDL_NumHaptics() && !haptics->_haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        // SDL needs rumble initialised before SDL_HapticRumblePlay, so a device that fails here is
        // closed and the search goes on.
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptics->_haptic = h;
            description = fmt::format("haptic device \"{}\"", SDL_HapticName(i));
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks() && !haptics->_haptic && !haptics->_controller; ++i) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
            haptics->_controller = c;
            description = fmt::format("game controller \"{}\"", SDL_GameControllerName(c));
        } else if (c) {
            SDL_GameControllerClose(c);
        }
    }
    if (!haptics->_haptic && !haptics->_controller) {
        description = "no haptic device or controller that can rumble";
        return nullptr; // the destructor gives the subsystems back
    }
    return haptics;
}

SdlHaptics::~SdlHaptics() {
    if (_haptic) {
        SDL_HapticClose(_haptic);
    }
    if (_controller) {
        SDL_GameControllerClose(_controller);
    }
    SDL_QuitSubSystem(Subsystems);
}

void SdlHaptics::PlayPreset(HapticPreset preset) {
    const PresetRumble rumble = PresetAsRumble(preset);
    Rumble(rumble.Strength, rumble.Milliseconds);
}

void SdlHaptics::Vibrate(int milliseconds, int amplitude) {
    // Amplitude 0..255 becomes strength 0..1: 51 gives 0.2, and 300 is clamped to 1. Zero or less
    // gives 0, which Rumble ignores.
    Rumble(float(std::clamp(amplitude, 0, 255)) / 255.0f, milliseconds);
}

void SdlHaptics::Rumble(float strength, int milliseconds) {
    if (milliseconds <= 0 || strength <= 0.0f) {
        return;
    }
    if (_haptic) {
        SDL_HapticRumblePlay(_haptic, strength, Uint32(milliseconds));
    } else if (_controller) {
        // Strength must not exceed 1, which gives 65535, the most a Uint16 holds; 0.5 gives 32767.
        const auto level = Uint16(strength * 65535.0f);
        SDL_GameControllerRumble(_controller, level, level, Uint32(milliseconds));
    }
}

} // namespace wf
