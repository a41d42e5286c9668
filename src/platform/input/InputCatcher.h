// The full-screen surface behind the map: an object with this behaviour is hit wherever nothing
// of the UI or the map is, so drags and taps on empty map reach it (the camera pans on them).
// While several are enabled, each is hit, the most recently enabled first.
#pragma once

#include "platform/input/Raycaster.h"

namespace wf {

class InputCatcher : public Raycaster {
public:
    void Raycast(const RaycastQuery& query, std::vector<RaycastResult>& out) override;

protected:
    void OnEnabled() override;

private:
    static double NextStamp();
    double _enabledStamp = 0.0;
};

} // namespace wf
