// Scenes by name: builders are registered once, a load replaces the loaded scene, and objects
// marked to survive loads live on in a scene of their own.
#pragma once

#include "platform/async/AsyncTask.h"
#include "platform/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wf {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void RegisterBuilder(const std::string& name, Builder builder);
    bool HasBuilder(const std::string& name) const { return _builders.count(name) > 0; }

    // Destroys the loaded scene (not the surviving objects) and builds the named one; the new
    // objects' OnCreated and OnEnabled run after the whole scene is built. Unknown names are an
    // argument error.
    Scene& LoadScene(const std::string& name);
    // The same spread over frames: one frame before building and one after, like a streamed load.
    AsyncTask<> LoadSceneAsync(std::string name);

    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }

    template <class T> T* FindBehaviour(bool includeInactive = false) const {
        if (T* t = _active->FindBehaviour<T>(includeInactive)) {
            return t;
        }
        return _persistent->FindBehaviour<T>(includeInactive);
    }
    template <class T> std::vector<T*> FindBehaviours(bool includeInactive = false) const {
        auto out = _active->FindBehaviours<T>(includeInactive);
        for (T* t : _persistent->FindBehaviours<T>(includeInactive)) {
            out.push_back(t);
        }
        return out;
    }
    // The root objects of the loaded and the surviving scene.
    std::vector<SceneObject*> AllRootObjects() const;
    // Visits them without building a list (per-frame walks).
    template <class F> void ForEachRootObject(F&& visit) const {
        _active->ForEachRoot(visit);
        _persistent->ForEachRoot(visit);
    }

    // Moves a root object into the surviving scene.
    void MakePersistent(SceneObject& root);
    // Destroys everything now (shut-down).
    void UnloadAll();

private:
    std::map<std::string, Builder> _builders;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
};

} // namespace wf
