#include "platform/scene/SceneRuntime.h"

#include "platform/core/Assert.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

namespace wf {

SceneRuntime& SceneRuntime::Instance() {
    static SceneRuntime runtime;
    return runtime;
}

void SceneRuntime::Register(Behaviour& b) {
    WF_ASSERT(b._registryIndex < 0, "a behaviour is registered once");
    b._registryIndex = int(_behaviours.size());
    _behaviours.push_back(&b);
}

void SceneRuntime::Unregister(Behaviour& b) {
    if (b._registryIndex < 0) {
        return;
    }
    _behaviours[size_t(b._registryIndex)] = nullptr;
    b._registryIndex = -1;
    ++_nullSlots;
}

void SceneRuntime::Compact() {
    if (_nullSlots == 0) {
        return;
    }
    size_t out = 0;
    for (Behaviour* b : _behaviours) {
        if (b) {
            b->_registryIndex = int(out);
            _behaviours[out++] = b;
        }
    }
    _behaviours.resize(out);
    _nullSlots = 0;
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
