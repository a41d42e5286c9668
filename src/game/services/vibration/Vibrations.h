// Vibrations: asks for a vibration by kind from anywhere, without holding the manager.
#pragma once

#include "game/config/ConfigEnums.h"

namespace wf {

class Vibrations {
public:
    // MVibrations' PlayVibration when it is registered; before that the error "[MVibration]:
    // Action failed. Vibration Manager is not initialized yet." and nothing else.
    static void PlayVibration(VibrationsTypes type);
};

} // namespace wf
