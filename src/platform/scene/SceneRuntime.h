// The scene graph's shared bookkeeping: the behaviours the frame loop calls, the objects and
// behaviours waiting for their deferred destruction, and activation batches (while a scene or a
// template is being built, no hook runs; the whole tree wakes when the batch ends).
#pragma once

#include "platform/scene/LifeFlag.h"

#include <memory>
#include <vector>

namespace wf {

class Behaviour;
class SceneObject;
class SceneManager;

class SceneRuntime {
public:
    static SceneRuntime& Instance();

    // Behaviours that have been created and not destroyed, in creation order (slots of destroyed
    // ones are null until Compact).
    const std::vector<Behaviour*>& Behaviours() const { return _behaviours; }
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    void Compact();

    void QueueDestroy(SceneObject& o);
    void QueueDestroy(Behaviour& b);
    // Destroys everything queued, including what the destroyed objects' hooks queue meanwhile.
    void FlushDestroyQueue();

    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return _batchDepth > 0; }
    void AddToBatch(SceneObject& o);

    // Objects destroyed while code may still be running inside them (a hook, a resumed coroutine,
    // anything inside a frame) are kept, dead, until the frame is over; otherwise they go at once.
    void Release(std::unique_ptr<SceneObject> object);
    void HoldFrees() { ++_holdDepth; }
    void AllowFrees();
    size_t HeldCount() const { return _graveyard.size(); }

    SceneManager* Scenes() const { return _scenes; }
    void SetScenes(SceneManager* scenes) { _scenes = scenes; }

private:
    std::vector<Behaviour*> _behaviours;
    size_t _nullSlots = 0;
    std::vector<WeakRef<SceneObject>> _destroyObjects;
    std::vector<WeakRef<Behaviour>> _destroyBehaviours;
    int _batchDepth = 0;
    std::vector<WeakRef<SceneObject>> _batch;
    SceneManager* _scenes = nullptr;
    int _holdDepth = 0;
    std::vector<std::unique_ptr<SceneObject>> _graveyard;
};

// Keeps destroyed objects' memory for the scope (frees them when the outermost scope ends).
class FreeHold {
public:
    FreeHold() { SceneRuntime::Instance().HoldFrees(); }
    ~FreeHold() { SceneRuntime::Instance().AllowFrees(); }
    FreeHold(const FreeHold&) = delete;
    FreeHold& operator=(const FreeHold&) = delete;
};

// Suspends hooks while a tree is built; the tree wakes when the outermost batch ends.
class ActivationBatch {
public:
    ActivationBatch() { SceneRuntime::Instance().BeginBatch(); }
    ~ActivationBatch() { SceneRuntime::Instance().EndBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};

} // namespace wf
