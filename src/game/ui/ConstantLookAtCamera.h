// Keeps a map object (a label, an icon) turned like the map camera: late in every frame its world
// rotation becomes the one that looks along the camera's forward direction. Works once a main
// camera exists; switching the object off stops it.
#pragma once

#include "framework/core/MBWithLog.h"

namespace wf {

class ConstantLookAtCamera : public MBWithLog {
protected:
    void OnLateUpdate() override;
};

} // namespace wf
