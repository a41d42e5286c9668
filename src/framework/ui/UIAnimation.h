// A show or hide animation of a UI entity: a behaviour somewhere inside the entity's hierarchy,
// listed by the entity in its open or close list and run by the entity's pipelines.
//
// The entity calls OnCreation once when it is registered, BeforeStart just before its list is
// played, ResetDefaultState when the entity is fully hidden or about to be shown from hidden,
// and Play for each run. A Play that honours its token ends with OperationCanceledError when the
// run is superseded.
#pragma once

#include "framework/core/MBWithLog.h"
#include "platform/async/AsyncTask.h"
#include "platform/async/CancellationToken.h"
#include "platform/scene/LifeFlag.h"

namespace wf {

class UIAnimation : public MBWithLog {
public:
    // One-time preparation when the owning entity is registered (records resting values).
    virtual AsyncTask<> OnCreation() { co_return; }
    // Puts the animated object at its starting point, just before its list is played.
    virtual void BeforeStart() {}
    // Returns the animated object to its resting state.
    virtual void ResetDefaultState() {}
    // Runs the animation once.
    virtual AsyncTask<> Play(CancellationToken /*token*/) { co_return; }
};

// One entry of an entity's open or close list; an entry without an animation is skipped.
struct AnimationData {
    WeakRef<UIAnimation> Animation;
    bool StartWithDelay = false;
    // Seconds of unscaled time, waited only when StartWithDelay is set.
    float Delay = 0.0f;
};

} // namespace wf
