// The haptics as the map asks for them: one vibration of a kind the vibration records describe.
//
// Provided by the haptics service once it is built; without it every tap and snap is silent.
#pragma once

#include "game/config/ConfigEnums.h"

namespace wf {

class IVibration {
public:
    virtual ~IVibration() = default;
    // Plays the kind's vibration now (its preset, or its custom duration and strength).
    virtual void Play(VibrationsTypes kind) = 0;
};

} // namespace wf
