/*
 * Holds a screen over the main scene until the application and the ads service both report ready,
 * then fades it and destroys its object. Enabling it starts a frame routine for the dots and a
 * task that steps through load, waits and fade. A static pointer to the loader that is up lets
 * other code ask whether the map is still covered.
 */
#include "game/app/AppLoader.h"

#include "framework/core/CorCol.h"
#include "game/app/AppCore.h"
#include "platform/async/Awaiters.h"
#include "platform/loop/Engine.h"
#include "platform/loop/RunState.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace wf {

namespace {
// The loader that is up, if any (one at a time: the first scene's).
const AppLoader*& Shown() {
    static const AppLoader* shown = nullptr;
    static const RunState::Reset reset{[] { shown = nullptr; }};
    return shown;
}
} // namespace

bool AppLoader::Covers() {
    const AppLoader* loader = Shown();
    // A loader without a group counts as opaque; with one, the cover ends at the first fade step
    // that takes Alpha below 1.
    return loader && (!loader->Group || loader->Group->Alpha >= 1.0f);
}

void AppLoader::OnDisabled() {
    // A loader that is no longer the registered one must not clear a newer loader's entry.
    if (Shown() == this) {
        Shown() = nullptr;
    }
}

std::string AppLoader::LoadingTextFor(int k) {
    static const char* dots[] = {".", "..", "..."};
    return std::string("加载 ") + dots[k % 3];
}

void AppLoader::OnEnabled() {
    Shown() = this;
    _bag.Clear();
    _adSdkInitFinished.SetValue(false);
    AdsSdk::OnSdkInitialized()
        .Subscribe([this](const SdkConfiguration&) { _adSdkInitFinished.SetValue(true); })
        .AddTo(_bag);
    // The notification comes once per run: if it came before us, it will not come again.
    if (AdsSdk::IsInitialized()) {
        _adSdkInitFinished.SetValue(true);
    }
    StartRoutine(LoadingTextAnimation()).AddTo(_bag);
    Run().Forget();
}

FrameRoutine AppLoader::LoadingTextAnimation() {
    for (int k = 0;; ++k) {
        co_yield RoutineWait::Seconds(DotSeconds);
        if (LoadingText) {
            LoadingText->SetText(LoadingTextFor(k));
        }
    }
}

FrameRoutine AppLoader::Fade(float from) {
    // A plain 0..1 interpolation, unclamped at its end like every one of the game's.
    return CorCol::LerpValue01(FadeSeconds, [this, from](float t) {
        if (Group) {
            // From 1, t = 0.25 gives 0.75; a last t of 1.04 would give -0.04 without the floor at
            // 0.
            Group->Alpha = std::max(0.0f, from * (1.0f - t));
        }
    });
}

AsyncTask<> AppLoader::Run() {
    co_await NextFrame();
    Log("Loading the main scene");
    co_await Engine::Current().Scenes().LoadSceneAsync("MainScene");
    co_await NextFrame();
    auto initialized = [] { return AppCore::AppInitialized().Value(); };
    co_await WaitUntil(initialized);
    auto sdkReady = [this] { return _adSdkInitFinished.Value(); };
    co_await WaitUntil(sdkReady);
    Log("Application initialised; fading the loader out");
    StartRoutine(Fade(Group ? Group->Alpha : 1.0f)).AddTo(_bag);
    // The fade is not awaited; this wait of the same length holds the destruction back meanwhile.
    co_await Delay(FadeSeconds);
    SceneObject::Destroy(Object());
}

} // namespace wf
