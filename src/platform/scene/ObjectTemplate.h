// Templates: named builders of object trees, instantiated at run time (and reused by pools).
// The registry belongs to the run: it is emptied when a run begins and when it ends, since a
// template's builder may hold what the run owns (the art atlas, fonts), and a second engine in the
// same process registers its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wf {

class SceneObject;
class Transform;

struct ObjectTemplate {
    std::string Name;
    // Fills the freshly made root object (named after the template) with behaviours and children.
    std::function<void(SceneObject& root)> Build;
};

class TemplateRegistry {
public:
    // Registers or replaces a template; the returned reference stays valid for the run.
    static const ObjectTemplate& Register(std::string name, std::function<void(SceneObject&)> build);
    static const ObjectTemplate* Find(const std::string& name);

    // Builds an instance under `parent` (or as a root of the loaded scene); its behaviours wake
    // once the whole tree is built.
    static SceneObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

private:
    static std::map<std::string, std::unique_ptr<ObjectTemplate>>& Map();
    static void Clear();
};

} // namespace wf
