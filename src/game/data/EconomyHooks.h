// What the economy asks of the parts built on top of it: the screens, the car world and analytics.
//
// Those parts depend on MMeta (they show money, pay trips), so MMeta cannot name their types; each
// installs its entry in MMeta::Hooks when it initialises and empties it when it is disabled. An
// empty entry means the part is not there (yet): MMeta logs that and goes on as the design says
// for an absent part.
#pragma once

#include "platform/async/AsyncTask.h"
#include "platform/soa/SoaEntity.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>

namespace wf {

struct EconomyHooks {
    // The top panel's key flight from a map position (AnimateKeyAcquisition), or nothing when the
    // top panel cannot be resolved from the UI manager right now.
    std::function<std::optional<AsyncTask<>>(glm::vec2 from)> AnimateKeyAcquisition;
    // Shows the ready-to-reset popup with its show animation, without waiting for it.
    std::function<void()> ShowReadyToResetPopup;
    // Deletes one car entity from the car world.
    std::function<void(SoaEntity car)> DeleteCarEntity;
    // Reports the game reset, when the analytics manager is registered.
    std::function<void()> ReportGameReset;
};

} // namespace wf
