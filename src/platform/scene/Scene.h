// A loaded scene: its root objects. Built by a registered builder and loaded by name.
#pragma once

#include "platform/scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace wf {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }

    // A new root object in this scene.
    SceneObject& CreateObject(std::string name);
    std::vector<SceneObject*> RootObjects() const;
    template <class F> void ForEachRoot(F&& visit) const {
        for (auto& root : _roots) {
            visit(*root);
        }
    }

    template <class T> T* FindBehaviour(bool includeInactive = false) const {
        for (auto& root : _roots) {
            if (T* t = root->GetBehaviourInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindBehaviours(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : _roots) {
            for (T* t : root->GetBehavioursInChildren<T>(includeInactive)) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Destroys every object now (scene unload, shut-down), with their OnDisabled and OnDestroyed.
    void DestroyAllNow();

private:
    friend class SceneObject;
    friend class Transform;
    friend class SceneManager;

    std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);
    void AdoptRoot(std::unique_ptr<SceneObject> object);

    std::string _name;
    std::vector<std::unique_ptr<SceneObject>> _roots;
};

} // namespace wf
