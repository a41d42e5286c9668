#include "platform/scene/SceneRuntime.h"

#include "platform/core/Assert.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourType.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace wf {

SceneRuntime& SceneRuntime::Instance() {
    static SceneRuntime runtime;
    return runtime;
}

void SceneRuntime::Register(Behaviour& b) {
    static_assert(std::tuple_size_v<decltype(b._slots)> == ListCount, "a slot for every list");
    WF_ASSERT(b._slots[AllList] < 0, "a behaviour is registered once");
    b._slots[AllList] = int(_lists[AllList].Items.size());
    _lists[AllList].Items.push_back(&b);
}

void SceneRuntime::RunningChanged(Behaviour& b) {
    if (b._slots[AllList] < 0) {
        return; // not created (or destroyed): on no list
    }
    for (std::size_t list = ListOf(FrameHook::FixedUpdate); list < StartList; ++list) {
        if (!b._enabledCalled) {
            Remove(b, list);
        } else if ((b.Type().UnusedHooks() & HookBit(list)) == 0) {
            Join(b, list);
        }
    }
}

void SceneRuntime::Join(Behaviour& b, std::size_t list) {
    if (b._slots[list] >= 0) {
        return;
    }
    SlotList& l = _lists[list];
    // Places among every behaviour grow with creation, so one made since goes last.
    const int key = b._slots[AllList];
    const auto at = std::upper_bound(l.Keys.begin(), l.Keys.end(), key);
    const std::size_t place = std::size_t(at - l.Keys.begin());
    if (place > 0 && l.Keys[place - 1] == key && !l.Items[place - 1]) {
        // Back in the slot it left this frame (switched off and on again).
        l.Items[place - 1] = &b;
        b._slots[list] = int(place - 1);
        --l.NullSlots;
        return;
    }
    l.Keys.insert(at, key);
    l.Items.insert(l.Items.begin() + std::ptrdiff_t(place), &b);
    for (std::size_t i = place; i < l.Items.size(); ++i) {
        if (l.Items[i]) {
            l.Items[i]->_slots[list] = int(i);
        }
    }
    if (l.InPass && place < l.Cursor) {
        ++l.Cursor; // before the pass's place: its turn has gone, and the rest moved one on
    }
}

void SceneRuntime::Remove(Behaviour& b, std::size_t list) {
    int& slot = b._slots[list];
    if (slot < 0) {
        return;
    }
    _lists[list].Items[std::size_t(slot)] = nullptr;
    slot = -1;
    ++_lists[list].NullSlots;
}

void SceneRuntime::Unregister(Behaviour& b) {
    for (std::size_t list = 0; list < ListCount; ++list) {
        Remove(b, list);
    }
}

void SceneRuntime::DropHookUser(Behaviour& b, FrameHook hook) {
    b.Type().LearnUnusedHook(HookBit(ListOf(hook)));
    Remove(b, ListOf(hook));
}

SceneRuntime::HookPass::HookPass(SceneRuntime& runtime, FrameHook hook)
    : _runtime(runtime), _list(ListOf(hook)), _end(int(runtime._lists[AllList].Items.size())) {
    SlotList& l = _runtime._lists[_list];
    WF_ASSERT(!l.InPass, "passes over one hook list do not nest");
    l.InPass = true;
    l.Cursor = 0;
}

SceneRuntime::HookPass::~HookPass() {
    _runtime._lists[_list].InPass = false;
}

Behaviour* SceneRuntime::HookPass::Next() {
    SlotList& l = _runtime._lists[_list];
    while (l.Cursor < l.Items.size() && l.Keys[l.Cursor] < _end) {
        Behaviour* b = l.Items[l.Cursor++];
        if (b) {
            return b;
        }
    }
    return nullptr;
}

void SceneRuntime::QueueStart(Behaviour& b) {
    if (b._slots[AllList] < 0 || b._slots[StartList] >= 0) {
        return; // not created, or already waiting
    }
    b._slots[StartList] = int(_lists[StartList].Items.size());
    _lists[StartList].Items.push_back(&b);
}

