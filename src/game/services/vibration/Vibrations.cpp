/*
 * Looks the manager up anew on each call and passes the kind on; a request made too early is
 * logged and dropped.
 */
#include "game/services/vibration/Vibrations.h"

#include "game/services/vibration/MVibrations.h"
#include "platform/core/Log.h"

namespace wf {

void Vibrations::PlayVibration(VibrationsTypes type) {
    MVibrations* manager = MVibrations::Resolve();
    if (!manager) {
        Log::Error("[MVibration]: Action failed. Vibration Manager is not initialized yet.");
        return;
    }
    manager->PlayVibration(type);
}

} // namespace wf
