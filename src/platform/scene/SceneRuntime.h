// The scene graph's shared bookkeeping: the behaviours the frame loop calls, the objects and
// behaviours waiting for their deferred destruction, and activation batches (while a scene or a
// template is being built, no hook runs; the whole tree wakes when the batch ends).
//
// Besides every created behaviour, it keeps one list per frame hook (fixed update, update, late
// update) of the running behaviours (active and enabled) that may use it, in creation order. A
// behaviour leaves a hook's list for good the first time the base class's empty default of that
// hook runs: its class does not override it, so the frame loop never calls it again, and its
// class's BehaviourType remembers it, so no later instance of the class joins that list. One switched
// off leaves the lists and joins them again, in its place, when switched on: so the tens of
// thousands of switched-off behaviours of a large map (the decorations' sprites) cost a frame
// nothing, and the lists hold the few that run.
//
// A last list holds the behaviours enabled and not yet started, so the start pass of a frame
// visits only those rather than every behaviour.
#pragma once

#include "platform/scene/LifeFlag.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wf {

class Behaviour;
class SceneObject;
class SceneManager;

// The frame hooks the loop calls on every running behaviour.
enum class FrameHook { FixedUpdate, Update, LateUpdate };

class SceneRuntime {
public:
    static SceneRuntime& Instance();

    // Behaviours that have been created and not destroyed, in creation order (slots of destroyed
    // ones are null until Compact).
    const std::vector<Behaviour*>& Behaviours() const { return _lists[AllList].Items; }
    // The running behaviours that may use `hook`, in creation order (null slots until Compact).
    const std::vector<Behaviour*>& HookUsers(FrameHook hook) const { return _lists[ListOf(hook)].Items; }
    void Register(Behaviour& b);
    void Unregister(Behaviour& b);
    // Takes b off the list of `hook` for good: its class does not use it.
    void DropHookUser(Behaviour& b, FrameHook hook);
    // b started or stopped running: it joins or leaves the lists of the hooks it may use.
    void RunningChanged(Behaviour& b);

    // One pass of the frame loop over a hook's list: the running behaviours created before the
    // pass began, in creation order. One switched on during the pass is met if it comes after the
    // behaviour being called, as a walk of every behaviour would meet it; one switched off before
    // its turn is not. Passes over one list do not nest.
    class HookPass {
    public:
        HookPass(SceneRuntime& runtime, FrameHook hook);
        ~HookPass();
        HookPass(const HookPass&) = delete;
        HookPass& operator=(const HookPass&) = delete;
        // The next behaviour to call, or null at the end.
        Behaviour* Next();

    private:
        SceneRuntime& _runtime;
        std::size_t _list;
        int _end; // behaviours from this place on among every one were made during the pass
    };

    // Behaviours enabled since the last start pass and not yet started (null slots until
    // SortWaiting): b joins when it is enabled before its first start.
    const std::vector<Behaviour*>& WaitingToStart() const { return _lists[StartList].Items; }
    void QueueStart(Behaviour& b);
    // Takes b off the waiting list (it starts now, or it was switched off before its turn).
    void TakeWaiting(Behaviour& b) { Remove(b, StartList); }
    // Closes the waiting list's null slots and puts it in creation order; false when it is empty.
    bool SortWaiting();
    // Closes the null slots. Only between frame passes: a pass walks the lists by position.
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

    // The lists a behaviour is on: every created one, one per frame hook, the ones waiting to start.
    static constexpr std::size_t AllList = 0;
    static constexpr std::size_t StartList = 4;
    static constexpr std::size_t ListCount = 5;

private:
    // A list in creation order; a behaviour knows its slot in each (Behaviour::_slots). A hook
    // list also keeps each slot's place in the list of every behaviour (a null slot's too), so a
    // joining behaviour finds its place by a binary search.
    struct SlotList {
        std::vector<Behaviour*> Items;
        std::vector<int> Keys; // hook lists only
        std::size_t NullSlots = 0;
        std::size_t Cursor = 0; // the next slot a running pass visits
        bool InPass = false;
    };
    static constexpr std::size_t ListOf(FrameHook hook) { return std::size_t(hook) + 1; }
    static constexpr std::uint8_t HookBit(std::size_t list) { return std::uint8_t(1u << (list - 1)); }
    void Remove(Behaviour& b, std::size_t list);
    void Join(Behaviour& b, std::size_t list);
    void Compact(std::size_t list);

    std::array<SlotList, ListCount> _lists;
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
