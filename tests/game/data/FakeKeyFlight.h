// The top panel's key flight for the economy's and the map systems' tests: takes the given number of
// frames, and notes where each flight started. Provide it with Managers::Provide<IKeyFlight> after
// the engine the test runs has started.
#pragma once

#include "game/data/IKeyFlight.h"
#include "platform/async/Awaiters.h"

#include <vector>

namespace wf::test {

class FakeKeyFlight : public IKeyFlight {
public:
    int FlightFrames = 10;
    std::vector<glm::vec2> From;
    AsyncTask<> AnimateKeyAcquisition(glm::vec2 from) override {
        From.push_back(from);
        for (int i = 0; i < FlightFrames; ++i) {
            co_await NextFrame();
        }
    }
};

} // namespace wf::test