bool SceneRuntime::SortWaiting() {
    Compact(StartList);
    std::vector<Behaviour*>& waiting = _lists[StartList].Items;
    // Enabled in any order, started in the order they were made, as a walk of every behaviour would.
    std::sort(waiting.begin(), waiting.end(),
              [](const Behaviour* a, const Behaviour* b) { return a->_slots[AllList] < b->_slots[AllList]; });
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        waiting[i]->_slots[StartList] = int(i);
    }
    return !waiting.empty();
}

void SceneRuntime::Compact(std::size_t list) {
    SlotList& l = _lists[list];
    if (l.NullSlots == 0) {
        return;
    }
    WF_ASSERT(!l.InPass, "a list is compacted between passes only");
    std::size_t out = 0;
    for (Behaviour* b : l.Items) {
        if (b) {
            b->_slots[list] = int(out);
            l.Items[out++] = b;
        }
    }
    l.Items.resize(out);
    l.NullSlots = 0;
}

void SceneRuntime::Compact() {
    const bool renumbered = _lists[AllList].NullSlots > 0;
    for (std::size_t list = 0; list < ListCount; ++list) {
        const bool closed = _lists[list].NullSlots > 0;
        Compact(list);
        // A hook list's keys are places among every behaviour: closing either's gaps moves them.
        if (list != AllList && list != StartList && (closed || renumbered)) {
            SlotList& l = _lists[list];
            l.Keys.resize(l.Items.size());
            for (std::size_t i = 0; i < l.Items.size(); ++i) {
                l.Keys[i] = l.Items[i]->_slots[AllList];
            }
        }
    }
}

void SceneRuntime::QueueDestroy(SceneObject& o) {
    _destroyObjects.emplace_back(&o);
}
void SceneRuntime::QueueDestroy(Behaviour& b) {
    _destroyBehaviours.emplace_back(&b);
}

void SceneRuntime::FlushDestroyQueue() {
    // OnDestroyed hooks may destroy more; keep going until nothing is left.
    while (!_destroyObjects.empty() || !_destroyBehaviours.empty()) {
        auto behaviours = std::move(_destroyBehaviours);
        _destroyBehaviours.clear();
        for (auto& ref : behaviours) {
            if (Behaviour* b = ref.Get()) {
                b->DestroyNow();
                b->Object().RemoveDestroyedBehaviours();
            }
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) {
                o->DestroyNow();
            }
        }
    }
    Compact();
}

void SceneRuntime::Release(std::unique_ptr<SceneObject> object) {
    if (_holdDepth > 0) {
        _graveyard.push_back(std::move(object));
    }
    // else: freed here, with nothing of it on the stack
}

void SceneRuntime::AllowFrees() {
    WF_ASSERT(_holdDepth > 0, "AllowFrees without a matching HoldFrees");
    if (--_holdDepth > 0) {
        return;
    }
    // Freeing runs destructors only (no hooks), but take the list first all the same.
    std::vector<std::unique_ptr<SceneObject>> dead;
    dead.swap(_graveyard);
}

void SceneRuntime::BeginBatch() {
    ++_batchDepth;
}

void SceneRuntime::EndBatch() {
    WF_ASSERT(_batchDepth > 0, "EndBatch without a matching BeginBatch");
    if (--_batchDepth > 0) {
        return;
    }
    // Objects were queued parent first, so parents wake before their children, as in a load.
    // The list is taken out first: a hook that builds a template starts a batch of its own,
    // which must wake only its own objects, not ours in the middle of our OnCreated calls.
    std::vector<WeakRef<SceneObject>> batch;
    batch.swap(_batch);
    for (size_t i = 0; i < batch.size(); ++i) {
        if (SceneObject* o = batch[i].Get()) {
            for (size_t k = 0; k < o->Behaviours().size(); ++k) {
                o->Behaviours()[k]->RefreshActivation();
            }
        }
    }
}

void SceneRuntime::AddToBatch(SceneObject& o) {
    _batch.emplace_back(&o);
}

} // namespace wf
