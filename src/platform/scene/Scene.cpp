#include "platform/scene/Scene.h"

#include "platform/scene/SceneRuntime.h"

#include <algorithm>
#include <iterator>

namespace wf {

Scene::~Scene() {
    DestroyAllNow();
}

SceneObject& Scene::CreateObject(std::string name) {
    auto obj = std::make_unique<SceneObject>(std::move(name), *this);
    SceneObject& ref = *obj;
    _roots.push_back(std::move(obj));
    return ref;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots) {
        out.push_back(r.get());
    }
    return out;
}

void Scene::DestroyAllNow() {
    // Each DestroyNow removes its object from _roots; hooks may create new roots meanwhile.
    while (!_roots.empty()) {
        _roots.back()->DestroyNow();
    }
    // No compaction here: a load may run inside a hook pass that walks the behaviour list by
    // index; the end-of-frame flush compacts it.
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
    // From the back: a scene is destroyed newest root first.
    auto it = std::find_if(_roots.rbegin(), _roots.rend(),
                           [&](const std::unique_ptr<SceneObject>& r) { return r.get() == &object; });
    if (it == _roots.rend()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> out = std::move(*it);
    // The rest keep their order and their rectangles, so no hierarchy change is told: the object
    // is freed, or adopted elsewhere and told there.
    _roots.erase(std::next(it).base());
    return out;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    // Descendants keep pointing at their old scene; fix them up along the way.
    object->Walk(true, [this](const SceneObject& o) {
        const_cast<SceneObject&>(o)._scene = this;
        return true;
    });
    Transform& moved = object->GetTransform();
    _roots.push_back(std::move(object));
    Transform::HierarchyChanged(moved);
}

} // namespace wf
