/*
 * Runs the life of one UI entity: it finds its canvas parts and buttons, prepares its animations,
 * and shows or hides itself. Show and Hide only pass the request to the manager, while the
 * internal variants run the pipelines that switch the canvas and play the animation lists. Both
 * pipelines share one cancellation source, so starting an animated run cancels the one before it,
 * whichever direction that had. A superseded pipeline stops early without its end callback and
 * leaves the canvas to its successor.
 */
#include "framework/ui/UIEntity.h"

#include "framework/core/Manager.h"
#include "framework/ui/UIManager.h"
#include "platform/async/Awaiters.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"

namespace wf {

UIEntity::UIEntity() : _animationsCTS(std::make_unique<CancellationTokenSource>()) {}
UIEntity::~UIEntity() = default;

void UIEntity::OnCreated() {
    SceneObject& self = Object();
    _canvas = self.GetBehaviour<Canvas>();
    _raycaster = self.GetBehaviour<GraphicRaycaster>();
    _canvasGroup = self.GetBehaviour<CanvasGroup>();
    _animationsCTS = std::make_unique<CancellationTokenSource>();
    // Runs on unawaited; CreationPreparation later waits for _creationFinished before it goes on.
    CreationFlow().Forget();
}

AsyncTask<> UIEntity::CreationFlow() {
    _uiManager = co_await Managers::ResolveAsync<UIManager>();
    // Buttons hidden in inactive sub-objects belong to the entity too: they show up later.
    _buttons = Object().GetBehavioursInChildren<Button>(true);
    if (_uiManager) {
        // The handlers capture a copy of the executor, not the entity or the manager.
        auto clicked = _uiManager->UiButtonClicked.Executor();
        for (Button* button : _buttons) {
            button->OnClick.Subscribe([clicked] { clicked(); }).AddTo(_buttonClicks);
        }
    }
    // Set even when no manager was resolved, otherwise CreationPreparation would wait forever.
    _creationFinished = true;
}

// _buttonClicks is left alone on purpose of order: its subscriptions are made once, in
// CreationFlow, and would not come back when the entity is enabled again.
void UIEntity::OnDisabled() {
    _showtimeDisposables.Clear();
    _buttonsBindingsDisposables.Clear();
    _showAnimationDisposables.Clear();
    _hideAnimationDisposables.Clear();
}

// An entity without a canvas is never visible, so each of its shows starts by resetting the
// animations.
bool UIEntity::IsVisible() const {
    return _canvas && _canvas->Enabled();
}

void UIEntity::SetVisible(bool visible) {
    if (_canvas) {
        _canvas->SetEnabled(visible);
    }
    if (_raycaster) {
        _raycaster->SetEnabled(visible);
    }
}

// The public entry points run under the entity's own lifetime token, whoever calls them: a frame
// of this entity must never resume after the entity is gone.
AsyncTask<> UIEntity::Show(bool withAnimation) {
    // This is a plain function, not a coroutine: the scope covers the call that creates the flow
    // and ends on return, so it does not leak into the caller's later work.
    AmbientToken::Scope owned(LifetimeToken());
    return ShowFlow(withAnimation);
}
AsyncTask<> UIEntity::Hide(bool withAnimation) {
    AmbientToken::Scope owned(LifetimeToken());
    return HideFlow(withAnimation);
}
AsyncTask<> UIEntity::ShowInternal(bool withAnimation) {
    AmbientToken::Scope owned(LifetimeToken());
    return ShowPipeline(withAnimation);
}
AsyncTask<> UIEntity::HideInternal(bool withAnimation) {
    AmbientToken::Scope owned(LifetimeToken());
    return HidePipeline(withAnimation);
}
AsyncTask<> UIEntity::OnCreationInternal() {
    AmbientToken::Scope owned(LifetimeToken());
    return CreationPreparation();
}

AsyncTask<> UIEntity::ShowFlow(bool withAnimation) {
    UIManager* manager = _uiManager;
    // A call can arrive before CreationFlow has stored the manager; it is then resolved for this
    // call alone.
    if (!manager) {
        manager = co_await Managers::ResolveAsync<UIManager>();
    }
    if (manager) {
        co_await manager->ShowUIEntityInternal(*this, withAnimation);
    }
}

AsyncTask<> UIEntity::HideFlow(bool withAnimation) {
    UIManager* manager = _uiManager;
    if (!manager) {
        manager = co_await Managers::ResolveAsync<UIManager>();
    }
    if (manager) {
        co_await manager->HideUIEntityInternal(*this, withAnimation);
    }
}

AsyncTask<> UIEntity::CreationPreparation() {
    if (!_creationFinished) {
        // The entity's own creation step (resolving the manager, collecting buttons) comes first.
        std::function<bool()> created = [this] { return _creationFinished; };
        co_await WaitUntil(created);
    }
    co_await OnCreation();
    // Preparation runs one animation at a time, the open list first. An animation in both lists is
    // prepared twice, so its OnCreation must tolerate that.
    for (const AnimationData& entry : _openAnimations) {
        if (UIAnimation* animation = entry.Animation.Get()) {
            co_await animation->OnCreation();
        }
    }
    for (const AnimationData& entry : _closeAnimations) {
        if (UIAnimation* animation = entry.Animation.Get()) {
            co_await animation->OnCreation();
        }
    }
}

AsyncTask<> UIEntity::ShowPipeline(bool withAnimation) {
    // A hide still running keeps the canvas on: the show carries on from where it stopped.
    if (!IsVisible()) {
        ResetAnimationsDefaultState();
    }
    SetVisible(true);
    OnShowBegin();
    // IsOpen changes before the animation, so it tells the intended state, while IsVisible tells
    // whether the canvas is on. During an animated hide IsOpen is already false and IsVisible
    // still true.
    IsOpen.SetValue(true);
    if (withAnimation) {
        bool finished = co_await RunAnimationPart(true);
        // A newer run has taken over, so OnShowEnd is not called for this one.
        if (!finished) {
            _showAnimationDisposables.Clear();
            co_return;
        }
    }
    _showAnimationDisposables.Clear();
    OnShowEnd();
}

AsyncTask<> UIEntity::HidePipeline(bool withAnimation) {
    _showtimeDisposables.Clear();
    _buttonsBindingsDisposables.Clear();
    OnHideBegin();
    IsOpen.SetValue(false);
    if (withAnimation) {
        bool finished = co_await RunAnimationPart(false);
        // Unfinished: a show started meanwhile owns the canvas now, so everything stays as it is.
        if (!finished) {
            _hideAnimationDisposables.Clear();
            co_return;
        }
    }
    _hideAnimationDisposables.Clear();
    ResetAnimationsDefaultState();
    OnHideEnd();
    // The canvas goes off last, so OnHideEnd still runs with it on.
    SetVisible(false);
}

// Gives true when the run reached its end without being superseded, and false when a newer run
// cancelled it.
AsyncTask<bool> UIEntity::RunAnimationPart(bool show) {
    // A copy: if the entity is destroyed mid-run, the frame must not touch it afterwards.
    CancellationToken life = LifetimeToken();
    AsyncTask<> run = show ? PlayShowAnimations() : PlayHideAnimations();
    // Taken after the call above, because the play methods install a new source before their first
    // co_await. Read earlier, it would be the token of the previous run, which is cancelled by
    // then.
    CancellationToken runToken = _animationsCTS->Token();
    bool interrupted = false;
    try {
        co_await run;
    } catch (const OperationCanceledError&) {
        // Only a cancellation of this run's own token while the entity lives counts as superseded.
        // The end of the entity, or a cancellation from elsewhere, is passed on to the caller.
        if (life.IsCancellationRequested() || !runToken.IsCancellationRequested()) {
            throw;
        }
        interrupted = true;
    }
    // A run whose animations all finished at once can still have been superseded meanwhile.
    co_return !interrupted && !runToken.IsCancellationRequested();
}

AsyncTask<> UIEntity::PlayShowAnimations() {
    BeforeStart(_openAnimations);
    // The old source is cancelled before it is replaced; its earlier run could not be reached
    // afterwards.
    _animationsCTS->Cancel();
    _animationsCTS = std::make_unique<CancellationTokenSource>();
    CancellationToken token = _animationsCTS->Token();
    std::vector<AsyncTask<>> parts;
    parts.push_back(PlayAnimations(_openAnimations, token));
    // The entity's own ShowAnimation runs beside the list, and the show waits for both.
    parts.push_back(ShowAnimation(token));
    AsyncTask<> all = WhenAll(std::move(parts));
    co_await all;
}

AsyncTask<> UIEntity::PlayHideAnimations() {
    BeforeStart(_closeAnimations);
    _animationsCTS->Cancel();
    _animationsCTS = std::make_unique<CancellationTokenSource>();
    CancellationToken token = _animationsCTS->Token();
    std::vector<AsyncTask<>> parts;
    parts.push_back(PlayAnimations(_closeAnimations, token));
    parts.push_back(HideAnimation(token));
    AsyncTask<> all = WhenAll(std::move(parts));
    co_await all;
}

// Entries run side by side, so the slowest decides the length: two one-second animations, one of
// them delayed by 0.5 seconds, take 1.5 seconds together.
AsyncTask<> UIEntity::PlayAnimations(const std::vector<AnimationData>& list, CancellationToken token) {
    std::vector<AsyncTask<>> steps;
    for (const AnimationData& entry : list) {
        if (!entry.Animation) {
            continue;
        }
        if (entry.StartWithDelay) {
            steps.push_back(DelayedPlay(entry.Animation, entry.Delay, token));
        } else {
            steps.push_back(entry.Animation->Play(token));
        }
    }
    if (steps.empty()) {
        co_return;
    }
    AsyncTask<> all = WhenAll(std::move(steps));
    co_await all;
}

AsyncTask<> UIEntity::DelayedPlay(WeakRef<UIAnimation> animation, float delay, CancellationToken token) {
    // The wait itself is not cancellable; a superseded run ends at the animation's first step.
    co_await Delay(delay, TimeScaleType::UNSCALED);
    // The reference is weak because the animation may be destroyed during the wait; the step then
    // ends without playing.
    if (UIAnimation* a = animation.Get()) {
        co_await a->Play(token);
    }
}

void UIEntity::BeforeStart(const std::vector<AnimationData>& list) {
    for (const AnimationData& entry : list) {
        if (UIAnimation* animation = entry.Animation.Get()) {
            animation->BeforeStart();
        }
    }
}

// Resets both lists, whichever ran last, since an interrupted run of either may have left its
// objects part way.
void UIEntity::ResetAnimationsDefaultState() {
    for (const AnimationData& entry : _openAnimations) {
        if (UIAnimation* animation = entry.Animation.Get()) {
            animation->ResetDefaultState();
        }
    }
    for (const AnimationData& entry : _closeAnimations) {
        if (UIAnimation* animation = entry.Animation.Get()) {
            animation->ResetDefaultState();
        }
    }
}

} // namespace wf
