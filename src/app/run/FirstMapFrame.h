// Every run: the log says how long the player waited for the map, from the program's start to the
// end of the first frame drawn with the main scene (the loader's frames show no map).
#pragma once

#include "app/run/RunDriver.h"

namespace wf {

class Engine;

class FirstMapFrame final : public RunDriver {
public:
    explicit FirstMapFrame(Engine& engine) : _engine(engine) {}

    void AfterFrame(long long frame) override;

private:
    Engine& _engine;
    bool _shown = false;
};

} // namespace wf
