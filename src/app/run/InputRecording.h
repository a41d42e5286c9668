// --record: writes the run's pointer input as a script, each event stamped with the frame it came in.
#pragma once

#include "app/run/RunDriver.h"
#include "platform/loop/InputScript.h"

#include <string>

namespace wf {

class InputRecording final : public RunDriver {
public:
    InputRecording(Engine& engine, const std::string& path) : _recorder(engine, path) {}
    // False (and logged) when the file cannot be written.
    bool Ok() const { return _recorder.Ok(); }

    bool BeforeFrame(long long frame) override {
        _recorder.SetFrame(frame);
        return true;
    }

private:
    ScriptRecorder _recorder;
};

} // namespace wf
