// A screen element of the game (window, panel or popup): the behaviour on the root of a UI
// template that carries its own canvas, graphic raycaster and canvas group.
//
// Owns the show and hide pipelines with their seven hooks, the four subscription bags and the
// runs of its designer-set open and close animations. The canvas's enabled flag is the visible
// state. Starting an animation run cancels the run before it, so a hide during a show (or a
// show during a hide) stops the older pipeline where it is. Game code shows and hides through
// Show and Hide, which go through the UIManager's rules; only the manager calls the pipelines.
#pragma once

#include "framework/core/MBWithLog.h"
#include "framework/ui/UIAnimation.h"
#include "platform/async/AsyncTask.h"
#include "platform/async/CancellationToken.h"
#include "platform/reactive/ObservableValue.h"
#include "platform/reactive/SubscriptionBag.h"

#include <memory>
#include <vector>

namespace wf {

class Button;
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class UIManager;

class UIEntity : public MBWithLog {
public:
    // The logical open state: true from a show's OnShowBegin on, false from a hide's OnHideBegin on.
    ObservableValue<bool> IsOpen{false};

    UIEntity();
    ~UIEntity() override;

    // Asks the manager to show this entity (window or panel rules apply), then runs the pipeline.
    AsyncTask<> Show(bool withAnimation = true);
    // Asks the manager to hide this entity.
    AsyncTask<> Hide(bool withAnimation = true);

    // The show pipeline; only the UIManager calls it.
    AsyncTask<> ShowInternal(bool withAnimation = true);
    // The hide pipeline; only the UIManager calls it.
    AsyncTask<> HideInternal(bool withAnimation = true);
    // The one-time preparation the manager awaits before registering the entity.
    AsyncTask<> OnCreationInternal();

    // Designer set-up: the animations of a show and of a hide (before the entity is created).
    void SetOpenAnimations(std::vector<AnimationData> animations) { _openAnimations = std::move(animations); }
    void SetCloseAnimations(std::vector<AnimationData> animations) {
        _closeAnimations = std::move(animations);
    }
    const std::vector<AnimationData>& OpenAnimations() const { return _openAnimations; }
    const std::vector<AnimationData>& CloseAnimations() const { return _closeAnimations; }

    // Bindings that live while the entity is shown (cleared at the start of every hide).
    SubscriptionBag& ShowtimeDisposables() { return _showtimeDisposables; }
    // Button subscriptions of one showing (cleared at the start of every hide).
    SubscriptionBag& ButtonsBindingsDisposables() { return _buttonsBindingsDisposables; }
    // What belongs to one run of the show animation (cleared when that part ends).
    SubscriptionBag& ShowAnimationDisposables() { return _showAnimationDisposables; }
    // What belongs to one run of the hide animation.
    SubscriptionBag& HideAnimationDisposables() { return _hideAnimationDisposables; }

    // The entity's canvas group (transitions fade windows through it); null before creation.
    CanvasGroup* CG() const { return _canvasGroup; }
    Canvas* GetCanvas() const { return _canvas; }
    // Drawn and hit-tested: the canvas is enabled.
    bool IsVisible() const;
    // The buttons found below the entity when it was created.
    const std::vector<Button*>& Buttons() const { return _buttons; }
    // The manager, once the creation step has resolved it.
    UIManager* Manager() const { return _uiManager; }

protected:
    virtual AsyncTask<> OnCreation() { co_return; }
    virtual void OnShowBegin() {}
    // The entity's own show animation, run alongside the designer-set ones.
    virtual AsyncTask<> ShowAnimation(CancellationToken /*token*/) { co_return; }
    virtual void OnShowEnd() {}
    virtual void OnHideBegin() {}
    virtual AsyncTask<> HideAnimation(CancellationToken /*token*/) { co_return; }
    virtual void OnHideEnd() {}

    void OnCreated() override;
    void OnDisabled() override;

private:
    friend class UIManager;

    AsyncTask<> CreationFlow();
    AsyncTask<> CreationPreparation();
    AsyncTask<> ShowFlow(bool withAnimation);
    AsyncTask<> HideFlow(bool withAnimation);
    AsyncTask<> ShowPipeline(bool withAnimation);
    AsyncTask<> HidePipeline(bool withAnimation);
    // Starts a run of the open (or close) list together with the entity's own animation; the
    // run observes a fresh token, and the run before it is cancelled.
    // Awaits one animation part of a pipeline; false when a newer run superseded it.
    AsyncTask<bool> RunAnimationPart(bool show);
    AsyncTask<> PlayShowAnimations();
    AsyncTask<> PlayHideAnimations();
    AsyncTask<> PlayAnimations(const std::vector<AnimationData>& list, CancellationToken token);
    static AsyncTask<> DelayedPlay(WeakRef<UIAnimation> animation, float delay, CancellationToken token);
    void BeforeStart(const std::vector<AnimationData>& list);
    void ResetAnimationsDefaultState();
    // The canvas and the raycaster together: the entity's visible state.
    void SetVisible(bool visible);

    std::vector<AnimationData> _openAnimations;
    std::vector<AnimationData> _closeAnimations;
    SubscriptionBag _showtimeDisposables;
    SubscriptionBag _buttonsBindingsDisposables;
    SubscriptionBag _showAnimationDisposables;
    SubscriptionBag _hideAnimationDisposables;
    UIManager* _uiManager = nullptr;
    Canvas* _canvas = nullptr;
    GraphicRaycaster* _raycaster = nullptr;
    CanvasGroup* _canvasGroup = nullptr;
    std::vector<Button*> _buttons;
    // Clicks forwarded to the manager's UiButtonClicked; they last as long as the entity.
    SubscriptionBag _buttonClicks;
    std::unique_ptr<CancellationTokenSource> _animationsCTS;
    bool _creationFinished = false;
};

} // namespace wf
