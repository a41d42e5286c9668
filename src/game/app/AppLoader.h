// The loader screen of the first scene: shows "加载" with animated dots, loads the main scene,
// waits until the application is initialised and the advertising service has started, then fades
// away and removes itself.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/async/AsyncTask.h"
#include "platform/async/FrameRoutine.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"

#include <string>

namespace wf {

class Text;
class CanvasGroup;

class AppLoader : public MBWithLog {
public:
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float DotSeconds = 0.3f;

    // Scene-set: the label and the screen's opacity group (both on the loader's own tree).
    Text* LoadingText = nullptr;
    CanvasGroup* Group = nullptr;

    // The loading text for step k of the animation: "加载 " and one, two or three dots.
    static std::string LoadingTextFor(int k);

    // Whether a loader screen is up and wholly opaque, so nothing of the map behind it is seen:
    // the main scene is built and starts under it, and the map shows once its fade begins.
    static bool Covers();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    AsyncTask<> Run();
    FrameRoutine LoadingTextAnimation();
    FrameRoutine Fade(float from);

    ObservableValue<bool> _adSdkInitFinished{false};
    SubscriptionBag _bag;
};

} // namespace wf
