#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"

#include <algorithm>
#include <stdexcept>

namespace wf {

SceneObject::SceneObject(std::string name, Scene& scene)
    : _name(std::move(name)), _scene(&scene), _transform(*this), _life(std::make_shared<LifeFlag>()) {
    if (SceneRuntime::Instance().InBatch()) {
        SceneRuntime::Instance().AddToBatch(*this);
    }
}

SceneObject::~SceneObject() {
    // Dropped before the members are freed, so the flag already reads dead while the destructors
    // of children and behaviours run.
    _life->alive = false;
    // Children go first (they were destroyed with their hooks already when this went through
    // DestroyNow; on a plain teardown they simply free).
    _ownedChildren.clear();
    _behaviours.clear();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::invalid_argument("layer");
    }
    _layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    bool parentActive = !_transform.Parent() || _transform.Parent()->Object().ActiveInHierarchy();
    RefreshActivation(parentActive);
}

void SceneObject::RefreshActivation(bool parentActive) {
    // _destroying forces the result to off, so a hook that calls SetActive(true) during
    // destruction can't wake the object again.
    bool now = parentActive && _activeSelf && !_destroying;
    bool changed = now != _activeInHierarchy;
    _activeInHierarchy = now;
    // Off before and after means nothing below can change: switching a child off under an inactive
    // parent ends here. An object that stays on still refreshes its behaviours, but not its
    // children.
    if (!changed && !now) {
        return;
    }
    // Index loops: a hook may add behaviours or children while we walk.
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        _behaviours[i]->RefreshActivation();
    }
    if (!changed) {
        return;
    }
    std::vector<Transform*> children = _transform.Children();
    for (Transform* c : children) {
        c->Object().RefreshActivation(_activeInHierarchy);
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(std::move(name), *_scene);
    SceneObject& ref = *child;
    ref._layer = _layer;
    // The state is copied rather than refreshed: the new child has no behaviours yet, and Attach
    // refreshes each one as it is added.
    ref._activeInHierarchy = _activeInHierarchy;
    _ownedChildren.push_back(std::move(child));
    _transform._children.push_back(&ref._transform);
    ref._transform._parent = &_transform;
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Behaviour> behaviour, const BehaviourType& type) {
    behaviour->_object = this;
    behaviour->_type = &type;
    _behaviours.push_back(std::move(behaviour));
    if (SceneRuntime::Instance().InBatch()) {
        SceneRuntime::Instance().AddToBatch(*this);
        return;
    }
    _behaviours.back()->RefreshActivation();
}

void SceneObject::Destroy(SceneObject& object) {
    if (object._destroyQueued) {
        return;
    }
    object._destroyQueued = true;
    SceneRuntime::Instance().QueueDestroy(object);
}

void SceneObject::DestroyNow() {
    if (_destroying) {
        return;
    }
    // Switch the subtree off first (OnDisabled everywhere), then destroy bottom-up.
    _destroying = true;
    RefreshActivation(false);
    std::vector<Transform*> children = _transform.Children();
    for (Transform* c : children) {
        c->Object().DestroyNow();
    }
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        _behaviours[i]->DestroyNow();
    }
    _life->alive = false;
    // Hand our memory back to whoever owns us. A parent going too frees its children with itself:
    // each child taking itself out of a long list of siblings made quitting a large map quadratic.
    if (Transform* parent = _transform.Parent()) {
        SceneObject& p = parent->Object();
        if (p._destroying) {
            return;
        }
        auto& siblings = parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &_transform), siblings.end());
        auto it = std::find_if(p._ownedChildren.begin(), p._ownedChildren.end(),
                               [this](const std::unique_ptr<SceneObject>& c) { return c.get() == this; });
        if (it != p._ownedChildren.end()) {
            std::unique_ptr<SceneObject> self = std::move(*it);
            p._ownedChildren.erase(it);
            SceneRuntime::Instance().Release(std::move(self)); // nothing below may touch members
        }
    } else {
        SceneRuntime::Instance().Release(_scene->TakeRoot(*this));
    }
}

// Serves behaviours destroyed on their own; when the whole object goes, its behaviours stay in the
// list until the destructor frees them.
void SceneObject::RemoveDestroyedBehaviours() {
    std::erase_if(_behaviours, [](const std::unique_ptr<Behaviour>& b) { return b->_destroyed; });
}

void SceneObject::SetDontDestroyOnLoad() {
    Transform* root = &_transform;
    // MakePersistent takes its object from a scene's root list, so the climb to the root comes
    // first and the whole tree survives with it.
    while (root->Parent()) {
        root = root->Parent();
    }
    if (SceneManager* scenes = SceneRuntime::Instance().Scenes()) {
        scenes->MakePersistent(root->Object());
    }
}

} // namespace wf
