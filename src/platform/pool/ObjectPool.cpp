/*
 * Recycles scene objects per template through two weak records: the kept instances of each
 * template and the spawned ones by address. A spawn pops a kept instance or builds one, resets its
 * local pose, applies the requested placement, and activates it last. A despawn drops the spawned
 * record, then switches the object off and files it under its template. Since the records are
 * weak, each lookup checks that the object still lives.
 */
#include "platform/pool/ObjectPool.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneRuntime.h"
#include "platform/scene/Transform.h"

namespace wf {

void ObjectPool::RememberPose(Kind& kind, const SceneObject& fresh) {
    // Only the first instance built sets the pose; later ones may not overwrite it.
    if (!kind.PoseKnown) {
        const Transform& t = fresh.GetTransform();
        kind.TemplatePose = {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
        kind.PoseKnown = true;
    }
}

SceneObject& ObjectPool::Obtain(const ObjectTemplate& tmpl, Transform* parent) {
    Transform* holder = parent ? parent : &GetTransform();
    // This reference stays valid if building the instance adds other templates, because std::map
    // never moves its elements.
    Kind& kind = KindOf(tmpl);
    while (!kind.Kept.empty()) {
        WeakRef<SceneObject> ref = kind.Kept.back();
        kind.Kept.pop_back();
        SceneObject* obj = ref.Get();
        if (!obj || obj->IsDestroyQueued()) {
            continue; // destroyed by someone else while kept
        }
        obj->GetTransform().SetParent(holder, false);
        return *obj;
    }
    SceneObject& obj = TemplateRegistry::Instantiate(tmpl, holder);
    RememberPose(kind, obj);
    return obj;
}

template <class Place>
Transform& ObjectPool::SpawnPlaced(const ObjectTemplate& tmpl, Transform* parent, Place place) {
    // A new instance is built inside a batch so its behaviours wake after it has been placed.
    SceneObject* obj = nullptr;
    {
        ActivationBatch batch;
        obj = &Obtain(tmpl, parent);
        Transform& t = obj->GetTransform();
        // A reused instance may have been moved, turned or scaled while it was out, so the whole
        // local pose is reset. It is read after Obtain, which records the pose on a first build.
        const Pose& pose = KindOf(tmpl).TemplatePose;
        t.SetLocalPosition(pose.Position);
        t.SetLocalRotation(pose.Rotation);
        t.SetLocalScale(pose.Scale);
        // Runs after the parent and local pose are set, so a world placement overrides position
        // and rotation while the template's scale stays.
        place(t);
        // Assignment also replaces a stale entry left by a destroyed object that had the same
        // address.
        _spawned[obj] = WeakRef<SceneObject>(obj);
    }
    obj->SetActive(true);
    return obj->GetTransform();
}

Transform& ObjectPool::Spawn(const ObjectTemplate& tmpl) {
    return Spawn(tmpl, nullptr);
}

Transform& ObjectPool::Spawn(const ObjectTemplate& tmpl, Transform* parent) {
    return SpawnPlaced(tmpl, parent, [](Transform&) {});
}

Transform& ObjectPool::Spawn(const ObjectTemplate& tmpl, const glm::vec3& position,
                             const glm::quat& rotation) {
    return Spawn(tmpl, position, rotation, nullptr);
}

Transform& ObjectPool::Spawn(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent) {
    return SpawnPlaced(tmpl, parent, [&](Transform& t) {
        t.SetPosition(position);
        t.SetRotation(rotation);
    });
}

void ObjectPool::Keep(SceneObject& object) {
    object.SetActive(false);
    if (object.GetTransform().Parent() != &GetTransform()) {
        object.GetTransform().SetParent(&GetTransform(), false);
    }
    // The list is used from its end, so the instance kept last is the first one reused.
    KindOf(*object.Template()).Kept.emplace_back(&object);
}

void ObjectPool::Despawn(Transform& instance) {
    SceneObject& obj = instance.Object();
    auto it = _spawned.find(&obj);
    // An address match alone is not enough, since a new object can reuse a destroyed one's
    // address; the weak reference must still lead to this object.
    bool ours = it != _spawned.end() && it->second.Get() == &obj;
    if (it != _spawned.end()) {
        _spawned.erase(it);
    }
    if (!ours) {
        // Finding the object among the kept ones ends the call here; keeping it twice would let
        // two spawns hand out the same instance.
        for (const auto& [tmpl, kind] : _kinds) {
            for (const auto& kept : kind.Kept) {
                if (kept.Get() == &obj) {
                    Log::Warning("[ObjectPool]: " + obj.Name() + " is already despawned.", Object().Name());
                    return;
                }
            }
        }
        if (!obj.Template()) {
            Log::Error("[ObjectPool]: " + obj.Name() +
                           " was not made from a template; switched off, not kept.",
                       Object().Name());
            obj.SetActive(false);
            return;
        }
        Log::Warning("[ObjectPool]: " + obj.Name() + " was not spawned by pool " + Object().Name() +
                         "; kept here.",
                     Object().Name());
    }
    Keep(obj);
}

void ObjectPool::Preload(const ObjectTemplate& tmpl, int count) {
    // A count of zero or less builds nothing.
    for (int i = 0; i < count; ++i) {
        SceneObject* made = nullptr;
        {
            ActivationBatch batch;
            made = &TemplateRegistry::Instantiate(tmpl, &GetTransform());
            RememberPose(KindOf(tmpl), *made);
            made->SetActive(false); // wakes switched off: never enabled until spawned
        }
        KindOf(tmpl).Kept.emplace_back(made);
    }
}

bool ObjectPool::IsSpawned(const Transform& instance) const {
    auto it = _spawned.find(&instance.Object());
    return it != _spawned.end() && it->second.Get() == &instance.Object();
}

int ObjectPool::SpawnedCount() const {
    int n = 0;
    for (const auto& [ptr, ref] : _spawned) {
        // Entries whose object has been destroyed no longer resolve to their key and are left out.
        n += ref.Get() == ptr ? 1 : 0;
    }
    return n;
}

int ObjectPool::KeptCount(const ObjectTemplate& tmpl) const {
    // Looks up with find rather than KindOf, which would add an entry for an unknown template.
    auto it = _kinds.find(&tmpl);
    if (it == _kinds.end()) {
        return 0;
    }
    int n = 0;
    for (const auto& ref : it->second.Kept) {
        n += ref ? 1 : 0;
    }
    return n;
}

void ObjectPool::OnDestroyed() {
    // Forgets the records only; the instances themselves are not destroyed here.
    _kinds.clear();
    _spawned.clear();
}

} // namespace wf
