// The top panel's key flight: the keys an area awards fly from the map to the panel's key counter.
//
// Provided by the top panel while it is shown; without it the keys are added at once.
#pragma once

#include "platform/async/AsyncTask.h"

#include <glm/vec2.hpp>

namespace wf {

class IKeyFlight {
public:
    virtual ~IKeyFlight() = default;
    // Flies the keys from a map position; completes when they land (or with an error when the
    // flight is cut short, the panel going away).
    virtual AsyncTask<> AnimateKeyAcquisition(glm::vec2 from) = 0;
};

} // namespace wf
