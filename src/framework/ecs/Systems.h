// The static facade the start sequence uses to wait for the systems.
#pragma once

#include "platform/async/AsyncTask.h"

namespace wf {

class Systems {
public:
    // Completes when every catalogued system has initialised (at once when the world is gone).
    static AsyncTask<> AllSystemsInitialization();
};

} // namespace wf
