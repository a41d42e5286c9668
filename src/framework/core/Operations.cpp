/*
 * Keeps a per-run table from concrete operation type to behaviour, filled when the hosting
 * object's Operations is created and searched on each run request.
 */
#include "framework/core/Operations.h"

#include "platform/loop/RunState.h"
#include "platform/scene/SceneObject.h"

namespace wf {

std::map<std::type_index, OperationBase<>*>& Operations::Registry() {
    static std::map<std::type_index, OperationBase<>*> registry;
    static const RunState::Reset reset{&Operations::ResetForNewRun};
    return registry;
}

void Operations::OnCreated() {
    for (OperationBase<>* op : Object().GetBehaviours<OperationBase<>>()) {
        // The first operation of a type keeps its entry; emplace ignores later ones.
        Registry().emplace(std::type_index(typeid(*op)), op);
    }
}

AsyncTask<> Operations::RunRegistered(std::type_index type, std::string name, const std::any* args) {
    auto it = Registry().find(type);
    // Entries stay in the table after their behaviour is destroyed, so finding one is not enough.
    if (it == Registry().end() || it->second->IsDestroyed()) {
        wf::Log::Error("[Operations]: " + name + " operation is not registered");
        co_return;
    }
    // The argument is copied into this frame: the caller's temporary is gone by the first wait.
    if (args) {
        std::any copy = *args;
        co_await it->second->Run(copy);
    } else {
        co_await it->second->Run();
    }
}

} // namespace wf
