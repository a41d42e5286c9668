/*
 * Keeps one heap-allocated template per name and builds object trees from them. Instantiate makes
 * the root, under a parent or in the active scene, marks it with its template and then lets the
 * builder fill it.
 */
#include "platform/scene/ObjectTemplate.h"

#include "platform/loop/RunState.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"

#include <stdexcept>

namespace wf {

std::map<std::string, std::unique_ptr<ObjectTemplate>>& TemplateRegistry::Map() {
    static std::map<std::string, std::unique_ptr<ObjectTemplate>> map;
    static const RunState::Reset reset{&TemplateRegistry::Clear};
    return map;
}

const ObjectTemplate& TemplateRegistry::Register(std::string name, std::function<void(SceneObject&)> build) {
    auto& slot = Map()[name];
    // An existing entry is overwritten in place, so references and objects' Template() pointers
    // stay valid and see the new builder.
    if (!slot) {
        slot = std::make_unique<ObjectTemplate>();
    }
    slot->Name = std::move(name);
    slot->Build = std::move(build);
    return *slot;
}

const ObjectTemplate* TemplateRegistry::Find(const std::string& name) {
    auto it = Map().find(name);
    return it == Map().end() ? nullptr : it->second.get();
}

void TemplateRegistry::Clear() {
    Map().clear();
}

SceneObject& TemplateRegistry::Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
    // Lives until the function returns, so no behaviour wakes while the builder is still adding
    // others it may look for.
    ActivationBatch batch;
    SceneObject* obj = nullptr;
    if (parent) {
        obj = &parent->Object().CreateChild(tmpl.Name);
    } else {
        SceneManager* scenes = SceneRuntime::Instance().Scenes();
        if (!scenes) {
            throw std::invalid_argument("tmpl: no scene to instantiate into");
        }
        obj = &scenes->ActiveScene().CreateObject(tmpl.Name);
    }
    // Set before Build runs, so the builder can already read it from the root.
    obj->SetTemplate(&tmpl);
    if (tmpl.Build) {
        tmpl.Build(*obj);
    }
    return *obj;
}

} // namespace wf
