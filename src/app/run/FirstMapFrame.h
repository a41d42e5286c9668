// Every run: the log says how long the player waited for the map, from the program's start to the
// end of the first frame that shows it (the loader's frames show no map, nor do the main scene's
// first ones while the loader still covers it).
#pragma once

#include "app/run/RunDriver.h"

namespace wf {

class Engine;

class FirstMapFrame final : public RunDriver {
public:
    explicit FirstMapFrame(Engine& engine) : _engine(engine) {}

    void AfterFrame(long long frame) override;

    // The first frame that showed the map, or -1 while none has.
    long long ShownFrame() const { return _shownFrame; }

private:
    Engine& _engine;
    long long _shownFrame = -1;
};

} // namespace wf
