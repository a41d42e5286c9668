// A window transition: a picture with a transparent hole in its middle grows until the hole
// closes, a solid cover takes over while the windows change and the caller's task runs, then the
// picture shrinks back. Scaled time throughout.
#pragma once

#include "framework/ui/UITransition.h"

namespace wf {

class RectTransform;
class SceneObject;

class UITImageWithEmptyCenter : public UITransition {
public:
    struct Settings {
        float NotFilledScale = 1.0f;
        float FilledScale = 10.0f;
        float OneWayDuration = 0.3f;
        float HiddenDuration = 0.2f;
        // The rectangle of the picture with the hole.
        RectTransform* ScaledRT = nullptr;
        // The solid cover shown while the screen is closed.
        SceneObject* FilledO = nullptr;
    };
    explicit UITImageWithEmptyCenter(Settings settings);

protected:
    void BeforeStart() override;
    AsyncTask<> Transition(UIWindow* currentWindow, UIWindow* nextWindow, TaskFactory taskToAwait) override;

private:
    void SetScale(float scale);

    float _notFilledScale;
    float _filledScale;
    float _oneWayDuration;
    float _hiddenDuration;
    RectTransform* _scaledRT;
    SceneObject* _filledO;
};

} // namespace wf
