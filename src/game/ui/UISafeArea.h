// Fits its UI rectangle into the device's safe area (the part no notch or rounded corner
// covers) by setting its anchors; the rectangle's offsets are expected to be zero.
//
// Applied when created and again, once the managers have registered, each time it is enabled.
// Without a RectTransform it reports the error and destroys its object.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/async/AsyncTask.h"

#include <glm/vec4.hpp>

namespace wf {

class RectTransform;

class UISafeArea : public MBWithLog {
public:
    // Anchors the rectangle to r (pixels: x, y from the bottom-left, width, height).
    void ApplySafeArea(const glm::vec4& r);
    const glm::vec4& AppliedSafeArea() const { return _safeAreaRect; }

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    AsyncTask<> ApplyWhenManagersReady();

    RectTransform* _panel = nullptr;
    glm::vec4 _safeAreaRect{0.0f};
};

} // namespace wf
