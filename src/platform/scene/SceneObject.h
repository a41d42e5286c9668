// A node of the scene graph: a name, a layer, an active flag, a transform, and the behaviours it owns.
//
// A scene object owns its children (through their transforms' parenting) and its behaviours.
// Switching it off disables every behaviour below it; destroying it is deferred to the end of the
// frame, when OnDisabled and OnDestroyed run and the memory goes.
#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/BehaviourType.h"
#include "platform/scene/LifeFlag.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace wf {

class Scene;
struct ObjectTemplate;

class SceneObject {
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Switching off calls OnDisabled on every running behaviour below; on again, OnEnabled.
    void SetActive(bool active);

    // A new child object, at the parent's origin.
    SceneObject& CreateChild(std::string name);

    // Adds a behaviour; if the object is active its OnCreated and OnEnabled run now (or when the
    // scene or template being built is complete).
    template <class T, class... Args> T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), BehaviourType::Of<T>());
        return ref;
    }
    // Found by type id (BehaviourType), so a look-up every frame costs no run-time cast.
    template <class T> T* GetBehaviour() const {
        for (auto& b : _behaviours) {
            if (T* t = b->_type->Cast<T>(b.get()); t && !b->_destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (auto& b : _behaviours) {
            if (T* t = b->_type->Cast<T>(b.get()); t && !b->_destroyed) {
                out.push_back(t);
            }
        }
        return out;
    }
    // This object first, then its children depth-first; inactive objects only when asked.
    template <class T> T* GetBehaviourInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const SceneObject& o) {
            if (!found) {
                found = o.GetBehaviour<T>();
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetBehaviours<T>()) {
                out.push_back(t);
            }
            return true;
        });
        return out;
    }
    template <class T> T* GetBehaviourInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent()) {
            if (T* b = t->Object().GetBehaviour<T>()) {
                return b;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

    // Destroys the object and everything below it at the end of the frame.
    static void Destroy(SceneObject& object);
    bool IsDestroyQueued() const { return _destroyQueued; }

    // Keeps the object (its root, that is) when another scene is loaded.
    void SetDontDestroyOnLoad();

    // The template this object was made from, if any (pools use it).
    const ObjectTemplate* Template() const { return _template; }
    void SetTemplate(const ObjectTemplate* t) { _template = t; }

    const std::shared_ptr<LifeFlag>& Life() const { return _life; }

    // Visits this object and its descendants depth-first until the visitor returns false.
    template <class F> bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeInHierarchy) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (Transform* child : _transform.Children()) {
            if (!child->Object().Walk(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Behaviour;
    friend class SceneRuntime;

    void Attach(std::unique_ptr<Behaviour> behaviour, const BehaviourType& type);
    void RefreshActivation(bool parentActive);
    void DestroyNow();
    void RemoveDestroyedBehaviours();

    std::string _name;
    Scene* _scene;
    Transform _transform;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyQueued = false;
    bool _destroying = false;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    std::vector<std::unique_ptr<SceneObject>> _ownedChildren;
    const ObjectTemplate* _template = nullptr;
    std::shared_ptr<LifeFlag> _life;
};

} // namespace wf
