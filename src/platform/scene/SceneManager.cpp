/*
 * Holds two scenes, one that each load replaces and one whose objects survive, and publishes
 * itself to SceneRuntime while it lives. A load finds the builder, destroys the old scene's
 * objects and runs the builder inside an activation batch, so hooks wait for the whole tree. The
 * async load wraps the same call between two frame waits.
 */
#include "platform/scene/SceneManager.h"

#include "platform/async/Awaiters.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneRuntime.h"

#include <stdexcept>

namespace wf {

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Untitled")),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {
    SceneRuntime::Instance().SetScenes(this);
}

SceneManager::~SceneManager() {
    UnloadAll();
    // Another manager may have been published since; the pointer is cleared only if it still
    // refers to this one.
    if (SceneRuntime::Instance().Scenes() == this) {
        SceneRuntime::Instance().SetScenes(nullptr);
    }
}

void SceneManager::RegisterBuilder(const std::string& name, Builder builder) {
    _builders[name] = std::move(builder);
}

Scene& SceneManager::LoadScene(const std::string& name) {
    auto it = _builders.find(name);
    // Checked before anything is destroyed, so an unknown name throws with the loaded scene
    // intact.
    if (it == _builders.end()) {
        throw std::invalid_argument("name: no scene called \"" + name + "\"");
    }
    _active->DestroyAllNow();
    _active = std::make_unique<Scene>(name);
    {
        ActivationBatch batch;
        it->second(*_active);
    }
    return *_active;
}

// The name is taken by value because the coroutine needs it after the first wait.
AsyncTask<> SceneManager::LoadSceneAsync(std::string name) {
    co_await NextFrame();
    LoadScene(name);
    co_await NextFrame();
}

std::vector<SceneObject*> SceneManager::AllRootObjects() const {
    auto out = _active->RootObjects();
    for (SceneObject* o : _persistent->RootObjects()) {
        out.push_back(o);
    }
    return out;
}

void SceneManager::MakePersistent(SceneObject& root) {
    if (&root.GetScene() == _persistent.get()) {
        return;
    }
    if (std::unique_ptr<SceneObject> owned = root.GetScene().TakeRoot(root)) {
        _persistent->AdoptRoot(std::move(owned));
    }
}

void SceneManager::UnloadAll() {
    _active->DestroyAllNow();
    _persistent->DestroyAllNow();
}

} // namespace wf
