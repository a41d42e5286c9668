// A haptics double for the map systems' tests: counts the vibrations played, by kind. Provide it
// with Managers::Provide<IVibration> after the engine the test runs has started.
#pragma once

#include "game/ports/IVibration.h"

#include <map>

namespace wf::test {

class FakeVibration : public IVibration {
public:
    std::map<VibrationsTypes, int> Played;

    void Play(VibrationsTypes kind) override { ++Played[kind]; }
    int Count(VibrationsTypes kind) const {
        auto it = Played.find(kind);
        return it == Played.end() ? 0 : it->second;
    }
};

} // namespace wf::test
