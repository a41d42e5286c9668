/*
 * Runs two groups of alpha blends on one timeline, with the window signals tied to them.
 * CloseCurrentWindow fires when the last fade-out ends, while OpenNextWindow fires after the start
 * delay and the caller's task. The play completes only when both groups have reported their end.
 */
#include "game/ui/UITCrossFade.h"

#include "framework/core/CorCol.h"
#include "framework/ui/UIPanel.h"
#include "framework/ui/UIWindow.h"
#include "platform/async/Awaiters.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <memory>

namespace wf {

namespace {

// Skips a null window and anything without a canvas group, but panel pointers themselves must not
// be null. The window goes last when closing and first when opening.
std::vector<CanvasGroup*> GroupsOf(UIEntity* window, const std::vector<UIPanel*>& panels, bool windowFirst) {
    std::vector<CanvasGroup*> out;
    if (windowFirst && window && window->CG()) {
        out.push_back(window->CG());
    }
    for (UIPanel* p : panels) {
        if (p->CG()) {
            out.push_back(p->CG());
        }
    }
    if (!windowFirst && window && window->CG()) {
        out.push_back(window->CG());
    }
    return out;
}

} // namespace

UITCrossFade::UITCrossFade(Settings settings)
    : _closingWindowFadeEnd(settings.ClosingWindowFadeEnd),
      _openingWindowFadeStart(settings.OpeningWindowFadeStart), _duration(settings.Duration) {}

AsyncTask<> UITCrossFade::Transition(UIWindow* currentWindow, UIWindow* nextWindow, TaskFactory taskToAwait) {
    // With Duration 2, fade end 0.5 and fade start 0.25, the old side fades for 1 second and the
    // new side starts at 0.5 and takes 1.5.
    const float fadeTime = _closingWindowFadeEnd * _duration;
    const float unfadeTime = _duration - _duration * _openingWindowFadeStart;
    const float unfadeStart = _duration - unfadeTime;
    // The panel sets of this change, taken before either window moves.
    std::vector<UIPanel*> closing = GetClosingPanels();
    std::vector<CanvasGroup*> fadeGroup = GroupsOf(currentWindow, closing, false);
    std::vector<CanvasGroup*> unfadeGroup = GroupsOf(nextWindow, GetOpeningPanels(), true);
    _fades.Clear();

    auto fadeFinished = std::make_shared<bool>(false);
    auto unfadeFinished = std::make_shared<bool>(false);
    // Runs `done` once every blend of the group has ended (at once for an empty group).
    auto blendAll = [this](const std::vector<CanvasGroup*>& groups, float from, float to, float time,
                           const std::function<void()>& done) {
        // Shared because the routines finish after this call has returned. Three groups count 3,
        // 2, 1, 0 and the last one calls done; an empty group has no routine to count down, hence
        // the early exit.
        auto left = std::make_shared<size_t>(groups.size());
        if (groups.empty()) {
            done();
            return;
        }
        for (CanvasGroup* g : groups) {
            StartRoutine(
                CorCol::LerpValue01(
                    time, TimeScaleType::NORMAL,
                    [g, from, to](float t) { g->Alpha = from + (to - from) * std::clamp(t, 0.0f, 1.0f); },
                    [left, done] {
                        if (--*left == 0) {
                            done();
                        }
                    }))
                .AddTo(_fades);
        }
    };

    auto closeSignal = CloseCurrentWindow.Executor();
    blendAll(fadeGroup, 1.0f, 0.0f, fadeTime, [closeSignal, fadeFinished] {
        closeSignal();
        *fadeFinished = true;
    });
    co_await Delay(unfadeStart);
    // Starts after the delay, so its running time pushes the opening back: with the defaults, a
    // half-second task makes the play last about 1.5 seconds.
    AsyncTask<> waited = taskToAwait();
    co_await waited;

    OpenNextWindow.Execute();
    blendAll(unfadeGroup, 0.0f, 1.0f, unfadeTime, [unfadeFinished] { *unfadeFinished = true; });
    co_await Delay(_duration - unfadeStart);

    // Hidden by now; they must look normal when shown again.
    if (currentWindow && currentWindow->CG()) {
        currentWindow->CG()->Alpha = 1.0f;
    }
    for (UIPanel* p : closing) {
        if (p->CG()) {
            p->CG()->Alpha = 1.0f;
        }
    }
    std::function<bool()> faded = [fadeFinished] { return *fadeFinished; };
    // The delays and the blends are timed separately, so the flags, not the clock, decide when the
    // play is over.
    co_await WaitUntil(faded);
    std::function<bool()> unfaded = [unfadeFinished] { return *unfadeFinished; };
    co_await WaitUntil(unfaded);
}

} // namespace wf
